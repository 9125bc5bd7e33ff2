/*
 * Turns a reward type into text, with the stored number as the fallback.
 */
#include "game/flow/RewardedType.h"

namespace cubeshot {

std::string RewardedTypeName(RewardedType rewardedType) {
    switch (rewardedType) {
        case RewardedType::None:
            return "None";
        case RewardedType::RewardMultiplierX3:
            return "RewardMultiplierX3";
        case RewardedType::RewardMultiplierX5:
            return "RewardMultiplierX5";
        case RewardedType::FillTheClip:
            return "FillTheClip";
    }
    // Reached only by a value that matches no case: a stored 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(rewardedType));
}

}  // namespace cubeshot
