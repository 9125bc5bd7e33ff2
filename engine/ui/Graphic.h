#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class RectTransform;
class Texture2D;

/// Collects one element's quads: corners in the element's own space, mapped to screen pixels
/// and tinted with the element's colour, tint and group alpha; fully transparent quads are
/// dropped. Valid within one build.
class UiMesh {
public:
    UiMesh(UiDrawList& list, const Matrix4& localToScreen, const Color& multiplier, const Vector4& rect)
        : list_(list), localToScreen_(localToScreen), multiplier_(multiplier), rect_(rect) {}

    /// The element's rectangle in its own space (x, y, width, height), as laid out for this build.
    const Vector4& rect() const { return rect_; }

    /// Corners counter-clockwise from the bottom-left. `outline` is the vertices' (see `UiVertex`).
    void AddQuad(const Vector2 (&positions)[4], const Vector2 (&uvs)[4], const Color& color,
                 const std::shared_ptr<const Texture2D>& texture, UiShading shading = UiShading::Sprite,
                 float outline = 0.0f);
    /// An upright rectangle (x, y, width, height) with the texture region (u0, v0, u1, v1).
    void AddRect(const Vector4& rect, const Vector4& uvRect, const Color& color,
                 const std::shared_ptr<const Texture2D>& texture, UiShading shading = UiShading::Sprite,
                 float outline = 0.0f);

private:
    UiDrawList& list_;
    Matrix4 localToScreen_;
    Color multiplier_;
    Vector4 rect_;
};

/// The base of everything the UI draws (images, labels). It needs a `RectTransform` beside it
/// and draws only below a canvas, while its object is active and it is enabled.
///
/// `color` is the element's own colour; `tint` is set by the button or toggle that uses the
/// element as its target (pressed, disabled) and multiplies into it. A `raycastTarget` element
/// takes the pointer inside its rectangle, hiding what lies under it; the pointer passes
/// through the others.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    /// The alpha of `color` alone.
    float alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    RectTransform* rectTransform() const;

    /// Adds the element's quads. Called once per build for a visible element.
    virtual void Populate(UiMesh& mesh) = 0;
    /// True when `local` (the element's own space) lies inside the element, whose rectangle in
    /// that space is `rect`.
    virtual bool ContainsLocalPoint(const Vector2& local, const Vector4& rect) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    void GraphicFields(FieldVisitor& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
    }

private:
    Color tint_ = Color::White();
};

}  // namespace engine
