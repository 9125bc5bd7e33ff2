#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {

/// An 8-bit RGBA pixel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool operator==(const Color32&) const = default;
    /// Each channel / 255.
    Color ToColor() const;
};

/// A picture held in memory: `width` × `height` pixels, row by row from the bottom row.
class Texture2D : public Asset {
public:
    Texture2D() = default;
    /// A picture of the given pixels; an inconsistent size leaves it empty.
    Texture2D(int width, int height, std::vector<Color32> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    /// All pixels, index y * width + x, row 0 at the bottom.
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    /// The pixel at column x and row y (from the bottom); transparent black outside.
    Color32 GetPixel(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace engine
