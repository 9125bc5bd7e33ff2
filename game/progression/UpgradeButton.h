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
#include "game/progression/UpgradeButtonType.h"
#include "ui/CurrencyArea.h"

namespace cubeshot {

/// One shop button: a name, an icon, and one of three views (its price, an offer to watch an
/// advertisement, the maximum reached), each a view object of the template shown only in its
/// state. A click raises `ButtonClickedCallback` with the button; the shop decides what it buys.
///
/// Whether the widget reacts is set only by `SetPrice` (iff the price is affordable) and
/// `SetMaxUpgradeView` (never); `SetRewarded` keeps what they left.
class UpgradeButton final : public engine::ComponentOf<UpgradeButton> {
public:
    OwnedEvent<UpgradeButton, UpgradeButton*> ButtonClickedCallback;

    // Configured (the template's view objects).
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Image> iconImage;
    /// The price display, in the money format without prefix.
    engine::Ref<CurrencyArea> priceCurrencyArea;
    SerializedDictionary<UpgradeButtonType, engine::Ref<engine::SceneObject>> viewObjectsByButtonType;

    UpgradeButtonType buttonType = UpgradeButtonType::Purchase;
    /// Set by the shop when this button's last click was an advertisement step.
    bool wasRewarded = false;

    UpgradeButtonType ButtonType() const { return buttonType; }
    bool WasRewarded() const { return wasRewarded; }
    void SetWasRewarded(bool rewarded) { wasRewarded = rewarded; }
    /// Whether a press would act now (for the bot: press it through the pointer when true).
    bool IsClickable() const;

    /// The widget's click raises ButtonClickedCallback with this button.
    void Setup();
    void UpdateView(const std::string& upgradeName, const std::shared_ptr<engine::Texture2D>& icon);
    void SetPrice(int price, bool isActive);
    void SetRewarded();
    void SetMaxUpgradeView();

    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }
    void Fields(engine::FieldVisitor& v) {
        v.Field("button", button);
        v.Field("label", label);
        v.Field("iconImage", iconImage);
        v.Field("priceCurrencyArea", priceCurrencyArea);
        v.Field("viewObjectsByButtonType", viewObjectsByButtonType);
    }

private:
    void ActualizationViewObjects();
    void InvokeClickCallback();
    void SetClickable(bool clickable);
};

}  // namespace cubeshot
