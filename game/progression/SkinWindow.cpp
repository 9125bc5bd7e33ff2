/*
 * Runs the skin offer window: it shows the picture, forwards button presses as the window's own
 * events and keeps the rays turning. Setup does all the wiring and can be repeated, because it
 * drops the earlier subscriptions and turn first. The window doesn't decide what a press means;
 * its owner listens to the two events and closes it.
 */
#include "game/progression/SkinWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"

namespace cubeshot {

void SkinWindow::Setup(const std::shared_ptr<engine::Texture2D>& skinIcon) {
    if (auto* image = icon.Get()) image->sprite = skinIcon;
    Unwire();
    // The handlers capture a Ref and look the window up on each click, so they hold no raw pointer
    // to it.
    engine::Ref<SkinWindow> self(this);
    if (auto* button = takeButton.Get())
        wiring_.take = button->onClick.Subscribe([self] {
            if (auto* window = self.Get()) window->TakeButtonClickedCallback.Raise();
        });
    if (auto* button = loseButton.Get())
        wiring_.lose = button->onClick.Subscribe([self] {
            if (auto* window = self.Get()) window->LoseButtonClickedCallback.Raise();
        });
    GlowAnimation();
}

void SkinWindow::GlowAnimation() {
    engine::Transform* rays = raysTransform.Get();
    if (rays == nullptr) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    wiring_.glow.Kill();
    // One round is two half turns, 7 + 7 = 14 seconds. It ends at 360 degrees, the same
    // orientation as 0, so rays that begin unrotated restart without a visible jump.
    wiring_.glow = tweens.NewSequence();
    wiring_.glow
        .Append(
            tweens.Rotate(*rays, {0.0f, 0.0f, 180.0f}, kRaysHalfTurnSeconds).SetEase(engine::Ease::Linear))
        .Append(
            tweens.Rotate(*rays, {0.0f, 0.0f, 360.0f}, kRaysHalfTurnSeconds).SetEase(engine::Ease::Linear));
    wiring_.glow.SetLoops(-1, engine::LoopType::Restart);
    wiring_.glow.SetLink(GetSceneObject());
}

void SkinWindow::Unwire() {
    if (auto* button = takeButton.Get(); button != nullptr && wiring_.take)
        button->onClick.Unsubscribe(wiring_.take);
    if (auto* button = loseButton.Get(); button != nullptr && wiring_.lose)
        button->onClick.Unsubscribe(wiring_.lose);
    // Cleared tokens make a repeated Unwire do nothing, as when OnDestroy follows an earlier call.
    wiring_.take = {};
    wiring_.lose = {};
}

void SkinWindow::OnDestroy() {
    Unwire();
    wiring_.glow.Kill();
}

}  // namespace cubeshot
