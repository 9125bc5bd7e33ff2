#include "engine/tween/TweenCurves.h"

#include <cmath>
#include <numbers>

namespace engine {

float PunchCurve(float t, int swings, float elasticity) {
    if (swings < 1) swings = 1;
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    const float scaled = t * static_cast<float>(swings);
    const int swing = static_cast<int>(scaled);
    const float within = scaled - static_cast<float>(swing);
    const float size = static_cast<float>(swings - swing) / static_cast<float>(swings);
    const float direction = swing % 2 == 0 ? 1.0f : -elasticity;
    return direction * size * std::sin(std::numbers::pi_v<float> * within);
}

float JumpArc(float t, int jumps) {
    if (jumps < 1) jumps = 1;
    if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
    const float scaled = t * static_cast<float>(jumps);
    const float within = scaled - std::floor(scaled);
    return 4.0f * within * (1.0f - within);
}

Vector3 ShortestEulerDelta(const Vector3& from, const Vector3& to) {
    Vector3 delta = to - from;
    for (int i = 0; i < 3; ++i) {
        // A half turn read back from a quaternion comes out a hair either side of 180 degrees:
        // keep the direction the angles themselves give instead of flipping the turn.
        constexpr float kHalfTurnSlack = 0.01f;
        float d = std::fmod(delta[i], 360.0f);
        if (d > 180.0f + kHalfTurnSlack) d -= 360.0f;
        if (d < -180.0f - kHalfTurnSlack) d += 360.0f;
        delta[i] = d;
    }
    return delta;
}

}  // namespace engine
