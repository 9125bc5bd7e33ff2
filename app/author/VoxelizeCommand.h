#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace cubeshot {

struct VoxelizeOptions {
    std::string picture;
    bool excludeWhite = false;
    bool excludeBlack = false;
    bool excludeAlpha = false;
    int alphaThreshold = 20;
    bool flat = false;
    /// Colours as given on the command line: "R,G,B", each 0 to 255.
    std::vector<std::string> excludeColors;
};

/// "R,G,B" with each channel a whole number from 0 to 255, as a colour of channel / 255.
std::optional<engine::Color> ParseExcludeColor(std::string_view text);

/// Builds the sculpture of `options.picture` as a level load does and prints, one line per cube
/// in build order, "x y z r g b a material" (local position, the pixel's 8-bit colour, the index
/// of its shared material), then "cubes N materials M". Problems go to `err`; returns the exit
/// code (2 for a bad colour or an unreadable picture).
int RunVoxelize(const VoxelizeOptions& options, std::FILE* out, std::FILE* err);

}  // namespace cubeshot
