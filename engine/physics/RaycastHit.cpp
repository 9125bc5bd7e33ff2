/*
 * Finds a hit's object and body through its collider at call time; without a collider both are
 * null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace engine {

Transform* RaycastHit::transform() const {
    return collider != nullptr ? &collider->GetTransform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
