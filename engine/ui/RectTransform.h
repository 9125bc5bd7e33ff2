#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

/// A rectangle of the UI, placed relative to its parent's rectangle. It lives beside the
/// object's `Transform` and drives it: the pivot's place becomes the transform's local x and y
/// (z is left alone), while rotation and scale stay the transform's own (`localRotation`,
/// `localScale`), so tweens of a transform turn and scale UI elements too.
///
/// Anchors are fractions of the parent rectangle (0, 0 bottom-left to 1, 1 top-right). The
/// element's size is the anchored span plus `sizeDelta`; `anchoredPosition` is the pivot's
/// offset from the anchor point (the anchors' span interpolated by the pivot). Units are canvas
/// units: a root canvas is the screen divided by its scale factor. A parent without a
/// RectTransform counts as an empty rectangle at its origin.
///
/// Moving the transform directly (a jump tween of the local position) moves the anchored
/// position with it: the rectangle adopts such a move the next time it is read or laid out.
class RectTransform final : public ComponentOf<RectTransform> {
public:
    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor);
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& min, const Vector2& max);
    /// The point the element turns and scales about, as a fraction of its own rectangle.
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& sizeDelta);
    /// Sets `sizeDelta` so that the element is `size` big with its present anchors.
    void SetSize(const Vector2& size);

    /// Width and height in canvas units.
    Vector2 size() const;
    /// The rectangle in the element's own space: x, y of the bottom-left corner relative to the
    /// pivot, width, height.
    Vector4 rect() const;

    /// The root canvas above (or on) this object, or null outside any canvas.
    Canvas* canvas() const;
    /// From the element's own space to screen pixels (identity outside a canvas).
    Matrix4 localToScreenMatrix() const;
    /// The pivot in screen pixels (for an overlay canvas this is also its world position).
    Vector2 screenPosition() const;
    /// Moves the element (its anchored position) so that its pivot lands on `pixels`: for
    /// labels over the scene, placed at `Camera::WorldToScreenPoint` of a world point. Does
    /// nothing outside a canvas or under a parent scaled to nothing.
    void SetScreenPosition(const Vector2& pixels);
    /// The smallest upright rectangle holding the element on screen: x, y, width, height.
    Vector4 screenRect() const;
    /// The element's four corners in screen pixels, counter-clockwise from the bottom-left.
    void GetScreenCorners(Vector2 (&corners)[4]) const;

    /// Writes the pivot's place into the transform (and adopts a direct move first).
    void Apply();
    /// `Apply` with the parent's rectangle already known (the UI walk passes it down); returns
    /// the element's own rectangle, as `rect()` would.
    Vector4 ApplyInParent(const Vector4& parentRect);
    /// `Apply` for the object of a root canvas; returns its rectangle.
    Vector4 ApplyAsRootCanvas(const Canvas& canvas);

    void Awake() override { Apply(); }
    void Fields(FieldVisitor& v) {
        v.Field("anchorMin", anchorMin_);
        v.Field("anchorMax", anchorMax_);
        v.Field("pivot", pivot_);
        v.Field("anchoredPosition", anchoredPosition_);
        v.Field("sizeDelta", sizeDelta_);
    }

private:
    /// The parent's rectangle in its own space, as `rect()` gives it.
    Vector4 ParentRect() const;
    /// Where the anchored position is measured from, in the parent's space.
    Vector2 AnchorPointIn(const Vector4& parentRect) const;
    Vector4 RectIn(const Vector4& parentRect) const;
    void WriteLocal(const Vector2& place);
    /// True when the transform was moved since `Apply` last wrote it.
    bool MovedDirectly() const;

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 anchoredPosition_{0.0f};
    Vector2 sizeDelta_{100.0f};
    bool applied_ = false;
    Vector2 appliedLocal_{0.0f};  ///< the local x, y that `Apply` last wrote
    Vector2 appliedAnchor_{0.0f};
};

class Screen;

/// Anchors `rect` to the screen's safe area (the part no notch or rounded corner hides), with
/// no offset from them: the anchors become the safe rectangle's corners as fractions of the
/// screen, the anchored position and size delta 0. Fits once; a later change of the screen is
/// not followed. On a screen of no size the anchors span the whole parent.
void FitToSafeArea(RectTransform& rect, const Screen& screen);

}  // namespace engine
