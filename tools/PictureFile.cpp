#include "tools/PictureFile.h"

#include <memory>
#include <vector>

// Debian's libstb holds the implementation; this is only its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace cubeshot {

engine::Result<std::shared_ptr<engine::Texture2D>> LoadPicture(const std::string& path) {
    using R = engine::Result<std::shared_ptr<engine::Texture2D>>;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info(path.c_str(), &width, &height, &channels) == 0) {
        const char* reason = stbi_failure_reason();
        return R::Fail("cannot read picture '" + path +
                       "': " + (reason != nullptr ? reason : "unknown error"));
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return R::Fail("picture '" + path + "' is " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels; at most " + std::to_string(kMaxPictureSide) + " a side is accepted");
    const std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!data || width <= 0 || height <= 0) {
        const char* reason = stbi_failure_reason();
        return R::Fail("cannot read picture '" + path +
                       "': " + (reason != nullptr ? reason : "unknown error"));
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<engine::Color32> pixels(w * h);
    for (std::size_t fileRow = 0; fileRow < h; ++fileRow) {
        const std::size_t row = h - 1 - fileRow;  // files start at the top row
        for (std::size_t x = 0; x < w; ++x) {
            const stbi_uc* p = data.get() + (fileRow * w + x) * 4;
            pixels[row * w + x] = engine::Color32{p[0], p[1], p[2], p[3]};
        }
    }
    return R::Ok(std::make_shared<engine::Texture2D>(width, height, std::move(pixels)));
}

}  // namespace cubeshot
