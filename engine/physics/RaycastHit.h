#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// The first collider a ray met. `collider` is valid within the current call only.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers {
    UseGlobal,  ///< the physics system's `queriesHitTriggers` setting (on by default)
    Ignore,
    Collide,
};

}  // namespace engine
