/*
 * Keeps the surface size and edge insets free of negative values and derives the safe rectangle
 * from them on request.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

Screen& Screen::Of(World& world) {
    if (auto* screen = world.GetSystem<Screen>()) return *screen;
    return world.AddSystem<Screen>();
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    insets_ = {std::max(left, 0.0f), std::max(top, 0.0f), std::max(right, 0.0f), std::max(bottom, 0.0f)};
}

// The origin is bottom-left, so y comes from the bottom inset: 540 by 960 with insets 10, 40, 10,
// 20 gives {10, 20, 520, 900}.
Vector4 Screen::safeArea() const {
    const float w = std::max(0.0f, static_cast<float>(width_) - insets_.x - insets_.z);
    const float h = std::max(0.0f, static_cast<float>(height_) - insets_.y - insets_.w);
    return {std::min(insets_.x, static_cast<float>(width_)), std::min(insets_.w, static_cast<float>(height_)),
            w, h};
}

}  // namespace engine
