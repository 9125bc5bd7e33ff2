#pragma once

#include <cstddef>

namespace engine {

/// Objects one scene or template file may build, the objects of its template copies included.
/// A level (a sculpture of some 2,500 cubes, its holes, weapons and effects) builds a few
/// thousand; content that multiplies itself beyond this (copies of templates that copy
/// templates) is refused as a content error before the copy is made.
inline constexpr std::size_t kMaxObjectsPerFile = 100000;

}  // namespace engine
