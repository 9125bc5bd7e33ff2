#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// The longest side of a picture read from the content folder, in pixels (64 MiB as RGBA).
inline constexpr int kMaxContentPictureSide = 4096;

/// Decodes the bytes of a picture file (PNG, JPEG, BMP, TGA, ...) as 8-bit RGBA, rows from the
/// bottom up. Fails, saying why, when they hold no picture or a side is longer than `maxSide`;
/// the size is checked before any pixel is decoded.
Result<std::shared_ptr<Texture2D>> DecodePicture(std::string_view bytes, int maxSide);

/// True when `bytes` start with the PNG signature.
bool IsPng(std::string_view bytes);

/// Reads and decodes the picture file at `path`; messages start "cannot read picture '<path>'".
Result<std::shared_ptr<Texture2D>> LoadPictureFile(const std::string& path, int maxSide);

}  // namespace engine
