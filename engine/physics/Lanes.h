#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/physics/Bullet.h"

namespace engine {

/// Three components and a fourth kept at 0, in one SIMD register (GCC and Clang vector types: SSE
/// here, NEON on a phone). Sums over the first three lanes in btVector3's order keep Bullet's
/// arithmetic.
using Lanes = float __attribute__((vector_size(16)));
/// What comparing two Lanes gives: all bits set in a lane where it holds, none where not.
using Mask = std::int32_t __attribute__((vector_size(16)));

inline Lanes ToLanes(const btVector3& v) {
    static_assert(sizeof(btVector3) == sizeof(Lanes));
    constexpr Mask kFirstThree = {-1, -1, -1, 0};
    Lanes lanes;
    std::memcpy(&lanes, &v, sizeof lanes);
    return std::bit_cast<Lanes>(std::bit_cast<Mask>(lanes) & kFirstThree);
}

inline Lanes Splat(float v) {
    return Lanes{v, v, v, v};
}

/// std::abs of each lane: its sign bit cleared.
inline Lanes Abs(const Lanes& v) {
    constexpr Mask kMagnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    return std::bit_cast<Lanes>(std::bit_cast<Mask>(v) & kMagnitude);
}

inline btVector3 ToVector(const Lanes& v) {
    return btVector3(v[0], v[1], v[2]);
}

}  // namespace engine
