#include "engine/ui/UiRaycast.h"

namespace engine {

SceneObject* RaycastUi(World& /*world*/, const Vector2& /*screenPixels*/) {
    return nullptr;
}

}  // namespace engine
