#pragma once

#include "engine/core/Ref.h"
#include "game/boosters/BoosterBaseConfig.h"
#include "ui/MultiplierCurrencyArea.h"

namespace cubeshot {

/// Every hole pays `boostValue` times its current price while active; ready at once.
class BoosterMoneyMultiplierConfig final : public BoosterBaseConfig {
public:
    /// The wallet display with its "xN" label shown while active.
    engine::Ref<MultiplierCurrencyArea> multiplierCurrencyAreaTemplate;
    float targetScale = 1.25f;
    float animationTime = 0.3f;

    void Activate(engine::World& world) override;
    void Deactivate(engine::World& world) override;

    void Fields(engine::FieldVisitor& v) {
        BaseFields(v);
        v.Field("multiplierCurrencyAreaTemplate", multiplierCurrencyAreaTemplate);
        v.Field("targetScale", targetScale);
        v.Field("animationTime", animationTime);
    }
};

}  // namespace cubeshot
