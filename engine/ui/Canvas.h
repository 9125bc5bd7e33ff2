#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// How a canvas turns screen pixels into its units.
enum class CanvasScaleMode : std::uint8_t {
    /// `constantScaleFactor` pixels per unit whatever the screen.
    ConstantPixelSize = 0,
    /// The reference resolution scaled to the screen, matching width, height or a blend.
    ScaleWithScreenSize = 1,
};

/// The scale factor of a canvas that scales with the screen: the width ratio and the height
/// ratio blended in log space by `match` (0: width only, 1: height only, clamped), so that a
/// blend of 0.5 on a screen twice as wide and half as high keeps the scale 1. A degenerate
/// screen or reference gives 1.
float ScaleWithScreenSize(const Vector2& screen, const Vector2& referenceResolution, float match);

/// A screen-space overlay: the root of a UI drawn over the scene, its rectangle the whole
/// screen in canvas units (screen pixels / `scaleFactor()`). Needs a `RectTransform` on its
/// object. Root canvases draw in `sortingOrder`, equal orders in the order they were enabled;
/// inside one canvas, children draw over their parents and later siblings over earlier ones.
/// A canvas below another canvas is only a rectangle of its parent's tree.
class Canvas final : public ComponentOf<Canvas> {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{540.0f, 960.0f};
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;
    int sortingOrder = 0;

    /// Pixels per canvas unit, from the world's `Screen`; always > 0.
    float scaleFactor() const;
    /// The screen in canvas units.
    Vector2 size() const;
    /// True when no canvas lies above this one.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    void Fields(FieldVisitor& v) {
        v.Field("scaleMode", scaleMode);
        v.Field("referenceResolution", referenceResolution);
        v.Field("matchWidthOrHeight", matchWidthOrHeight);
        v.Field("constantScaleFactor", constantScaleFactor);
        v.Field("sortingOrder", sortingOrder);
    }
};

}  // namespace engine
