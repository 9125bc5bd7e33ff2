/*
 * Stores a pixel grid whose buffer length matches its size, and reads single pixels with a bounds
 * check.
 */
#include "engine/render/Texture2D.h"

namespace engine {

Color Color32::ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

Texture2D::Texture2D(int width, int height, std::vector<Color32> pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    // Reached only when the count matches, so GetPixel can index without checking the buffer; a
    // rejected picture stays 0 by 0.
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

}  // namespace engine
