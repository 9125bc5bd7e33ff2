/*
 * Fills the main menu from the player record and turns its play buttons into click events on the
 * bus. Setup does the binding in one pass and skips a part whose record or widget is absent. The
 * click handlers look the bus up at the moment of the click.
 */
#include "ui/MainMenuScreen.h"

#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/PlayerDb.h"

namespace cubeshot {

void MainMenuScreen::Setup() {
    PlayerDb* playerDb = nullptr;
    MC::Instance().GetSingleComponent(this, playerDb, true);
    GameEventSystem* bus = nullptr;
    MC::Instance().GetSingleComponent(this, bus, true);
    if (playerDb != nullptr) {
        if (auto* area = wallet.Get()) area->Init(playerDb->moneyAmount);
        if (auto* view = clipView.Get()) view->Init(playerDb->currentAmmo);
    }
    if (!upgradeViewController.IsAlive())
        upgradeViewController = GetSceneObject().GetComponentInChildren<IUpgradeViewController>(true);
    if (auto* shop = upgradeViewController.Get()) shop->Setup();
    engine::Ref<MainMenuScreen> self(this);
    for (const auto& playButton : playButtons) {
        auto* button = playButton.Get();
        if (button == nullptr) continue;
        // The handler holds a Ref instead of `this`, so a click after the screen's death finds
        // null; IsClosing covers the rest of the frame in which the screen is already replaced but
        // not yet destroyed. No token is kept, so Setup is meant to run once per screen: a second
        // run would add a second handler.
        button->onClick.Subscribe([self] {
            MainMenuScreen* screen = self.Get();
            if (screen == nullptr || screen->IsClosing()) return;
            GameEventSystem* system = nullptr;
            if (MC::Instance().GetSingleComponent(screen, system, true))
                system->HandleClickType(screen->playButtonClickType);
        });
    }
}

}  // namespace cubeshot
