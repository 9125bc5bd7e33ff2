#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/boosters/BoosterBaseConfig.h"
#include "ui/ClipView.h"
#include "ui/CurrencyArea.h"

namespace cubeshot {

class PlayerDb;

/// Extra rounds, offered once the clip has run down to `targetAmmoPercent` of its full size.
///
/// `Setup` takes the full clip size (`PlayerDb.defaultAmmo`) and watches `PlayerDb.currentAmmo`:
/// the first count n with n / full <= targetAmmoPercent stops the watch and makes the booster
/// ready (50 rounds at 0.4: ready at 20, not at 21). With no clip size (0: no weapon was set up)
/// it never becomes ready, and says so once. Activation adds `boostValue` rounds and plays the
/// game screen's top-up animation.
class BoosterAddAmmoConfig final : public BoosterBaseConfig {
public:
    float targetAmmoPercent = 0.4f;
    /// The clip display the top-up animation scales.
    engine::Ref<ClipView> boostClipViewTemplate;
    /// The "+N" display of the top-up animation.
    engine::Ref<CurrencyArea> boostClipAmountTemplate;
    float targetScale = 1.25f;
    float animationTime = 0.75f;
    /// The full clip size taken at set-up.
    float defaultAmmoAmount = 0.0f;

    float TargetAmmoPercent() const { return targetAmmoPercent; }
    /// True while the ammunition is watched.
    bool IsWatchingAmmo() const { return !watchedPlayer_.expired(); }

    void Setup() override;
    void Activate(engine::World& world) override;
    void Deactivate(engine::World& world) override;
    void StopWatching() override;

    void Fields(engine::FieldVisitor& v) {
        BaseFields(v);
        v.Field("targetAmmoPercent", targetAmmoPercent);
        v.Field("boostClipViewTemplate", boostClipViewTemplate);
        v.Field("boostClipAmountTemplate", boostClipAmountTemplate);
        v.Field("targetScale", targetScale);
        v.Field("animationTime", animationTime);
    }

private:
    void HandleAmmoChanged(std::int32_t ammo);

    /// The record whose count is watched; empty when none is.
    std::weak_ptr<PlayerDb> watchedPlayer_;
};

}  // namespace cubeshot
