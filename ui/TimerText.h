#pragma once

#include <string>

namespace cubeshot {

/// Seconds as a whole number for a countdown label (rounded half away from zero). Never below
/// 0: a timer's last frame overshoots by up to one frame and would read "-0".
std::string FormatTimerSeconds(float seconds);

}  // namespace cubeshot
