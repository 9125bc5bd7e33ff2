#include "engine/content/detail/Json.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace engine::json_detail {
namespace {

std::string LineColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// Collects nothing but the first syntax error, with its place.
struct ErrorSax {
    std::string message;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        std::string what = error.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (!what.empty() && what.front() == '[') {
            const auto close = what.find("] ");
            if (close != std::string::npos) what = what.substr(close + 2);
        }
        message = what;
        return false;
    }
};

/// Follows the parse to find a duplicate member; the place is named only when one is found.
class DuplicateFinder {
public:
    bool OnEvent(nlohmann::detail::parse_event_t event, const Json& parsed) {
        using Event = nlohmann::detail::parse_event_t;
        if (!error.empty()) return true;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                if (!frames_.empty() && !frames_.back().isObject) ++frames_.back().index;
                frames_.push_back({event == Event::object_start, {}, {}, 0});
                break;
            case Event::object_end:
            case Event::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
            case Event::key: {
                if (frames_.empty()) break;
                Frame& frame = frames_.back();
                const std::string& name = parsed.get_ref<const std::string&>();
                if (!frame.keys.insert(name).second) error = Path() + ": duplicate member \"" + name + "\"";
                frame.lastKey = name;
                break;
            }
            case Event::value:
                if (!frames_.empty() && !frames_.back().isObject) ++frames_.back().index;
                break;
        }
        return true;
    }

    std::string error;

private:
    struct Frame {
        bool isObject = false;
        std::unordered_set<std::string> keys;
        std::string lastKey;
        std::size_t index = 0;  ///< elements begun so far, in an array
    };

    /// The path of the innermost container.
    std::string Path() const {
        std::string path = "$";
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            path = frame.isObject ? MemberPath(path, frame.lastKey) : IndexPath(path, frame.index - 1);
        }
        return path;
    }

    std::vector<Frame> frames_;
};

}  // namespace

Result<Json> Parse(std::string_view text) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        return Result<Json>::Fail(LineColumn(text, nul) + ": a NUL character is not allowed in JSON text");

    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return Result<Json>::Fail(LineColumn(text, i) + ": nesting deeper than " +
                                          std::to_string(kMaxDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }

    DuplicateFinder duplicates;
    Json::parser_callback_t callback = [&duplicates](int, nlohmann::detail::parse_event_t event,
                                                     Json& parsed) {
        return duplicates.OnEvent(event, parsed);
    };
    Json value;
    try {
        value = Json::parse(text.begin(), text.end(), callback, false);
    } catch (const std::exception& error) {
        return Result<Json>::Fail(std::string("unreadable JSON: ") + error.what());
    }
    if (value.is_discarded()) {
        ErrorSax sax;
        try {
            Json::sax_parse(text.begin(), text.end(), &sax);
        } catch (const std::exception& error) {
            sax.message = error.what();
        }
        return Result<Json>::Fail(sax.message.empty() ? std::string("not valid JSON") : sax.message);
    }
    if (!duplicates.error.empty()) return Result<Json>::Fail(duplicates.error);
    return Result<Json>::Ok(std::move(value));
}

std::string Describe(const Json& value) {
    auto shortText = [&value] {
        std::string text = value.dump();
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    };
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + shortText();
        case Json::value_t::string:
            return "the string " + shortText();
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

std::string MemberPath(const std::string& parent, std::string_view member) {
    std::string path = parent;
    path += '.';
    path += member;
    return path;
}

std::string IndexPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

}  // namespace engine::json_detail
