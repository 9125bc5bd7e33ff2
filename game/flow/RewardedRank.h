#pragma once

#include <cstdint>

namespace cubeshot {

/// Which of a result screen's offer lists a reward is drawn from (stored by number).
/// Shared by the result screens and the result buttons.
enum class RewardedRank : std::int32_t { Simple = 0, Special = 1 };

}  // namespace cubeshot
