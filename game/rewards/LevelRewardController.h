#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "framework/ISingleComponent.h"
#include "game/flow/RewardedType.h"

namespace cubeshot {

/// Runs the result screen's advertisement and applies its reward.
///
/// A plain object, one per loaded level: `Level::Setup` makes it (`Create`), keeps it and
/// registers it (mode Force), so `lastReward` lasts across the restarts and continues of a level
/// and starts at `None` on the next. Ad answers hold only a weak handle: one that comes after
/// the level was replaced does nothing. Main thread only.
class LevelRewardController final : public ISingleComponent,
                                    public std::enable_shared_from_this<LevelRewardController> {
public:
    /// Told the reward the screen closes with: the taken reward, or `None` for no-thanks and for
    /// a clip refill whose ad failed (a continue without the ad would be a reward for nothing).
    using OnTakeReward = std::function<void(RewardedType closeRewardedType)>;

    static std::shared_ptr<LevelRewardController> Create() {
        return std::make_shared<LevelRewardController>();
    }

    /// The reward offered on the last result screen of this level.
    RewardedType LastReward() const { return lastReward; }

    /// Remembers `rewardedType` as the offer and raises RewardShownCallback with it.
    void InitRewardType(RewardedType rewardedType);
    /// Asks the AdController to have both kinds of ads ready.
    void PrecacheAd();
    /// `None`: an interstitial, then `onTakeRewardAction`. A multiplier: a rewarded ad (placement
    /// "session_end"), on success the balance grows by 3 or 5 times the level's earnings, and
    /// either way `onTakeRewardAction` with the multiplier. `FillTheClip`: a rewarded ad, on
    /// success a full clip and `onTakeRewardAction(FillTheClip)`, else `onTakeRewardAction(None)`.
    /// An ad request the AdController refuses (an ad is on screen) never answers: the press does
    /// nothing and the button stays live. Without an AdController the action follows at once, as
    /// for an ad that is not loaded.
    void TryTakeReward(RewardedType rewardedType, OnTakeReward onTakeRewardAction);

    RewardedType lastReward = RewardedType::None;

private:
    void TryShowReward(std::function<void()> onSuccessShowReward,
                       std::function<void(bool earned)> onShowedRewarded);
    void TryShowInterstitial(std::function<void()> onShowedInterstitial);
    void ApplyRewardMultiplier(std::int32_t multiplierCoefficient);
    void ApplyFillTheClip();
};

}  // namespace cubeshot
