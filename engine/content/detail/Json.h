#pragma once

// Internal to the content library's serialization sources: the only place the JSON library is
// included (it is slow to compile).

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine::json_detail {

using Json = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects accepted; deeper text is refused before parsing.
inline constexpr int kMaxDepth = 64;

/// Parses `text` without exceptions. Refuses NUL characters, nesting deeper than kMaxDepth,
/// duplicate member names and non-finite numbers, with a message naming the place.
Result<Json> Parse(std::string_view text);

/// A short description of a JSON value for messages: its kind and, for scalars, its text.
std::string Describe(const Json& value);

/// "$.a.b[3]" style path segments.
std::string MemberPath(const std::string& parent, std::string_view member);
std::string IndexPath(const std::string& parent, std::size_t index);

}  // namespace engine::json_detail
