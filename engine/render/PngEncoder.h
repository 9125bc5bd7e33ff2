#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The bytes of a PNG file of `width` × `height` RGB pixels given row by row from the top.
/// Empty when the sizes do not match the pixels.
std::string EncodeRgbPng(const std::vector<std::uint8_t>& rgb, int width, int height);

}  // namespace engine
