#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace cubeshot {

/// Keeps a colour's red, green and blue and sets its alpha (the images' and sprites' Fade).
struct ColorExtension {
    static engine::Vector4 Fade(engine::Vector4 color, float alpha) {
        color.w = alpha;
        return color;
    }
    static engine::Color Fade(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
};

}  // namespace cubeshot
