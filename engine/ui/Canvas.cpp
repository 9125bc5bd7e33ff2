/*
 * Derives a canvas's scale and size from the world's `Screen` and registers the canvas with the
 * `UiSystem` while it is enabled. Both figures are worked out anew on each call, so no cached
 * value can go stale when the screen changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float ScaleWithScreenSize(const Vector2& screen, const Vector2& referenceResolution, float match) {
    // Written as a negated test so that NaN sizes also end here, before the divisions and
    // logarithms.
    if (!(screen.x > 0.0f && screen.y > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // A 1080x960 screen against 540x960 has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scaleFactor() const {
    float scale = constantScaleFactor;
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        const Screen& screen = Screen::Of(GetWorld());
        scale = ScaleWithScreenSize({static_cast<float>(screen.width()), static_cast<float>(screen.height())},
                                    referenceResolution, matchWidthOrHeight);
    }
    // A zero, negative or non-finite authored factor becomes 1, because `size()` divides by this
    // result.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

Vector2 Canvas::size() const {
    const Screen& screen = Screen::Of(GetWorld());
    return Vector2(static_cast<float>(screen.width()), static_cast<float>(screen.height())) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not count itself.
    for (const Transform* t = GetTransform().parent(); t != nullptr; t = t->parent())
        if (t->GetSceneObject().GetComponent<Canvas>() != nullptr) return false;
    return true;
}

void Canvas::OnEnable() {
    UiSystem::Of(GetWorld()).AddCanvas(*this);
    if (auto* rect = GetSceneObject().GetComponent<RectTransform>()) rect->Apply();
}

void Canvas::OnDisable() {
    if (auto* ui = GetWorld().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
