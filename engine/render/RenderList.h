#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class MeshRenderer;

/// The mesh renderers that are active and enabled, so that a renderer walks them each frame
/// without searching the hierarchy. A `MeshRenderer` enters on `OnEnable` and leaves on
/// `OnDisable`; the order is entry order, except that a leaving renderer's place is taken by the
/// last one. Reach it with `RenderList::Of(world)`.
class RenderList final : public WorldSystem {
public:
    static RenderList& Of(World& world);

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    const std::vector<Ref<MeshRenderer>>& renderers() const { return renderers_; }

private:
    std::vector<Ref<MeshRenderer>> renderers_;
    std::unordered_map<int, std::size_t> slotOf_;  ///< instance id → index in `renderers_`
};

}  // namespace engine
