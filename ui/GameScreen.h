#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "ui/BaseScreen.h"
#include "ui/ClipView.h"
#include "ui/CurrencyArea.h"
#include "ui/MultiplierCurrencyArea.h"

namespace cubeshot {

class AdController;
class GameEventSystem;

/// The screen during play: wallet, clip, the restart button, and the displays the boosters put
/// on it (a topped-up clip, an unlimited clip, a multiplied wallet).
///
/// Restart: from `safeLevelScreenOpenedTime` seconds of the screen's life on (counted in steps of
/// 5 s: 0, 5, 10...), an interstitial comes first and the restart follows in its callback;
/// before, the restart is sent at once. Each display replaces one of its kind still on screen.
class GameScreen final : public engine::ComponentOf<GameScreen, BaseScreen> {
public:
    static constexpr float kOpenedTimeStep = 5.0f;

    /// The one live game screen of the world, or null: a screen being replaced in this frame
    /// (the dying one of a switch) is skipped. How the boosters find the screen.
    static GameScreen* FindLive(const engine::World& world);

    void Setup();

    /// The clip topped up: a copy of `clipViewTemplate` over the clip and a copy of
    /// `amountTemplate` beside it grow to `targetScale` in `animationTime` seconds, shrink in half
    /// that time, and go; the clip shows again.
    void BoostClip(const ClipView* clipViewTemplate, const CurrencyArea* amountTemplate, float targetScale,
                   float animationTime);
    /// The clip display replaced by a copy of `clipViewTemplate` until cancelled.
    void BoostInfinityClip(const ClipView* clipViewTemplate);
    void CancelBoostInfinityClip();
    /// The wallet replaced by a copy of `currencyAreaTemplate` showing the balance and
    /// "x{multiplierCoefficient}", with a short pulse, until cancelled.
    void BoostMoney(const MultiplierCurrencyArea* currencyAreaTemplate, int multiplierCoefficient,
                    float targetScale, float animationTime);
    void CancelBoostMoney();

    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("wallet", wallet);
        v.Field("clipView", clipView);
        v.Field("restartButton", restartButton);
        v.Field("safeLevelScreenOpenedTime", safeLevelScreenOpenedTime);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<CurrencyArea> wallet;
    engine::Ref<ClipView> clipView;
    engine::Ref<engine::Button> restartButton;
    float safeLevelScreenOpenedTime = 7.0f;
    /// Seconds the screen has been open, in steps of kOpenedTimeStep.
    float levelScreenOpenedTime = 0.0f;
    /// The booster's clip display while shown.
    engine::Ref<ClipView> boostClipView;
    /// The booster's wallet display while shown.
    engine::Ref<MultiplierCurrencyArea> multiplierCurrencyArea;
    engine::Ref<GameEventSystem> eventSystem;
    engine::Ref<AdController> adController;

    /// The amount shown beside a topped-up clip while it animates.
    const engine::Ref<CurrencyArea>& BoostClipAmount() const { return boostClipAmount_; }

private:
    void RestartButtonClicked();
    void ChangeGameStateToRestart();
    static engine::Routine LevelScreenCountingTimeRoutine(engine::Ref<GameScreen> self);
    /// Ends a clip display of any kind: its animation, its copies; the clip shows again.
    void ClearBoostClip();
    void ClearBoostMoney();

    engine::Ref<CurrencyArea> boostClipAmount_;
    engine::Sequence boostClipSequence_;
    engine::Sequence boostMoneySequence_;
    engine::EventToken restartToken_;
};

}  // namespace cubeshot
