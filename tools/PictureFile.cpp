/*
 * Forwards the path to the engine's picture loader together with the level picture limits.
 */
#include "tools/PictureFile.h"

#include "engine/render/PictureDecoder.h"

namespace cubeshot {

engine::Result<std::shared_ptr<engine::Texture2D>> LoadPicture(const std::string& path) {
    return engine::LoadPictureFile(path, engine::kLevelPictureLimits);
}

}  // namespace cubeshot
