#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

/// The components a renderer draws that are active and enabled, so that it walks them each frame
/// without searching the hierarchy: mesh renderers, cameras, lights and particle systems enter
/// on `OnEnable` and leave on `OnDisable`. Each roster keeps entry order, except that a leaving
/// entry's place is taken by the last one. Reach it with `RenderList::Of(world)`.
class RenderList final : public WorldSystem {
public:
    template <class T>
    class Roster {
    public:
        void Add(T& item) {
            const auto [it, added] = slotOf_.emplace(item.GetInstanceID(), items_.size());
            if (added) items_.emplace_back(&item);
        }
        void Remove(T& item) {
            const auto it = slotOf_.find(item.GetInstanceID());
            if (it == slotOf_.end()) return;
            const std::size_t slot = it->second;
            slotOf_.erase(it);
            if (slot + 1 != items_.size()) {
                items_[slot] = items_.back();
                if (T* moved = items_[slot].Get()) slotOf_[moved->GetInstanceID()] = slot;
            }
            items_.pop_back();
        }
        const std::vector<Ref<T>>& items() const { return items_; }

    private:
        std::vector<Ref<T>> items_;
        std::unordered_map<int, std::size_t> slotOf_;  ///< instance id → index in `items_`
    };

    static RenderList& Of(World& world);

    Roster<MeshRenderer>& renderers() { return renderers_; }
    Roster<Camera>& cameras() { return cameras_; }
    Roster<Light>& lights() { return lights_; }
    Roster<ParticleSystem>& particles() { return particles_; }

    /// The camera `Camera::Main` would pick (the first flagged main, else the first), found
    /// among the enabled cameras without searching the hierarchy; null when there is none.
    Camera* MainCamera() const;

private:
    Roster<MeshRenderer> renderers_;
    Roster<Camera> cameras_;
    Roster<Light> lights_;
    Roster<ParticleSystem> particles_;
};

}  // namespace engine
