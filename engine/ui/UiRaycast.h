#pragma once

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class World;

/// The topmost UI element under `screenPixels` (origin bottom-left) that accepts the pointer,
/// or null. Valid within the current call only.
SceneObject* RaycastUi(World& world, const Vector2& screenPixels);

}  // namespace engine
