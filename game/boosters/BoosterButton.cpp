/*
 * Shows an offered booster, passes on a single click and then displays the time running out.
 * InitView fills the widgets and arms the click, InitActiveUsedView switches to the active look,
 * and UpdateView refreshes the seconds and the bar from the `boostTime` that InitView stored.
 * Widgets that are not set are skipped.
 */
#include "game/boosters/BoosterButton.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"

namespace cubeshot {

std::string BoosterButton::FormatSeconds(float seconds) {
    return std::to_string(std::lround(std::max(0.0f, seconds)));
}

void BoosterButton::InitView(const std::shared_ptr<engine::Texture2D>& icon,
                             MathOperationType mathOperationType, int boostValue, float boostTimeSeconds,
                             bool rewarded) {
    SetFill(1.0f);
    if (auto* image = iconImage.Get()) image->sprite = icon;
    isRewarded = rewarded;
    boostTime = boostTimeSeconds;
    if (auto* badge = videoImageObject.Get()) badge->SetActive(isRewarded);
    InitTimer(boostTime);
    ActualizeBoostTextData(mathOperationType, boostValue);
    if (auto* widget = button.Get()) {
        // Unsubscribing first keeps a single subscription when InitView runs again on the same
        // button.
        widget->onClick.Unsubscribe(this, &BoosterButton::HandleButtonClick);
        widget->onClick.Subscribe(this, &BoosterButton::HandleButtonClick);
    }
}

void BoosterButton::InitTimer(float time) {
    if (time > 0.0f) {
        if (auto* text = timerText.Get()) text->SetText(FormatSeconds(time));
    } else if (auto* timer = timerObject.Get()) {
        // A booster without a duration has no countdown to show, so the timer object is hidden.
        timer->SetActive(false);
    }
}

void BoosterButton::ActualizeBoostTextData(MathOperationType mathOperationType, int boostValue) {
    for (const auto& [operation, labelRef] : boostTextData) {
        engine::Label* label = labelRef.Get();
        if (label == nullptr) continue;
        const bool shown = operation == mathOperationType;
        if (shown) {
            const auto symbol = mathOperationTypeToStringData.find(operation);
            // An operation without a configured symbol shows the bare number: 50 instead of "+50".
            const std::string prefix = symbol == mathOperationTypeToStringData.end() ? "" : symbol->second;
            label->SetText(fmt::format("{0}{1}", prefix, boostValue));
        }
        label->GetSceneObject().SetActive(shown);
    }
}

void BoosterButton::HandleButtonClick() {
    // Disarmed before the event is raised, so a second click does nothing until InitView arms the
    // button again.
    if (auto* widget = button.Get()) widget->onClick.Unsubscribe(this, &BoosterButton::HandleButtonClick);
    ButtonClickedCallback.Raise();
}

void BoosterButton::InitActiveUsedView() {
    if (auto* background = progressBarBackgroundImage.Get())
        background->sprite = activeProgressBarBackgroundSprite;
    if (auto* bar = progressBarImage.Get()) bar->sprite = activeProgressBarSprite;
    SetFill(1.0f);
    if (auto* badge = videoImageObject.Get()) badge->SetActive(false);
}

void BoosterButton::UpdateView(float remainingActivationTime) {
    if (auto* text = timerText.Get()) text->SetText(FormatSeconds(remainingActivationTime));
    // With a boost time of 10, 4 seconds left fill 0.4 of the bar; a boost time of 0 gives an
    // empty bar instead of a division by 0.
    SetFill(boostTime > 0.0f ? remainingActivationTime / boostTime : 0.0f);
}

void BoosterButton::SetFill(float amount) {
    // The timer's last tick is below 0, which the clamp turns into an empty bar.
    if (auto* fill = progressBarFill.Get()) fill->fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void BoosterButton::OnDestroy() {
    if (auto* widget = button.Get()) widget->onClick.Unsubscribe(this, &BoosterButton::HandleButtonClick);
}

}  // namespace cubeshot
