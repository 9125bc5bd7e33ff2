#pragma once

#include <cstdint>
#include <string>

namespace cubeshot {

/// The reward a result screen offers behind a rewarded advertisement (stored by number).
/// Shared by the event bus, the level's reward controller and the result screens.
enum class RewardedType : std::int32_t {
    None = 0,
    RewardMultiplierX3 = 1,
    RewardMultiplierX5 = 2,
    FillTheClip = 3
};

/// "None", "RewardMultiplierX3", ... (log lines, analytics values); the number for a value
/// outside the list.
std::string RewardedTypeName(RewardedType rewardedType);

}  // namespace cubeshot
