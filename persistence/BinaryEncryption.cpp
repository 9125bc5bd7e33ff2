/*
 * Converts save text between UTF-8 and hexadecimal digits of its UTF-16 code units. The Encode and
 * Decode overloads are thin layers over EncodeText and DecodeText: a failed decoding comes back as
 * a Result, which Decode logs and turns into false with an emptied output. DecodeText checks all
 * digits and the length before it builds any text, then checks surrogate pairing unit by unit.
 */
#include "persistence/BinaryEncryption.h"

#include <utf8.h>

#include <cstdint>

#include "persistence/SaveErrorLog.h"

namespace cubeshot {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr const char* kSource = "cubeshot::BinaryEncryption.Decode";

// Gives -1 for anything but a hexadecimal digit. DecodeText rejects such input in its first pass,
// so its second pass only gets 0 to 15.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Writes one to four bytes by the size of the code point: 0x20AC is below 0x10000 and becomes E2
// 82 AC. Surrogates are not tested here, so the caller must have combined them.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

std::string BinaryEncryption::EncodeText(const std::string& utf8) {
    std::string valid;
    const std::string* source = &utf8;
    // The unchecked conversion below requires valid UTF-8, so broken sequences are replaced first.
    // Valid text is read through the pointer without a copy.
    if (!utf8::is_valid(utf8.begin(), utf8.end())) {
        valid = utf8::replace_invalid(utf8);
        source = &valid;
    }
    std::u16string units;
    // UTF-16 never needs more units than UTF-8 needs bytes, so this is always enough.
    units.reserve(source->size());
    utf8::unchecked::utf8to16(source->begin(), source->end(), std::back_inserter(units));
    std::string out;
    out.reserve(units.size() * 4);
    // The low byte goes first: the letter A, 0x0041, becomes "4100".
    for (const char16_t unit : units) {
        const auto low = static_cast<unsigned>(unit & 0xFF);
        const auto high = static_cast<unsigned>(unit >> 8);
        out += kHexDigits[low >> 4];
        out += kHexDigits[low & 0xF];
        out += kHexDigits[high >> 4];
        out += kHexDigits[high & 0xF];
    }
    return out;
}

engine::Result<std::string> BinaryEncryption::DecodeText(const std::string& encoded) {
    using R = engine::Result<std::string>;
    if (encoded.size() % 2 != 0)
        return R::Fail("The input is not hexadecimal text: its length " + std::to_string(encoded.size()) +
                       " is odd.");
    // Comes before the test for whole units, so a bad digit is the error reported when both apply.
    for (std::size_t i = 0; i < encoded.size(); i += 2) {
        if (HexValue(encoded[i]) < 0 || HexValue(encoded[i + 1]) < 0)
            return R::Fail("The input is not hexadecimal text: \"" + encoded.substr(i, 2) +
                           "\" at position " + std::to_string(i) + " is not two hexadecimal digits.");
    }
    if (encoded.size() % 4 != 0)
        return R::Fail("The input is not whole UTF-16 code units: " + std::to_string(encoded.size() / 2) +
                       " bytes.");
    std::string out;
    out.reserve(encoded.size() / 4);
    std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
    for (std::size_t i = 0; i < encoded.size(); i += 4) {
        int digits[4];
        for (int d = 0; d < 4; ++d) digits[d] = HexValue(encoded[i + static_cast<std::size_t>(d)]);
        // Digits 2 and 3 form the high byte, 0 and 1 the low one: "AC20" gives 0x20AC.
        const auto unit =
            static_cast<std::uint32_t>((digits[2] << 12) | (digits[3] << 8) | (digits[0] << 4) | digits[1]);
        const auto unpaired = [i](const char* half) {
            std::string message = "The input is not valid UTF-16: an unpaired ";
            message += half;
            message += " surrogate at position ";
            message += std::to_string(i);
            message += '.';
            return R::Fail(message);
        };
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The position reported is that of the unit that broke the pair, not of the high
            // surrogate still waiting.
            if (pendingHigh != 0) return unpaired("high");
            pendingHigh = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (pendingHigh == 0) return unpaired("low");
            // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            pendingHigh = 0;
            continue;
        }
        if (pendingHigh != 0) return unpaired("high");
        AppendUtf8(out, unit);
    }
    // A high surrogate in the last unit has no later unit to expose it inside the loop.
    if (pendingHigh != 0)
        return R::Fail("The input is not valid UTF-16: it ends in an unpaired high surrogate.");
    return R::Ok(std::move(out));
}

std::vector<std::string>& BinaryEncryption::Encode(std::vector<std::string>& input) {
    // Overwrites the caller's strings; the returned reference is the same vector, not a copy.
    for (auto& element : input) element = EncodeText(element);
    return input;
}

std::string BinaryEncryption::Encode(const std::string& input) {
    return EncodeText(input);
}

bool BinaryEncryption::Decode(std::vector<std::string>& input, std::vector<std::string>& output) {
    // Decodes in place: if the third element fails, the first two of input are already plain text,
    // so input must not be decoded again after a false result.
    for (auto& element : input) {
        auto decoded = DecodeText(element);
        if (!decoded) {
            LogSaveError(decoded.Error(), kSource);
            output.clear();
            return false;
        }
        element = std::move(decoded.Value());
    }
    output = input;
    return true;
}

bool BinaryEncryption::Decode(const std::string& input, std::string& output) {
    auto decoded = DecodeText(input);
    if (!decoded) {
        LogSaveError(decoded.Error(), kSource);
        output.clear();
        return false;
    }
    output = std::move(decoded.Value());
    return true;
}

}  // namespace cubeshot
