#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/UpgradeButton.h"
#include "game/progression/UpgradeController.h"
#include "game/progression/UpgradesConfig.h"
#include "persistence/PlayerDb.h"
#include "persistence/TutorialDb.h"
#include "ui/ScreenHooks.h"

namespace cubeshot {

/// The shop of the main menu: one button per entry of `upgradesConfig`, in order, kept current
/// on every change of the balance; a click hands the entry to the UpgradeController.
///
/// The price rule is strict: a track button shows its price only while the balance is above it
/// (money > price), or when the entry is the weapon purchase, the button's last step was an
/// advertisement, or the tutorial is not completed; otherwise it offers the advertisement. A
/// shown price is clickable while money >= price. After a free step a button shows its price
/// until a paid step on it: at most one advertisement step in a row per button.
///
/// Lives inside the main menu screen, which calls `Setup` (its IUpgradeViewController) each time it opens and
/// destroys the shop with itself. The controller found at `Setup` serves the shop for its whole life (it is
/// kept, even when a weapon purchase registers a newer one).
///
/// For the bot: `Buttons()` in order, each with `IsClickable()` and its rectangle; press a
/// button through the pointer as a player would, or call `Press` for the same effect.
class UpgradeViewController final : public engine::ComponentOf<UpgradeViewController>,
                                    public IUpgradeViewController {
public:
    /// Looks up the controller and the records, creates the buttons, listens to the balance.
    void Setup() override;

    /// The buttons, in the order of the entries.
    const std::vector<engine::Ref<UpgradeButton>>& Buttons() const { return buttons_; }
    /// The entry a button stands for, or null.
    std::shared_ptr<UpgradeEntityConfig> EntryOf(const UpgradeButton& button) const;
    /// What a click on `button` does, when it is clickable; false otherwise.
    bool Press(UpgradeButton& button);

    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }
    void Fields(engine::FieldVisitor& v) {
        v.Field("upgradesConfig", upgradesConfig);
        v.Field("upgradeButtonTemplate", upgradeButtonTemplate);
        v.Field("buttonSpacing", buttonSpacing);
    }

    // Configured.
    std::shared_ptr<UpgradesConfig> upgradesConfig;
    engine::Ref<UpgradeButton> upgradeButtonTemplate;
    /// The distance between the centres of neighbouring buttons, in canvas units; the row is
    /// centred on the controller's rectangle. 0 keeps the template's placement for every button.
    float buttonSpacing = 0.0f;

    std::shared_ptr<UpgradeController> upgradeController;
    std::shared_ptr<TutorialDb> tutorialDb;
    std::shared_ptr<PlayerDb> playerDb;
    /// Button (by instance id) to entry, and entry to button.
    std::unordered_map<int, std::shared_ptr<UpgradeEntityConfig>> upgradeButtonsData;
    std::unordered_map<const UpgradeEntityConfig*, engine::Ref<UpgradeButton>> buttonUpgradesData;

private:
    void HandleUpgradeButtonClick(UpgradeButton* upgradeButton);
    void HandleChangeMoneyCallback(std::int32_t money);
    void UpdateView();
    void InitButton(const UpgradeEntityConfig& config, UpgradeButton& button);

    std::vector<engine::Ref<UpgradeButton>> buttons_;
    bool subscribedToMoney_ = false;
};

}  // namespace cubeshot
