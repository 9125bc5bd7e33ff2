#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Texture2D.h"

namespace cubeshot {

/// The largest picture side accepted, in pixels: a level picture is small, and every kept
/// pixel becomes a scene object.
inline constexpr int kMaxPictureSide = 1024;

/// Reads a picture file (PNG, JPEG, BMP, TGA, ...) as 8-bit RGBA, rows from the bottom up.
/// Fails with a message naming the file when it cannot be read, is not a picture, or is larger
/// than `kMaxPictureSide` on a side.
engine::Result<std::shared_ptr<engine::Texture2D>> LoadPicture(const std::string& path);

}  // namespace cubeshot
