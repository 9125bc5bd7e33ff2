#pragma once

#include <string>

#include "engine/core/Result.h"
#include "persistence/IEncryption.h"

namespace cubeshot {

/// The save file's own text encoding: the text's UTF-16 little-endian bytes (no byte-order
/// mark), each written as two uppercase hexadecimal digits, without separators ("abc" is
/// "610062006300"). Decoding accepts either letter case.
///
/// Decoding refuses, with a logged error: an odd number of digits, a pair that is not two
/// hexadecimal digits, a byte count that is not a whole number of UTF-16 code units, and
/// UTF-16 that is not valid (an unpaired surrogate), so that no damaged text is ever read as
/// a record and written back.
class BinaryEncryption final : public IEncryption {
public:
    std::vector<std::string>& Encode(std::vector<std::string>& input) override;
    std::string Encode(const std::string& input) override;
    bool Decode(std::vector<std::string>& input, std::vector<std::string>& output) override;
    bool Decode(const std::string& input, std::string& output) override;

    /// The encoding of UTF-8 text; invalid UTF-8 sequences become U+FFFD.
    static std::string EncodeText(const std::string& utf8);
    /// The UTF-8 text of an encoded input, or what is wrong with it.
    static engine::Result<std::string> DecodeText(const std::string& encoded);
};

}  // namespace cubeshot
