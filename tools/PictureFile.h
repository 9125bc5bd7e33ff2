#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Texture2D.h"

namespace cubeshot {

/// Reads a picture file (PNG, JPEG, BMP, TGA, ...) as 8-bit RGBA, rows from the bottom up.
/// Fails with a message naming the file when it cannot be read, is not a picture, or is larger
/// than a level picture may be (`engine::kLevelPictureLimits`, as in the content folder).
engine::Result<std::shared_ptr<engine::Texture2D>> LoadPicture(const std::string& path);

}  // namespace cubeshot
