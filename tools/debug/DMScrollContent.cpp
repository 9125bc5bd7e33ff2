/*
 * Turns drag deltas into a clamped offset added to the authored y; the extent is measured anew on
 * each scroll, so entries shown or hidden meanwhile count.
 */
#include "tools/debug/DMScrollContent.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace cubeshot {

void DMScrollContent::Awake() {
    if (auto* rect = GetSceneObject().GetComponent<engine::RectTransform>())
        authoredY_ = rect->anchoredPosition().y;
}

void DMScrollContent::OnDrag(const engine::PointerEventData& eventData) {
    auto* rect = GetSceneObject().GetComponent<engine::RectTransform>();
    const auto* canvas = rect != nullptr ? rect->canvas() : nullptr;
    // A delta of 30 at scale factor 2 scrolls 15 units.
    ScrollBy(eventData.delta.y / (canvas != nullptr ? canvas->scaleFactor() : 1.0f));
}

void DMScrollContent::ScrollBy(float units) {
    auto* rect = GetSceneObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    // Entries reaching 900 in a list 600 high give 300; the floor of 0 keeps std::clamp's bounds
    // in order when the entries fit.
    const float limit = std::max(0.0f, Extent() - rect->size().y);
    scroll_ = std::clamp(scroll_ + units, 0.0f, limit);
    rect->SetAnchoredPosition({rect->anchoredPosition().x, authoredY_ + scroll_});
}

float DMScrollContent::Extent() const {
    float extent = 0.0f;
    for (const engine::Transform* child : GetSceneObject().GetTransform().children()) {
        const auto& object = child->GetSceneObject();
        if (!object.ActiveSelf()) continue;
        // An entry at y -200 with height 50 reaches 250.
        if (const auto* rect = object.GetComponent<engine::RectTransform>())
            extent = std::max(extent, -rect->anchoredPosition().y + rect->size().y);
    }
    return extent;
}

}  // namespace cubeshot
