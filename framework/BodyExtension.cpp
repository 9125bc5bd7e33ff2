/*
 * Limits a body's velocity by reading it, clamping each axis separately and writing it back, so
 * the direction may change: (5, -7, 1) within -3 to 3 becomes (3, -3, 1).
 */
#include "framework/BodyExtension.h"

#include "engine/physics/Rigidbody.h"
#include "framework/Vector3Extension.h"

namespace cubeshot {

void BodyExtension::ClampVelocity(engine::Rigidbody& body, float min, float max) {
    body.SetVelocity(Vector3Extension::Clamp(body.velocity(), min, max));
}

void BodyExtension::ClampVelocity(engine::Rigidbody& body, const engine::Vector3& min,
                                  const engine::Vector3& max) {
    body.SetVelocity(Vector3Extension::Clamp(body.velocity(), min, max));
}

}  // namespace cubeshot
