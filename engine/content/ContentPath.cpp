/*
 * Checks a path part by part against a short list of allowed characters and returns the first
 * problem as text, where empty text means the path is valid.
 */
#include "engine/content/ContentPath.h"

namespace engine {

std::string ResourcePathProblem(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.size() > 200) return "the path is longer than 200 characters";
    std::size_t start = 0;
    // The <= gives a trailing '/' one more pass: for "a/" start becomes 2, equal to the size, and
    // the empty part is caught.
    while (start <= path.size()) {
        // Without a further '/', find gives npos, which min() cuts to the size.
        const auto end = std::min(path.find('/', start), path.size());
        const auto segment = path.substr(start, end - start);
        if (segment.empty()) return "the path has an empty part (a leading, trailing or doubled '/')";
        if (segment == "." || segment == "..") return "the path may not contain \".\" or \"..\" parts";
        if (segment.front() == ' ' || segment.back() == ' ')
            return "a part of the path starts or ends with a blank";
        for (const char c : segment) {
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '_' || c == '-' || c == '.' || c == ' ';
            if (!allowed)
                return std::string("the path may only hold letters, digits, '_', '-', '.', ' ' and '/'");
        }
        start = end + 1;
    }
    return {};
}

bool IsValidResourcePath(std::string_view path) {
    return ResourcePathProblem(path).empty();
}

}  // namespace engine
