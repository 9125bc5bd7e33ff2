/*
 * Turns the reward chosen on the result screen into an ad request, pays out what was earned and
 * reports how the screen should close. TryTakeReward picks the kind of ad and builds two
 * callbacks, one that applies the reward and one that closes; TryShowReward joins them into a
 * single answer to the ad. The offer stored by InitRewardType is what the activation event later
 * reports, so it has to be set before a reward is taken.
 */
#include "game/rewards/LevelRewardController.h"

#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSessionManager.h"
#include "persistence/PlayerDb.h"
#include "services/AdController.h"

namespace cubeshot {

void LevelRewardController::InitRewardType(RewardedType rewardedType) {
    // Stored before the event is raised, so listeners that ask for LastReward already get the new
    // offer.
    lastReward = rewardedType;
    GameEventSystem* bus = nullptr;
    if (MC::Instance().GetSingleComponent(this, bus, true)) bus->HandleRewardShown(rewardedType);
}

void LevelRewardController::PrecacheAd() {
    AdController* ads = nullptr;
    if (MC::Instance().GetSingleComponent(this, ads, true)) ads->PrecacheAd();
}

void LevelRewardController::TryTakeReward(RewardedType rewardedType, OnTakeReward onTakeRewardAction) {
    // Calling an empty std::function throws, so a missing action becomes one that does nothing.
    if (!onTakeRewardAction) onTakeRewardAction = [](RewardedType) {};
    std::weak_ptr<LevelRewardController> weak = weak_from_this();
    switch (rewardedType) {
        case RewardedType::None:
            TryShowInterstitial([action = std::move(onTakeRewardAction)] { action(RewardedType::None); });
            break;
        case RewardedType::RewardMultiplierX3:
        case RewardedType::RewardMultiplierX5: {
            const std::int32_t coefficient = rewardedType == RewardedType::RewardMultiplierX3 ? 3 : 5;
            TryShowReward(
                [weak, coefficient] {
                    if (auto self = weak.lock()) self->ApplyRewardMultiplier(coefficient);
                },
                [action = std::move(onTakeRewardAction), rewardedType](bool) { action(rewardedType); });
            break;
        }
        case RewardedType::FillTheClip:
            TryShowReward(
                [weak] {
                    if (auto self = weak.lock()) self->ApplyFillTheClip();
                },
                [action = std::move(onTakeRewardAction)](bool earned) {
                    action(earned ? RewardedType::FillTheClip : RewardedType::None);
                });
            break;
    }
}

void LevelRewardController::TryShowReward(std::function<void()> onSuccessShowReward,
                                          std::function<void(bool earned)> onShowedRewarded) {
    std::weak_ptr<LevelRewardController> weak = weak_from_this();
    // On success the order is reward, activation event, then close, so the balance or clip is
    // already updated when the screen reacts. If this controller is gone, none of the three
    // happens.
    auto answer = [weak, onSuccess = std::move(onSuccessShowReward),
                   onShowed = std::move(onShowedRewarded)](bool earned) {
        auto self = weak.lock();
        if (!self) return;
        if (earned) {
            onSuccess();
            GameEventSystem* bus = nullptr;
            if (MC::Instance().GetSingleComponent(self.get(), bus, true))
                bus->HandleRewardActivated(self->lastReward);
        }
        onShowed(earned);
    };
    AdController* ads = nullptr;
    if (!MC::Instance().GetSingleComponent(this, ads, true)) {
        // Counts as an ad that was not earned: a multiplier closes without paying, a refill closes
        // as None.
        answer(false);
        return;
    }
    ads->TryShowRewarded(RewardedViewed(weak, std::move(answer)), AdController::kSessionEndPlacement);
}

void LevelRewardController::TryShowInterstitial(std::function<void()> onShowedInterstitial) {
    AdController* ads = nullptr;
    if (!MC::Instance().GetSingleComponent(this, ads, true)) {
        onShowedInterstitial();
        return;
    }
    ads->TryShowInterstitial(InterstitialViewed(weak_from_this(), std::move(onShowedInterstitial)));
}

void LevelRewardController::ApplyRewardMultiplier(std::int32_t multiplierCoefficient) {
    PlayerDb* player = nullptr;
    if (!MC::Instance().GetSingleComponent(this, player, true)) return;
    // Adds to the balance rather than multiplying it: with 100 in the balance, 40 earned and a
    // coefficient of 3, the result is 100 + 120 = 220.
    player->moneyAmount.Value(player->moneyAmount.Value() +
                              multiplierCoefficient * player->currentLevelEarnings);
}

void LevelRewardController::ApplyFillTheClip() {
    WeaponSessionManager* session = nullptr;
    if (MC::Instance().GetSingleComponent(this, session, true)) session->ResetAmmo();
}

}  // namespace cubeshot
