#include "engine/render/RenderList.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

RenderList& RenderList::Of(World& world) {
    if (auto* list = world.GetSystem<RenderList>()) return *list;
    return world.AddSystem<RenderList>();
}

void RenderList::Add(MeshRenderer& renderer) {
    const auto [it, added] = slotOf_.emplace(renderer.GetInstanceID(), renderers_.size());
    if (added) renderers_.emplace_back(&renderer);
}

void RenderList::Remove(MeshRenderer& renderer) {
    const auto it = slotOf_.find(renderer.GetInstanceID());
    if (it == slotOf_.end()) return;
    const std::size_t slot = it->second;
    slotOf_.erase(it);
    if (slot + 1 != renderers_.size()) {
        renderers_[slot] = renderers_.back();
        if (MeshRenderer* moved = renderers_[slot].Get()) slotOf_[moved->GetInstanceID()] = slot;
    }
    renderers_.pop_back();
}

}  // namespace engine
