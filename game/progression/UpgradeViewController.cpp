/*
 * Builds the shop's row of buttons and keeps each one in step with the entry it sells. Setup makes
 * the buttons and fills two maps: clicks go from button to entry, redraws from entry to button. A
 * click is passed to the UpgradeController, and both its completion callback and any change of the
 * balance lead back to UpdateView, which redraws the whole row. Setup has to run first, since the
 * other methods rely on the records and maps it fills.
 */
#include "game/progression/UpgradeViewController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/MC.h"
#include "game/progression/WeaponPurchaseEntity.h"

namespace cubeshot {

void UpgradeViewController::Setup() {
    MC::Instance().GetSingleComponent(this, upgradeController, true);
    MC::Instance().GetSingleComponent(this, playerDb, true);
    MC::Instance().GetSingleComponent(this, tutorialDb, true);
    const UpgradeButton* buttonTemplate = upgradeButtonTemplate.Get();
    // Leaves before the subscription below, so a shop without entries or template never listens to
    // the balance.
    if (upgradesConfig == nullptr || buttonTemplate == nullptr) return;

    const auto& entries = upgradesConfig->Configs();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (entry == nullptr) continue;
        engine::SceneObject* copy = GetWorld().Instantiate(buttonTemplate->GetSceneObject(), &GetTransform());
        auto* button = copy != nullptr ? copy->GetComponent<UpgradeButton>() : nullptr;
        if (button == nullptr) continue;
        if (auto* rect = copy->GetComponent<engine::RectTransform>();
            rect != nullptr && buttonSpacing != 0.0f) {
            // Centres the row: three entries with a spacing of 200 get offsets -200, 0 and 200.
            // The index counts null entries too, so a skipped one leaves its place empty. The size
            // is at least 1 inside the loop, so subtracting 1 can't wrap.
            const float offset =
                (static_cast<float>(i) - 0.5f * static_cast<float>(entries.size() - 1)) * buttonSpacing;
            rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2{offset, 0.0f});
        }
        button->Setup();
        button->ButtonClickedCallback.Subscribe(this, &UpgradeViewController::HandleUpgradeButtonClick);
        upgradeButtonsData[button->GetInstanceID()] = entry;
        buttonUpgradesData[entry.get()] = engine::Ref<UpgradeButton>(button);
        buttons_.emplace_back(button);
    }
    // The flag keeps a repeated Setup from subscribing twice and tells OnDestroy whether there is
    // anything to undo.
    if (playerDb != nullptr && !subscribedToMoney_) {
        playerDb->moneyAmount.DataChanged.Subscribe(this, &UpgradeViewController::HandleChangeMoneyCallback);
        subscribedToMoney_ = true;
    }
    UpdateView();
}

std::shared_ptr<UpgradeEntityConfig> UpgradeViewController::EntryOf(const UpgradeButton& button) const {
    const auto it = upgradeButtonsData.find(button.GetInstanceID());
    return it == upgradeButtonsData.end() ? nullptr : it->second;
}

// The checks are made here because the click handler itself doesn't ask whether the button is
// clickable.
bool UpgradeViewController::Press(UpgradeButton& button) {
    if (!button.IsClickable() || EntryOf(button) == nullptr) return false;
    HandleUpgradeButtonClick(&button);
    return true;
}

void UpgradeViewController::UpdateView() {
    if (upgradesConfig == nullptr) return;
    for (const auto& entry : upgradesConfig->Configs()) {
        if (entry == nullptr) continue;
        const auto it = buttonUpgradesData.find(entry.get());
        UpgradeButton* button = it == buttonUpgradesData.end() ? nullptr : it->second.Get();
        if (button == nullptr) continue;
        const bool canBeUpgraded = entry->CanBeUpgraded();
        button->UpdateView(entry->UpgradeName(), entry->Icon());
        // InitButton asks for the price, which exists only while a further step does, so a
        // finished entry must not reach it.
        if (canBeUpgraded)
            InitButton(*entry, *button);
        else
            button->SetMaxUpgradeView();
    }
}

void UpgradeViewController::InitButton(const UpgradeEntityConfig& config, UpgradeButton& button) {
    const int price = config.GetCost();
    const int money = playerDb != nullptr ? playerDb->moneyAmount.Value() : 0;
    const bool tutorialCompleted = tutorialDb != nullptr && tutorialDb->isTutorialCompleted;
    // With the tutorial completed, a track priced 100 shows its price at a balance of 101 and the
    // advertisement at 100 or less. If its last step was an advertisement, a balance of 40 shows
    // the price, not clickable. A missing record counts as balance 0 or tutorial not completed.
    if (dynamic_cast<const WeaponPurchaseEntity*>(&config) != nullptr || money > price ||
        button.WasRewarded() || !tutorialCompleted)
        button.SetPrice(price, money >= price);
    else
        button.SetRewarded();
}

void UpgradeViewController::HandleUpgradeButtonClick(UpgradeButton* upgradeButton) {
    if (upgradeButton == nullptr) return;
    const auto entry = EntryOf(*upgradeButton);
    if (entry == nullptr || upgradeController == nullptr) return;
    // Set before the hand-over, so a redraw set off while HandleUpgrade runs already sees the new
    // flag.
    upgradeButton->SetWasRewarded(upgradeButton->ButtonType() == UpgradeButtonType::Rewarded);
    // A rewarded step completes frames later, maybe after the main menu (and this shop) is gone.
    const engine::Ref<UpgradeViewController> self(this);
    upgradeController->HandleUpgrade(entry, upgradeButton->ButtonType(), [self] {
        if (UpgradeViewController* shop = self.Get()) shop->UpdateView();
    });
}

void UpgradeViewController::HandleChangeMoneyCallback(std::int32_t) {
    UpdateView();
}

void UpgradeViewController::OnDestroy() {
    if (subscribedToMoney_ && playerDb != nullptr)
        playerDb->moneyAmount.DataChanged.Unsubscribe(this,
                                                      &UpgradeViewController::HandleChangeMoneyCallback);
    subscribedToMoney_ = false;
}

}  // namespace cubeshot
