#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes JSON text token by token: compact (no whitespace at all) or indented.
/// Floats are written in the shortest form that reads back to the same float.
class JsonTextWriter {
public:
    /// `indent` 0 writes compact text.
    explicit JsonTextWriter(int indent = 0) : indent_(indent) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The next member's name; inside an object only.
    void Key(std::string_view name);

    void Null();
    void Bool(bool value);
    void Integer(std::int64_t value);
    /// Non-finite values have no JSON form; callers decide what to write instead.
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    void BeforeValue();
    void NewLine();

    struct Level {
        bool isObject = false;
        bool empty = true;
    };
    std::string text_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
    int indent_ = 0;
};

/// `value` as a JSON string literal (quotes included).
std::string JsonQuote(std::string_view value);
/// The shortest decimal text that reads back to `value` ("0.1"); finite values only.
std::string ShortestFloatText(float value);
std::string ShortestDoubleText(double value);

/// Whether `value` converts to a finite float. The bound is half a step above the largest float,
/// not the largest float itself: its shortest text "3.4028235e+38" reads as a double just above
/// it, and must read back.
bool ConvertsToFiniteFloat(double value);
/// Reads the whole of `text` (from_chars syntax) as a float: true for every number that converts
/// to a finite float, numbers too small for a double included (they become zero).
bool ParseFloatText(std::string_view text, float& value);

}  // namespace engine
