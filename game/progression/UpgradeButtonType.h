#pragma once

#include <cstdint>

namespace cubeshot {

/// The state of a shop button: bought for money, for a rewarded advertisement, or at its top.
enum class UpgradeButtonType : std::int32_t {
    Purchase = 0,
    Rewarded = 1,
    Max = 2,
};

}  // namespace cubeshot
