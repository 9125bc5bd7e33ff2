/*
 * Passes a pointer query to the world's UI system without creating one: no system, no hit.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/ui/UiSystem.h"

namespace engine {

SceneObject* RaycastUi(World& world, const Vector2& screenPixels) {
    auto* ui = world.GetSystem<UiSystem>();
    return ui != nullptr ? ui->Raycast(screenPixels) : nullptr;
}

}  // namespace engine
