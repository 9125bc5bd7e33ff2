#pragma once

namespace cubeshot {

/// The one clamping rule of the game: below the lower bound gives the lower bound, otherwise
/// above the upper bound gives the upper bound. Unlike std::clamp it is defined for bounds in
/// either order.
template <class T>
constexpr T ClampValue(T value, T min, T max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace cubeshot
