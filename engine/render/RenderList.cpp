#include "engine/render/RenderList.h"

namespace engine {

RenderList& RenderList::Of(World& world) {
    if (auto* list = world.GetSystem<RenderList>()) return *list;
    return world.AddSystem<RenderList>();
}

}  // namespace engine
