#pragma once

#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

namespace cubeshot {

/// Physics body helpers. Clamping follows the one rule of the vector helpers: below the lower
/// bound becomes the lower bound, otherwise above the upper bound becomes the upper bound.
struct BodyExtension {
    /// Clamps each of the three velocity components to [`min`, `max`].
    static void ClampVelocity(engine::Rigidbody& body, float min, float max);
    /// Clamps each velocity component to its own bounds.
    static void ClampVelocity(engine::Rigidbody& body, const engine::Vector3& min,
                              const engine::Vector3& max);
};

}  // namespace cubeshot
