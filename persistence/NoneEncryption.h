/*
 * Passes text through unchanged in both directions, which gives storage kinds that insist on an
 * encoder a non-null one for plain text.
 */
#pragma once

#include "persistence/IEncryption.h"

namespace cubeshot {

/// Stores text as it is.
class NoneEncryption final : public IEncryption {
public:
    std::vector<std::string>& Encode(std::vector<std::string>& input) override { return input; }
    std::string Encode(const std::string& input) override { return input; }
    bool Decode(std::vector<std::string>& input, std::vector<std::string>& output) override {
        // A copy, so `input` keeps its elements.
        output = input;
        return true;
    }
    bool Decode(const std::string& input, std::string& output) override {
        output = input;
        return true;
    }
};

}  // namespace cubeshot
