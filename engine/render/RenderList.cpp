/*
 * Finds or creates a world's `RenderList` and picks the main camera from its roster.
 */
#include "engine/render/RenderList.h"

#include "engine/render/Camera.h"

namespace engine {

RenderList& RenderList::Of(World& world) {
    if (auto* list = world.GetSystem<RenderList>()) return *list;
    return world.AddSystem<RenderList>();
}

Camera* RenderList::MainCamera() const {
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : cameras_.items()) {
        Camera* candidate = ref.Get();
        if (candidate == nullptr) continue;
        if (candidate->isMain()) return candidate;
        // Kept only as a fallback: a later camera flagged main still wins.
        if (first == nullptr) first = candidate;
    }
    return first;
}

}  // namespace engine
