#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// The largest picture accepted, checked before any pixel is decoded.
struct PictureLimits {
    /// Pixels a side.
    int maxSide = 0;
    /// Pixels in all.
    std::int64_t maxPixels = 0;
};

/// The longest side of a picture read from the content folder, in pixels (64 MiB as RGBA).
inline constexpr int kMaxContentPictureSide = 4096;
/// Pictures of the content folder: sprites and level pictures alike.
inline constexpr PictureLimits kContentPictureLimits{
    kMaxContentPictureSide, std::int64_t{kMaxContentPictureSide} * kMaxContentPictureSide};

/// Level pictures, wherever they come from (the content folder, the authoring tool, code): every
/// kept pixel becomes a cube, a scene object of its own, so a picture built into cubes holds at
/// most 65,536 pixels (256 x 256 or any other shape), far above a real level's sculpture of about
/// 50 x 50.
inline constexpr PictureLimits kLevelPictureLimits{kMaxContentPictureSide, 65536};

/// Decodes the bytes of a picture file (PNG, JPEG, BMP, TGA, ...) as 8-bit RGBA, rows from the
/// bottom up. Fails, saying why, when they hold no picture or it is larger than `limits`.
Result<std::shared_ptr<Texture2D>> DecodePicture(std::string_view bytes, PictureLimits limits);

/// True when `bytes` start with the PNG signature.
bool IsPng(std::string_view bytes);

/// Reads and decodes the picture file at `path`; messages start "cannot read picture '<path>'".
Result<std::shared_ptr<Texture2D>> LoadPictureFile(const std::string& path, PictureLimits limits);

}  // namespace engine
