/*
 * Adapts a material's colour to `TweenSystem::To` as a getter, a setter, an end value and a
 * duration; a null material yields a default `Tween`.
 */
#include "engine/render/MaterialTweens.h"

namespace engine {

Tween TweenColor(TweenSystem& tweens, std::shared_ptr<Material> material, const Color& color,
                 float duration) {
    if (!material) return {};
    const Vector4 end(color.r, color.g, color.b, color.a);
    return tweens.To(
        [material] {
            const Color& c = material->color();
            return Vector4(c.r, c.g, c.b, c.a);
        },
        [material](const Vector4& v) { material->SetColor(Color(v.x, v.y, v.z, v.w)); }, end, duration);
}

Tween TweenFade(TweenSystem& tweens, std::shared_ptr<Material> material, float alpha, float duration) {
    if (!material) return {};
    return tweens.To([material] { return material->color().a; },
                     [material](float a) {
                         // Reads the colour afresh on each call, so red, green and blue set
                         // elsewhere during the fade survive; a captured copy would overwrite
                         // them.
                         Color c = material->color();
                         c.a = a;
                         material->SetColor(c);
                     },
                     alpha, duration);
}

}  // namespace engine
