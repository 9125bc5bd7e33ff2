/*
 * Fits the object's RectTransform to the safe area in one call at start; an object without a
 * RectTransform is left alone.
 */
#include "ui/SafeArea.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace cubeshot {

void SafeArea::Start() {
    auto* rect = GetSceneObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    const engine::Screen& screen = engine::Screen::Of(GetWorld());
    if (screen.width() <= 0 || screen.height() <= 0) return;  // the anchors would divide by 0
    engine::FitToSafeArea(*rect, screen);
}

}  // namespace cubeshot
