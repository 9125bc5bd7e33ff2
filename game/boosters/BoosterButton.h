#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/OwnedEvent.h"
#include "framework/SerializedDictionary.h"
#include "game/boosters/BoosterType.h"

namespace cubeshot {

/// The offered booster's button on the overlay: its icon, the "+50" or "x2" caption, the active
/// seconds, an advertisement badge when the booster costs a rewarded ad, and a progress bar that
/// runs down while the booster is active. Reacts to one click only.
class BoosterButton final : public engine::ComponentOf<BoosterButton> {
public:
    /// Raised by the one click the button reacts to.
    OwnedEvent<BoosterButton> ButtonClickedCallback;

    // Configured (the template's view objects).
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> progressBarBackgroundImage;
    engine::Ref<engine::Image> progressBarImage;
    /// A filled image: 1 when offered and at activation, down to 0 as the time runs out.
    engine::Ref<engine::Image> progressBarFill;
    engine::Ref<engine::Image> iconImage;
    /// The caption label of each operation; only the booster's operation is shown.
    SerializedDictionary<MathOperationType, engine::Ref<engine::Label>> boostTextData;
    /// The operator written before the value ("+", "x").
    SerializedDictionary<MathOperationType, std::string> mathOperationTypeToStringData;
    engine::Ref<engine::SceneObject> timerObject;
    engine::Ref<engine::Label> timerText;
    /// The advertisement badge.
    engine::Ref<engine::SceneObject> videoImageObject;
    std::shared_ptr<engine::Texture2D> activeProgressBarBackgroundSprite;
    std::shared_ptr<engine::Texture2D> activeProgressBarSprite;
    /// Set by InitView.
    float boostTime = 0.0f;
    bool isRewarded = false;

    bool IsRewarded() const { return isRewarded; }

    /// Shows the offer and listens for the one click.
    void InitView(const std::shared_ptr<engine::Texture2D>& icon, MathOperationType mathOperationType,
                  int boostValue, float boostTimeSeconds, bool rewarded);
    /// The active look: active bar pictures, full bar, no badge.
    void InitActiveUsedView();
    /// The remaining seconds as a whole number (never below 0, so the last tick reads 0, not -0)
    /// and the bar at remaining / boostTime.
    void UpdateView(float remainingActivationTime);

    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }
    void Fields(engine::FieldVisitor& v) {
        v.Field("button", button);
        v.Field("progressBarBackgroundImage", progressBarBackgroundImage);
        v.Field("progressBarImage", progressBarImage);
        v.Field("progressBarFill", progressBarFill);
        v.Field("iconImage", iconImage);
        v.Field("boostTextData", boostTextData);
        v.Field("mathOperationTypeToStringData", mathOperationTypeToStringData);
        v.Field("timerObject", timerObject);
        v.Field("timerText", timerText);
        v.Field("videoImageObject", videoImageObject);
        v.Field("activeProgressBarBackgroundSprite", activeProgressBarBackgroundSprite);
        v.Field("activeProgressBarSprite", activeProgressBarSprite);
    }

    /// The text "0" gives a number of seconds: rounded to whole, half away from zero; values
    /// below 0 read 0.
    static std::string FormatSeconds(float seconds);

private:
    void HandleButtonClick();
    void InitTimer(float time);
    void ActualizeBoostTextData(MathOperationType mathOperationType, int boostValue);
    void SetFill(float amount);
};

}  // namespace cubeshot
