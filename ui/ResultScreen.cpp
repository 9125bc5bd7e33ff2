/*
 * Runs a level's result screen from its binding to the click event that leaves it. Setup hands the
 * offer lists to the reward buttons and subscribes to their report; ResultScreenClose looks the
 * reported reward up in the configured map and passes the click type found there to the bus. The
 * glow runs beside this and shares no state with it.
 */
#include "ui/ResultScreen.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/PlayerDb.h"

namespace cubeshot {

void ResultScreen::Setup() {
    PlayerDb* playerDb = nullptr;
    MC::Instance().GetSingleComponent(this, playerDb, true);
    if (playerDb != nullptr) {
        if (auto* area = wallet.Get()) area->Init(playerDb->moneyAmount);
        if (auto* area = levelResult.Get()) area->Init(playerDb->currentLevelEarnings, "+");
    }
    if (!buttonsResultController.IsAlive())
        buttonsResultController = GetSceneObject().GetComponentInChildren<IResultButtonsController>(true);
    if (auto* buttons = buttonsResultController.Get()) {
        buttons->Setup(availableRewardedTypesData);
        // Setup may run again on the same screen: the buttons are then set up afresh, but the
        // token keeps a second callback from being added, which would send the close click twice.
        if (!closeToken_) {
            engine::Ref<ResultScreen> self(this);
            closeToken_ = buttons->SubscribeButtonClickedWithReward([self](RewardedType type) {
                if (auto* screen = self.Get()) screen->ResultScreenClose(type);
            });
        }
    } else {
        engine::Log::Warning("Result screen without reward buttons: only the keys leave it", this);
    }
    GlowAnimation();
}

void ResultScreen::GlowAnimation() {
    // Ends the earlier sequence first, so a repeated Setup does not leave two endless sequences
    // turning the same rays.
    glowSequence_.Kill(false);
    engine::Transform* rays = raysTransform.Get();
    if (rays == nullptr) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    glowSequence_ = tweens.NewSequence();
    // For rays that start at angle 0, the two linear steps to 180 and 360 degrees take 10 s each,
    // a steady full turn in 20 s. 360 looks the same as 0, so the restart of the loop shows no
    // jump.
    glowSequence_.Append(tweens.LocalRotate(*rays, engine::Vector3{0.0f, 0.0f, 180.0f}, kGlowHalfTurnSeconds)
                             .SetEase(engine::Ease::Linear));
    glowSequence_.Append(tweens.LocalRotate(*rays, engine::Vector3{0.0f, 0.0f, 360.0f}, kGlowHalfTurnSeconds)
                             .SetEase(engine::Ease::Linear));
    glowSequence_.SetLoops(-1, engine::LoopType::Restart);
    glowSequence_.SetLink(GetSceneObject());
}

void ResultScreen::ResultScreenClose(RewardedType receivedRewardedType) {
    const auto mapping = screenCloseClickEventTypeByRewardType.find(receivedRewardedType);
    // Without an entry for the reward no click is sent and the screen stays open, so the map needs
    // one for each reward the buttons can report.
    if (mapping == screenCloseClickEventTypeByRewardType.end()) {
        engine::Log::Error(fmt::format("No close click type for reward {0} on the result screen",
                                       static_cast<int>(receivedRewardedType)),
                           this);
        return;
    }
    GameEventSystem* bus = nullptr;
    if (MC::Instance().GetSingleComponent(this, bus, true)) bus->HandleClickType(mapping->second);
}

void ResultScreen::OnDestroy() {
    if (closeToken_) {
        // The buttons may be gone before the screen, hence the check; the token is cleared either
        // way.
        if (auto* buttons = buttonsResultController.Get())
            buttons->UnsubscribeButtonClickedWithReward(closeToken_);
        closeToken_ = {};
    }
    glowSequence_.Kill(false);
}

}  // namespace cubeshot
