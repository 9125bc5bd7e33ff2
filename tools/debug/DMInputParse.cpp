/*
 * Turns typed text into numbers by trimming blanks, dropping one leading plus and handing the rest
 * to `std::from_chars`. Both parsers accept a result only if the whole remainder was consumed, and
 * return 0 otherwise.
 */
#include "tools/debug/DMInputParse.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace cubeshot {
namespace {

// For " -7 " the first kept index is 1 and the last is 2, giving the two characters "-7". Text of
// blanks alone gives an empty view, which then parses as 0.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// from_chars takes no "+"; a sign followed by another sign is still refused below.
std::string_view WithoutPlus(std::string_view text) {
    // "+3" becomes "3", while "+-3" stays whole and is refused instead of reading as -3.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

}  // namespace

int DMInputParse::Int(std::string_view text) {
    const std::string_view number = WithoutPlus(Trim(text));
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Checking `end` rejects partial matches: "12abc" and "1.5" both stop early and give 0.
    if (error != std::errc() || end != number.data() + number.size()) return 0;
    return value;
}

float DMInputParse::Float(std::string_view text) {
    const std::string_view number = WithoutPlus(Trim(text));
    float value = 0.0f;
    // from_chars never consults the locale, unlike strtof and streams.
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // The finite check is needed because `from_chars` accepts words such as "inf" and "nan"
    // without an error.
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return 0.0f;
    return value;
}

}  // namespace cubeshot
