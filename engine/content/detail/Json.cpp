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

std::string WithoutTag(std::string what) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (!what.empty() && what.front() == '[') {
        const auto close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
    }
    return what;
}

/// Builds the value from the parser's events in linear time and stops at the first fault.
///
/// The library's own builders are quadratic on wide containers: the ordered object finds every
/// new member by a linear search, and the callback builder rescans the parent at every object
/// end. Here members are appended directly (names are checked once, in a hash set per object),
/// and nothing is ever rescanned.
class LinearBuilder {
public:
    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)); }
    bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
    bool binary(Json::binary_t&) { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name) {
        Frame& frame = open_.back();
        if (!frame.names.insert(name).second) return Fail(Path() + ": duplicate member \"" + name + "\"");
        frame.lastKey = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        return Fail(WithoutTag(error.what()));
    }

    Json root;
    std::string fault;

private:
    struct Frame {
        Json* node = nullptr;
        Json::object_t* members = nullptr;  ///< the node's, when it is an object
        Json::array_t* elements = nullptr;  ///< the node's, when it is an array
        std::unordered_set<std::string> names;
        std::string lastKey;
        std::size_t index = 0;  ///< elements begun so far, in an array
    };

    bool Fail(std::string message) {
        if (fault.empty()) fault = std::move(message);
        return false;
    }

    /// Places `value` in the innermost open container (or as the root) and returns where it
    /// went. Only the innermost container grows, so pointers to the open ones stay valid.
    Json* Place(Json&& value) {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& frame = open_.back();
        if (frame.members != nullptr) {
            // The ordered object is a vector of members underneath: append without its search.
            auto& members = static_cast<Json::object_t::Container&>(*frame.members);
            members.emplace_back(frame.lastKey, std::move(value));
            return &members.back().second;
        }
        ++frame.index;
        frame.elements->push_back(std::move(value));
        return &frame.elements->back();
    }
    bool Put(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        Json* placed = Place(std::move(container));
        Frame frame;
        frame.node = placed;
        frame.members = placed->get_ptr<Json::object_t*>();
        frame.elements = placed->get_ptr<Json::array_t*>();
        if (frame.members == nullptr && frame.elements == nullptr) return Fail("not valid JSON");
        open_.push_back(std::move(frame));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    /// The path of the innermost container.
    std::string Path() const {
        std::string path = "$";
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            const Frame& frame = open_[i];
            path =
                frame.node->is_object() ? MemberPath(path, frame.lastKey) : IndexPath(path, frame.index - 1);
        }
        return path;
    }

    std::vector<Frame> open_;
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

    LinearBuilder builder;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& error) {
        return Result<Json>::Fail(std::string("unreadable JSON: ") + error.what());
    }
    if (!parsed)
        return Result<Json>::Fail(builder.fault.empty() ? std::string("not valid JSON") : builder.fault);
    return Result<Json>::Ok(std::move(builder.root));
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
