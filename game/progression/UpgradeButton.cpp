/*
 * Presents one upgrade in the shop and passes its clicks on. The three state setters each store
 * the button type and then refresh the view objects from it, so the type is the single source for
 * what is visible. Whether the widget accepts a press is held by the widget itself, apart from
 * that type.
 */
#include "game/progression/UpgradeButton.h"

#include "engine/core/SceneObject.h"

namespace cubeshot {

void UpgradeButton::Setup() {
    if (auto* widget = button.Get()) {
        // Removed before being added, so a repeated Setup doesn't make one click raise the event
        // twice.
        widget->onClick.Unsubscribe(this, &UpgradeButton::InvokeClickCallback);
        widget->onClick.Subscribe(this, &UpgradeButton::InvokeClickCallback);
    }
}

void UpgradeButton::InvokeClickCallback() {
    ButtonClickedCallback.Raise(this);
}

bool UpgradeButton::IsClickable() const {
    const engine::Button* widget = button.Get();
    return widget != nullptr && widget->IsInteractable();
}

void UpgradeButton::UpdateView(const std::string& upgradeName,
                               const std::shared_ptr<engine::Texture2D>& icon) {
    if (auto* text = label.Get()) text->SetText(upgradeName);
    if (auto* image = iconImage.Get()) image->sprite = icon;
}

void UpgradeButton::SetPrice(int price, bool isActive) {
    buttonType = UpgradeButtonType::Purchase;
    ActualizationViewObjects();
    if (auto* area = priceCurrencyArea.Get()) area->Init(price, "");
    // An unaffordable price stays visible; only the press is disabled.
    SetClickable(isActive);
}

void UpgradeButton::SetRewarded() {
    buttonType = UpgradeButtonType::Rewarded;
    ActualizationViewObjects();
}

void UpgradeButton::SetMaxUpgradeView() {
    buttonType = UpgradeButtonType::Max;
    ActualizationViewObjects();
    SetClickable(false);
}

void UpgradeButton::SetClickable(bool clickable) {
    if (auto* widget = button.Get()) widget->SetInteractable(clickable);
}

// Relies on buttonType being set first. For Max, the objects keyed Purchase and Rewarded are
// hidden and the one keyed Max is shown; a key without an object is skipped.
void UpgradeButton::ActualizationViewObjects() {
    for (const auto& [type, object] : viewObjectsByButtonType)
        if (auto* view = object.Get()) view->SetActive(type == buttonType);
}

void UpgradeButton::OnDestroy() {
    if (auto* widget = button.Get()) widget->onClick.Unsubscribe(this, &UpgradeButton::InvokeClickCallback);
}

}  // namespace cubeshot
