/*
 * Draws the one reward a result screen offers, shows it on the reward button and turns a press on
 * either button into an ad request and then a closing event. Setup comes first: it looks up the
 * level's reward controller and the event bus, then draws the offer and subscribes to the buttons.
 * During level preparation both buttons stay hidden until the bus reports the level loaded, which
 * starts the timed reveal. Presses go through TryGetRewardByType, whose callback raises the event
 * the screen closes on.
 */
#include "game/rewards/ButtonsResultController.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "framework/MC.h"
#include "game/rewards/LevelRewardController.h"
#include "persistence/LevelsDb.h"

namespace cubeshot {

namespace {

// A null button is accepted, so a screen with either button left unconfigured still works.
void SetButtonShown(const engine::Component* button, bool shown) {
    if (button != nullptr) button->GetSceneObject().SetActive(shown);
}

}  // namespace

void ButtonsResultController::Setup(const RewardedTypesData& availableRewardedTypesData) {
    std::shared_ptr<LevelRewardController> rewards;
    MC::Instance().GetSingleComponent(this, rewards, true);
    levelRewardController = rewards;
    MC::Instance().GetSingleComponent(this, eventSystem, true);

    // Hides the buttons only while the level is in Prepare; in any other state they stay as they
    // are and no reveal is scheduled. The bus has to be looked up before this point, because
    // ListenToLoading subscribes through the same reference.
    if (const GameEventSystem* bus = eventSystem.Get();
        bus != nullptr && bus->CurrentLevelLoadingState() == LevelLoadingState::Prepare) {
        SetButtonShown(rewardedButton.Get(), false);
        SetButtonShown(noThanksButton.Get(), false);
        ListenToLoading(true);
    }
    if (rewards) rewards->PrecacheAd();
    ButtonsSetup(availableRewardedTypesData);
}

void ButtonsResultController::ButtonsSetup(const RewardedTypesData& data) {
    const RewardedRank rank = HandleGetRewardedRank(data);
    // Stands in when no config is set: without chance rows a list of several rewards yields its
    // first entry.
    const std::vector<RewardIndexChance> noRows;
    const auto& rows = config ? config->RewardIndexChances() : noRows;
    engine::Random& random = GetWorld().GetRandom();
    // LastReward must be read here, before InitRewardType below overwrites it with the new offer;
    // otherwise the draw would compare the offer with itself instead of with the previous
    // screen's.
    offered_ = reward_draws::HandleGetRewardedTypeByAvailable(data, rank, rows, LastReward(),
                                                              [&random] { return random.Value(); });
    if (auto* button = rewardedButton.Get()) button->Setup(offered_);
    ListenToButtons(true);
    if (auto rewards = levelRewardController.lock()) rewards->InitRewardType(offered_);
}

RewardedType ButtonsResultController::LastReward() const {
    const auto rewards = levelRewardController.lock();
    return rewards ? rewards->LastReward() : RewardedType::None;
}

RewardedRank ButtonsResultController::HandleGetRewardedRank(const RewardedTypesData& data) {
    return reward_draws::HandleGetRewardedRank(data, [this] { return CanGetSpecialReward(); });
}

bool ButtonsResultController::CanGetSpecialReward() {
    LevelsDb* levels = nullptr;
    // Without the levels data no special reward can be earned, so the rank falls back to Simple.
    if (!MC::Instance().GetSingleComponent(this, levels, true)) return false;
    const std::vector<SpecialRewardChanceByPercent> noRows;
    engine::Random& random = GetWorld().GetRandom();
    return reward_draws::CanGetSpecialReward(*levels,
                                             config ? config->SpecialRewardChanceByPercents() : noRows,
                                             [&random] { return random.Value(); });
}

void ButtonsResultController::TryGetRewardByType(RewardedType targetRewardedType) {
    auto rewards = levelRewardController.lock();
    // The ad's answer may come after this screen is gone, so the callback holds a Ref and raises
    // nothing once the component no longer exists.
    engine::Ref<ButtonsResultController> self(this);
    auto close = [self](RewardedType closeRewardedType) {
        if (auto* alive = self.Get()) alive->ButtonClickedWithRewardCallback.Raise(closeRewardedType);
    };
    if (!rewards) {
        // No level to take a reward from (its controller is gone): close without an ad.
        close(RewardedType::None);
        return;
    }
    rewards->TryTakeReward(targetRewardedType, std::move(close));
}

void ButtonsResultController::CheckNewLevelLoaded(LevelLoadingState state) {
    if (state != LevelLoadingState::Loaded) return;
    // Unsubscribes before the reveal, so a later Loaded state cannot start it again.
    ListenToLoading(false);
    ButtonsAppearance();
}

void ButtonsResultController::ButtonsAppearance() {
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    engine::Ref<ButtonsResultController> self(this);
    // Stops an earlier reveal first, so two sequences never run on the same buttons. With a delay
    // of 1, the reward button appears at once and the no-thanks button one second later.
    appearance_.Kill();
    appearance_ = tweens.NewSequence();
    appearance_
        .AppendCallback([self] {
            if (auto* alive = self.Get()) SetButtonShown(alive->rewardedButton.Get(), true);
        })
        .AppendInterval(config ? config->NoThanksAppearanceDelay() : 1.0f)
        .AppendCallback([self] {
            if (auto* alive = self.Get()) SetButtonShown(alive->noThanksButton.Get(), true);
        });
    appearance_.SetLink(GetSceneObject());
}

void ButtonsResultController::ListenToButtons(bool listen) {
    // The flag makes repeated calls harmless: a second true does not subscribe twice, and a false
    // without an earlier true does nothing.
    if (listen == listensToButtons_) return;
    listensToButtons_ = listen;
    if (auto* button = rewardedButton.Get()) {
        if (listen)
            button->ButtonClickedCallback.Subscribe(this, &ButtonsResultController::OnRewardedClicked);
        else
            button->ButtonClickedCallback.Unsubscribe(this, &ButtonsResultController::OnRewardedClicked);
    }
    if (auto* button = noThanksButton.Get()) {
        if (listen)
            button->ButtonClickedCallback.Subscribe(this, &ButtonsResultController::OnNoThanksClicked);
        else
            button->ButtonClickedCallback.Unsubscribe(this, &ButtonsResultController::OnNoThanksClicked);
    }
}

void ButtonsResultController::ListenToLoading(bool listen) {
    if (listen == listensToLoading_) return;
    GameEventSystem* bus = eventSystem.Get();
    // The flag changes only once a bus is found, so it never claims a subscription that was not
    // made.
    if (bus == nullptr) return;
    listensToLoading_ = listen;
    if (listen)
        bus->ChangedLevelLoadingStateCallback.Subscribe(this, &ButtonsResultController::CheckNewLevelLoaded);
    else
        bus->ChangedLevelLoadingStateCallback.Unsubscribe(this,
                                                          &ButtonsResultController::CheckNewLevelLoaded);
}

// Works at whatever stage the screen closes, as both Listen calls return at once when nothing is
// subscribed.
void ButtonsResultController::OnDestroy() {
    ListenToButtons(false);
    ListenToLoading(false);
    appearance_.Kill();
}

}  // namespace cubeshot
