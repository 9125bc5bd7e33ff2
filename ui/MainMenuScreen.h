#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/flow/ClickType.h"
#include "ui/BaseScreen.h"
#include "ui/ClipView.h"
#include "ui/CurrencyArea.h"
#include "ui/ScreenHooks.h"

namespace cubeshot {

/// The main menu: wallet, clip, the upgrade shop and the play buttons, each of which sends
/// `playButtonClickType` to the event bus.
class MainMenuScreen final : public engine::ComponentOf<MainMenuScreen, BaseScreen> {
public:
    /// Binds the wallet and the clip, builds the shop afresh and wires the play buttons. The shop
    /// is the first IUpgradeViewController in the screen's subtree when none was given.
    void Setup();

    void Fields(engine::FieldVisitor& v) {
        v.Field("wallet", wallet);
        v.Field("clipView", clipView);
        v.Field("playButtons", playButtons);
        v.Field("playButtonClickType", playButtonClickType);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    engine::Ref<CurrencyArea> wallet;
    engine::Ref<ClipView> clipView;
    std::vector<engine::Ref<engine::Button>> playButtons;
    ClickType playButtonClickType = ClickType::StartLevel;
    engine::Ref<IUpgradeViewController> upgradeViewController;
};

}  // namespace cubeshot
