/*
 * Turns a countdown's seconds into label text: 2.5 gives "3" and 0.4 gives "0".
 */
#include "ui/TimerText.h"

#include <cmath>

#include <fmt/format.h>

namespace cubeshot {

std::string FormatTimerSeconds(float seconds) {
    // The test is negated because `seconds <= 0` is false for NaN, which would then reach lround.
    if (!(seconds > 0.0f)) return "0";  // negatives, -0 and NaN
    return fmt::format("{0}", static_cast<long long>(std::lround(seconds)));
}

}  // namespace cubeshot
