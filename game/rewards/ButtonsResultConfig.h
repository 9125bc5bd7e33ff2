#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"

namespace cubeshot {

/// A chance of offering a special reward once the level's progress reaches `percent`.
struct SpecialRewardChanceByPercent {
    /// Threshold on LevelsDb.currentLevelDestructionProgress, 0 to 1 (1: the target reached).
    float percent = 0.0f;
    /// 0 to 1.
    float chance = 0.0f;

    void Fields(engine::FieldVisitor& v) {
        v.Field("percent", percent);
        v.Field("chance", chance);
    }
};

/// A chance of offering the reward at `index` of a rank's list. The row's position in the
/// chance list is compared with the previous offer, its `index` is what it yields: authored
/// rows keep the two equal.
struct RewardIndexChance {
    std::int32_t index = 0;
    /// 0 to 1.
    float chance = 0.0f;

    void Fields(engine::FieldVisitor& v) {
        v.Field("index", index);
        v.Field("chance", chance);
    }
};

/// How a result screen draws its one reward offer, and when its no-thanks button appears.
/// A configuration asset, read-only at run time.
class ButtonsResultConfig : public engine::Asset {
public:
    const std::vector<SpecialRewardChanceByPercent>& SpecialRewardChanceByPercents() const {
        return specialRewardChanceByPercents;
    }
    /// Not longer than the offer lists it is used with.
    const std::vector<RewardIndexChance>& RewardIndexChances() const { return rewardIndexChances; }
    /// Seconds between the reward button and the no-thanks button in the delayed reveal.
    float NoThanksAppearanceDelay() const { return noThanksAppearanceDelay; }

    void Fields(engine::FieldVisitor& v) {
        v.Field("specialRewardChanceByPercents", specialRewardChanceByPercents);
        v.Field("rewardIndexChances", rewardIndexChances);
        v.Field("noThanksAppearanceDelay", noThanksAppearanceDelay);
    }

    std::vector<SpecialRewardChanceByPercent> specialRewardChanceByPercents;
    std::vector<RewardIndexChance> rewardIndexChances;
    float noThanksAppearanceDelay = 1.0f;
};

}  // namespace cubeshot
