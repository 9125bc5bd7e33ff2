/*
 * Turns an element's local quads into tinted screen-space quads on the draw list, and supplies the
 * default rectangle hit test. `AddRect` expands a rectangle into corners and hands them to
 * `AddQuad`, where tinting, culling and the transform take place.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiMesh::AddQuad(const Vector2 (&positions)[4], const Vector2 (&uvs)[4], const Color& color,
                     const std::shared_ptr<const Texture2D>& texture, UiShading shading, float outline) {
    const Color c(color.r * multiplier_.r, color.g * multiplier_.g, color.b * multiplier_.b,
                  color.a * multiplier_.a);
    // Invisible surfaces (a touch area) still take the pointer but cost the renderer nothing.
    if (!(c.a > 0.0f)) return;
    UiVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        // The w of 1 lets the matrix's translation apply; the resulting z and w are dropped,
        // without a perspective divide.
        const Vector4 p = localToScreen_ * Vector4(positions[i], 0.0f, 1.0f);
        corners[i] = {Vector2(p.x, p.y), uvs[i], c, outline};
    }
    list_.AddQuad(corners, texture, shading);
}

void UiMesh::AddRect(const Vector4& rect, const Vector4& uvRect, const Color& color,
                     const std::shared_ptr<const Texture2D>& texture, UiShading shading, float outline) {
    // `rect` holds a size but `uvRect` a second corner: rect {10, 20, 30, 40} reaches to (40, 60),
    // while uvRect's z and w are used as they are.
    const Vector2 positions[4] = {{rect.x, rect.y},
                                  {rect.x + rect.z, rect.y},
                                  {rect.x + rect.z, rect.y + rect.w},
                                  {rect.x, rect.y + rect.w}};
    const Vector2 uvs[4] = {
        {uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}, {uvRect.x, uvRect.w}};
    AddQuad(positions, uvs, color, texture, shading, outline);
}

RectTransform* Graphic::rectTransform() const {
    return GetSceneObject().GetComponent<RectTransform>();
}

bool Graphic::ContainsLocalPoint(const Vector2& local, const Vector4& r) const {
    // Edges are inclusive, so a point on an edge shared by two elements lies in both.
    return local.x >= r.x && local.x <= r.x + r.z && local.y >= r.y && local.y <= r.y + r.w;
}

}  // namespace engine
