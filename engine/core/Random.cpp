/*
 * Derives whole numbers, fractions and points from the draws of one generator, `engine_`. Every
 * method advances it, so the order of calls affects the results.
 */
#include "engine/core/Random.h"

#include <limits>

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the minimum without using a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Rejection sampling keeps the result uniform and the same on every standard library.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // The largest multiple of `span` within 2^32. For a span of 10 it is 4294967290, and higher
    // draws are repeated.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(engine_()) /
                              static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    const float value = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding may step just past a bound.
    const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return value < lo ? lo : (value > hi ? hi : value);
}

// Points outside the sphere are redrawn, not scaled back, which would crowd the cube's corner
// directions. The number of draws therefore varies.
void Random::InsideUnitSphere(float& x, float& y, float& z) {
    do {
        x = Range(-1.0f, 1.0f);
        y = Range(-1.0f, 1.0f);
        z = Range(-1.0f, 1.0f);
    } while (x * x + y * y + z * z > 1.0f);
}

void Random::InsideUnitCircle(float& x, float& y) {
    do {
        x = Range(-1.0f, 1.0f);
        y = Range(-1.0f, 1.0f);
    } while (x * x + y * y > 1.0f);
}

}  // namespace engine
