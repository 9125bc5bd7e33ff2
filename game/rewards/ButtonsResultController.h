#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/OwnedEvent.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/LevelLoadingState.h"
#include "game/flow/RewardedType.h"
#include "game/rewards/ButtonsResultConfig.h"
#include "game/rewards/DefaultButton.h"
#include "game/rewards/RewardDraws.h"
#include "game/rewards/RewardedButton.h"
#include "ui/ScreenHooks.h"

namespace cubeshot {

class LevelRewardController;

/// A result screen's reward row: draws the one reward to offer from the screen's lists, shows
/// it on the reward button, and on either press has the level's LevelRewardController run the
/// ad; then raises `ButtonClickedWithRewardCallback` with the reward the screen closes with.
///
/// Lives with its result screen; the offer is drawn once, in `Setup`. Faulty offer data gives an
/// error line and a `None` offer (see reward_draws), never a dead screen. Main thread only.
class ButtonsResultController : public engine::ComponentOf<ButtonsResultController>,
                                public IResultButtonsController {
public:
    OwnedEvent<ButtonsResultController, RewardedType> ButtonClickedWithRewardCallback;

    /// Called by the result screen right after it was created, with its offer lists.
    void Setup(const RewardedTypesData& availableRewardedTypesData) override;

    /// ButtonClickedWithRewardCallback for a result screen that holds the row through an
    /// interface: keep the token to unsubscribe.
    engine::EventToken SubscribeButtonClickedWithReward(std::function<void(RewardedType)> callback) override {
        return ButtonClickedWithRewardCallback.Subscribe(std::move(callback));
    }
    void UnsubscribeButtonClickedWithReward(engine::EventToken token) override {
        ButtonClickedWithRewardCallback.Unsubscribe(token);
    }

    /// The reward drawn for this screen.
    RewardedType OfferedReward() const { return offered_; }

    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("config", config);
        v.Field("rewardedButton", rewardedButton);
        v.Field("noThanksButton", noThanksButton);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    std::shared_ptr<ButtonsResultConfig> config;
    engine::Ref<RewardedButton> rewardedButton;
    engine::Ref<DefaultButton> noThanksButton;
    engine::Ref<GameEventSystem> eventSystem;
    std::weak_ptr<LevelRewardController> levelRewardController;

private:
    void ButtonsSetup(const RewardedTypesData& data);
    void TryGetRewardByType(RewardedType targetRewardedType);
    void ButtonsAppearance();
    RewardedRank HandleGetRewardedRank(const RewardedTypesData& data);
    bool CanGetSpecialReward();
    void CheckNewLevelLoaded(LevelLoadingState state);
    void OnRewardedClicked() { TryGetRewardByType(offered_); }
    void OnNoThanksClicked() { TryGetRewardByType(RewardedType::None); }
    void ListenToButtons(bool listen);
    void ListenToLoading(bool listen);
    RewardedType LastReward() const;

    RewardedType offered_ = RewardedType::None;
    bool listensToButtons_ = false;
    bool listensToLoading_ = false;
    engine::Sequence appearance_;
};

}  // namespace cubeshot
