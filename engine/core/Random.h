#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one seedable random generator of a world.
/// Integer ranges exclude the upper bound; float ranges include both bounds.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    /// An integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    float Value();
    /// A point inside the unit sphere.
    void InsideUnitSphere(float& x, float& y, float& z);
    /// A point inside the unit circle (uniform over its area).
    void InsideUnitCircle(float& x, float& y);

    std::mt19937& Engine() { return engine_; }

private:
    std::mt19937 engine_;
};

}  // namespace engine
