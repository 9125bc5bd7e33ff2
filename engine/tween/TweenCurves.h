#pragma once

#include "engine/core/Math.h"

namespace engine {

/// The offset of a punch at progress `t` in [0, 1], as a share of the punch: `swings`
/// half-oscillations whose size falls off evenly to 0, the first one reaching the full punch;
/// the swings back are scaled by `elasticity` (0: never past the start, 1: as far back as forth).
float PunchCurve(float t, int swings, float elasticity);

/// The height of a jump at progress `t` in [0, 1], as a share of the jump power: `jumps`
/// parabolic arcs, each from 0 up to 1 and back to 0.
float JumpArc(float t, int jumps);

/// The change from `from` to `to`, per Euler angle, taken the short way round (-180 to 180).
Vector3 ShortestEulerDelta(const Vector3& from, const Vector3& to);

}  // namespace engine
