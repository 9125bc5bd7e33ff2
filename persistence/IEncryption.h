#pragma once

#include <string>
#include <vector>

namespace cubeshot {

/// A text encoding of stored records.
class IEncryption {
public:
    virtual ~IEncryption() = default;
    /// Encodes every element in place and returns the same list.
    virtual std::vector<std::string>& Encode(std::vector<std::string>& input) = 0;
    virtual std::string Encode(const std::string& input) = 0;
    /// Decodes every element in place, in order. At the first that fails: logs, `output`
    /// becomes empty and the result is false (earlier elements stay decoded).
    virtual bool Decode(std::vector<std::string>& input, std::vector<std::string>& output) = 0;
    /// On failure: logs, `output` is empty, false.
    virtual bool Decode(const std::string& input, std::string& output) = 0;
};

}  // namespace cubeshot
