#pragma once

#include <string>
#include <string_view>

namespace engine {

/// True for a resource path made of '/'-separated names of letters, digits, '_', '-', '.' and
/// blanks, none of them empty, "." or "..", at most 200 characters: such a path can only
/// name a file inside the content folder, whatever a content file says.
bool IsValidResourcePath(std::string_view path);

/// Why `path` is not a valid resource path (for messages); empty when it is one.
std::string ResourcePathProblem(std::string_view path);

}  // namespace engine
