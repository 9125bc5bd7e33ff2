/*
 * Builds JSON by appending tokens to one string. Keys and values first pass through `BeforeValue`,
 * which decides from the innermost open level and `afterKey_` whether a comma and a line break are
 * due. Begin calls push a level and End calls pop it, so they must be paired, and a key must be
 * followed by one value. The free functions quote strings and convert floating-point numbers to
 * and from text.
 */
#include "engine/content/JsonTextWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

void JsonTextWriter::NewLine() {
    if (indent_ <= 0) return;
    text_ += '\n';
    text_.append(levels_.size() * static_cast<std::size_t>(indent_), ' ');
}

void JsonTextWriter::BeforeValue() {
    // A value stays on its key's line, and `Key` has already dealt with the comma: in
    // {"a":1,"b":2} it is written by `Key("b")`, not by the 2.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.empty) text_ += ',';
    level.empty = false;
    NewLine();
}

void JsonTextWriter::BeginObject() {
    // Must precede the push, because the comma belongs to the enclosing level.
    BeforeValue();
    text_ += '{';
    levels_.push_back({true, true});
}

void JsonTextWriter::EndObject() {
    const bool wasEmpty = levels_.back().empty;
    // Popped before the line break so the brace lines up with the parent's indentation; an empty
    // object stays "{}".
    levels_.pop_back();
    if (!wasEmpty) NewLine();
    text_ += '}';
}

void JsonTextWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    levels_.push_back({false, true});
}

void JsonTextWriter::EndArray() {
    const bool wasEmpty = levels_.back().empty;
    levels_.pop_back();
    if (!wasEmpty) NewLine();
    text_ += ']';
}

void JsonTextWriter::Key(std::string_view name) {
    BeforeValue();
    text_ += JsonQuote(name);
    text_ += indent_ > 0 ? ": " : ":";
    afterKey_ = true;
}

void JsonTextWriter::Null() {
    BeforeValue();
    text_ += "null";
}

void JsonTextWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonTextWriter::Integer(std::int64_t value) {
    BeforeValue();
    text_ += std::to_string(value);
}

void JsonTextWriter::Float(float value) {
    BeforeValue();
    text_ += ShortestFloatText(value);
}

void JsonTextWriter::Double(double value) {
    BeforeValue();
    text_ += ShortestDoubleText(value);
}

void JsonTextWriter::String(std::string_view value) {
    BeforeValue();
    text_ += JsonQuote(value);
}

std::string JsonQuote(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (const char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is
                // signed and be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string ShortestFloatText(float value) {
    char buffer[32];
    // The float overload gives "0.1" for 0.1f; widening to double first would give
    // "0.10000000149011612".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ShortestDoubleText(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool ConvertsToFiniteFloat(double value) {
    // The largest float plus half its last step: from there on, rounding gives infinity.
    constexpr double kOverflow = 0x1.ffffffp+127;
    return std::isfinite(value) && std::fabs(value) < kOverflow;
}

bool ParseFloatText(std::string_view text, float& value) {
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Stops trailing text such as "1.5x"; empty text gets past this test and fails on the error
    // code.
    if (end != text.data() + text.size()) return false;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double; only the small ones are floats (zero or nearly).
        const std::string copy(text);
        // from_chars left `parsed` unset, so strtod tells the cases apart: "1e-400" gives 0 and is
        // accepted, "1e400" gives infinity.
        parsed = std::strtod(copy.c_str(), nullptr);
        if (std::isinf(parsed)) return false;
    } else if (error != std::errc()) {
        return false;
    }
    // Also refuses "inf" and "nan", which from_chars accepts, and "1e39", which only fits a
    // double; `value` stays untouched on failure.
    if (!ConvertsToFiniteFloat(parsed)) return false;
    value = static_cast<float>(parsed);
    return true;
}

}  // namespace engine
