#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/SerializedDictionary.h"
#include "game/flow/ClickType.h"
#include "game/flow/RewardedType.h"
#include "ui/BaseScreen.h"
#include "ui/CurrencyArea.h"
#include "ui/ScreenHooks.h"

namespace cubeshot {

/// A level's result: wallet, the level's earnings ("+N"), the reward buttons and a rotating
/// glow. The screen closes with the ClickType mapped to the reward the buttons report; it stays
/// until the state change that this causes replaces it.
class ResultScreen : public engine::ComponentOf<ResultScreen, BaseScreen> {
public:
    static constexpr float kGlowHalfTurnSeconds = 10.0f;

    /// Binds the counters, sets the reward buttons up (the first IResultButtonsController in
    /// the screen's subtree when none was given) and starts the glow.
    virtual void Setup();

    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("raysTransform", raysTransform);
        v.Field("wallet", wallet);
        v.Field("levelResult", levelResult);
        v.Field("availableRewardedTypesData", availableRewardedTypesData);
        v.Field("screenCloseClickEventTypeByRewardType", screenCloseClickEventTypeByRewardType);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<engine::Transform> raysTransform;
    engine::Ref<CurrencyArea> wallet;
    engine::Ref<CurrencyArea> levelResult;
    engine::Ref<IResultButtonsController> buttonsResultController;
    AvailableRewardedTypes availableRewardedTypesData;
    SerializedDictionary<RewardedType, ClickType> screenCloseClickEventTypeByRewardType;

    const engine::Sequence& GlowSequence() const { return glowSequence_; }

private:
    void ResultScreenClose(RewardedType receivedRewardedType);
    void GlowAnimation();

    engine::Sequence glowSequence_;
    engine::EventToken closeToken_;
};

}  // namespace cubeshot
