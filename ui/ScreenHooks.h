#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "framework/SerializedDictionary.h"
#include "game/flow/RewardedRank.h"
#include "game/flow/RewardedType.h"

namespace cubeshot {

/// The offer lists of a result screen, per rank.
using AvailableRewardedTypes = SerializedDictionary<RewardedRank, std::vector<RewardedType>>;

/// What the main menu needs of the upgrade shop that its template carries (a component in the
/// menu's subtree implements it): `Setup` builds the shop afresh, each time the menu opens.
class IUpgradeViewController {
public:
    virtual ~IUpgradeViewController() = default;
    virtual void Setup() = 0;
};

/// What a result screen needs of the reward buttons that its template carries (a component in
/// the screen's subtree implements it). `Setup` draws and shows the offer from the screen's
/// lists; the controller then reports the reward the screen closes with, once the player chose
/// and any advertisement is over.
class IResultButtonsController {
public:
    virtual ~IResultButtonsController() = default;
    virtual void Setup(const AvailableRewardedTypes& availableRewardedTypesData) = 0;
    /// ButtonClickedWithRewardCallback: keep the token to unsubscribe.
    virtual engine::EventToken SubscribeButtonClickedWithReward(
        std::function<void(RewardedType)> callback) = 0;
    virtual void UnsubscribeButtonClickedWithReward(engine::EventToken token) = 0;
};

}  // namespace cubeshot
