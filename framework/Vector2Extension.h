/*
 * Rotates 2D vectors through the engine's 3D quaternion maths and limits their components to a
 * range, returning new vectors and keeping no state.
 */
#pragma once

#include "engine/core/Math.h"
#include "framework/ClampValue.h"

namespace cubeshot {

/// The 2D forms: a rotation turns (x, y, 0) and drops the result's z.
struct Vector2Extension {
    static engine::Vector2 Rotate(const engine::Vector2& v, const engine::Quaternion& rotation) {
        // A turn about z keeps the length, but a tilt about x or y loses what moves into z: (0, 1)
        // turned 90 degrees about x comes out as about (0, 0).
        const engine::Vector3 r = rotation * engine::Vector3(v, 0.0f);
        return {r.x, r.y};
    }
    static engine::Vector2 Rotate(const engine::Vector2& v, const engine::Vector3& angles) {
        return Rotate(v, engine::EulerToQuaternion(angles));
    }
    static engine::Vector2 Clamp(const engine::Vector2& v, float min, float max) {
        return {ClampValue(v.x, min, max), ClampValue(v.y, min, max)};
    }
    static engine::Vector2 Clamp(const engine::Vector2& v, const engine::Vector2& min,
                                 const engine::Vector2& max) {
        return {ClampValue(v.x, min.x, max.x), ClampValue(v.y, min.y, max.y)};
    }
    static engine::Vector2 ClampX(engine::Vector2 v, float min, float max) {
        v.x = ClampValue(v.x, min, max);
        return v;
    }
    static engine::Vector2 ClampY(engine::Vector2 v, float min, float max) {
        v.y = ClampValue(v.y, min, max);
        return v;
    }
};

}  // namespace cubeshot
