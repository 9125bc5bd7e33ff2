#pragma once

#include <cstdint>
#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "game/boosters/BoosterBaseConfig.h"
#include "game/boosters/BoosterButton.h"
#include "game/progression/UpgradeController.h"
#include "game/progression/UpgradeViewController.h"
#include "game/progression/WeaponUiConfigSetter.h"
#include "persistence/LocalDb.h"

namespace cubeshot {

/// A developer scene's stand-in for the main menu around the shop: on its first frame it loads
/// the records, gives the player `money` and a completed tutorial, sets the owned weapon's
/// upgrade controller and the shop entries up, opens the shop and shows the booster button with
/// `booster`, so that the shop and the button can be looked at (and clicked) in the window or in
/// a screenshot. Not part of the game's scenes.
class ShopShowcase final : public engine::ComponentOf<ShopShowcase> {
public:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    void Fields(engine::FieldVisitor& v) {
        v.Field("localDb", localDb);
        v.Field("shopEntries", shopEntries);
        v.Field("shop", shop);
        v.Field("wallet", wallet);
        v.Field("money", money);
        v.Field("boosterButtonTemplate", boosterButtonTemplate);
        v.Field("boosterParent", boosterParent);
        v.Field("booster", booster);
        v.Field("boosterRewarded", boosterRewarded);
    }

    engine::Ref<LocalDb> localDb;
    engine::Ref<WeaponUiConfigSetter> shopEntries;
    engine::Ref<UpgradeViewController> shop;
    /// Shows the balance once, in the money format.
    engine::Ref<engine::Label> wallet;
    std::int32_t money = 0;
    engine::Ref<BoosterButton> boosterButtonTemplate;
    engine::Ref<engine::Transform> boosterParent;
    std::shared_ptr<BoosterBaseConfig> booster;
    bool boosterRewarded = false;

private:
    std::shared_ptr<UpgradeController> upgradeController_;
};

}  // namespace cubeshot
