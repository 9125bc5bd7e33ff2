#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

/// The size of the drawable surface in pixels and its safe area (the part no notch or rounded
/// corner hides), as the window host reports them. Headless hosts keep the portrait default, so
/// that cameras and canvases behave as on a phone.
///
/// Reach it with `Screen::Of(world)`; it is created on first use.
class Screen final : public WorldSystem {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static Screen& Of(World& world);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Sets the size; the safe area becomes the whole surface unless insets were set.
    void SetSize(int width, int height);

    /// Pixels hidden at the left, top, right and bottom edges.
    void SetSafeAreaInsets(float left, float top, float right, float bottom);
    /// The safe rectangle: x, y of its bottom-left corner (origin bottom-left), width, height.
    Vector4 safeArea() const;

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    Vector4 insets_{0.0f};  // left, top, right, bottom
};

}  // namespace engine
