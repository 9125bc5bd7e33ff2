/*
 * Plays the skin offer from end to end in the real game, from the start scene to the swapped
 * weapon. Each session starts a level through the event system, empties the ammunition and steps
 * past the grace delay; the first two end in the lose result, the third in an open skin window.
 * Pressing the take button must then close the window, report the choice, store the skin id for
 * the player, replace the weapon and let the held-back result through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/SkinsController.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponManager.h"
#include "persistence/PlayerDb.h"

namespace {

using namespace cubeshot;

// The pointer starts as null and stays so if nothing is found, so callers assert on it before use.
template <class T>
T* Registered() {
    T* found = nullptr;
    MC::Instance().GetSingleComponent(nullptr, found, false);
    return found;
}

// The real start scene and levels, a fresh player: two levels lost by ammunition go straight to
// the result; the third opens the shipped skin window over the level, and taking the skin puts
// its weapon template in the level at once; only then the lose screen's state comes.
TEST(SkinOfferGameTest, AFreshPlayersThirdSessionOpensTheWindowAndTakingItSwapsTheWeapon) {
    engine::LogCapture log(false);
    testing_support::TempFolder folder;
    // The data folder lies inside the new temporary folder, so no earlier save can affect the
    // count of sessions. `folder` is declared first and therefore outlives the game that writes to
    // it.
    auto game = std::make_unique<GameBootstrap>(BootstrapOptions{1, (folder.Path() / "data").string(), ""});
    game->Scenes().SetWaitForLoads(true);
    ASSERT_TRUE(game->LoadScene(GameBootstrap::kStartScene));
    engine::World& world = game->World();
    // Runs whole frames at 60 per second plus one extra, so that rounding cannot cut the time
    // short: 3.0 gives 181 frames, 0.05 gives 4.
    auto step = [&world](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) + 1; ++i) world.Step(1.0f / 60.0f);
    };
    step(0.05f);
    auto* bus = Registered<GameEventSystem>();
    auto* skins = Registered<SkinsController>();
    auto* player = Registered<PlayerDb>();
    ASSERT_NE(bus, nullptr);
    ASSERT_NE(skins, nullptr);
    ASSERT_NE(player, nullptr);
    std::vector<std::string> offers;
    bus->NewSkinCallback.Subscribe(
        [&offers](const std::string& id, const std::string& result) { offers.push_back(id + " " + result); });

    for (int session = 1; session <= 3; ++session) {
        SCOPED_TRACE(session);
        bus->HandleClickType(ClickType::StartLevel);
        ASSERT_EQ(bus->CurrentGameState(), GameState::Game);
        player->currentAmmo.Value(0);
        step(3.0f);  // the levels' grace delay
        // Only the first two sessions return to the menu. The third must stay in the level, where
        // its window is examined below.
        if (session < 3) {
            ASSERT_EQ(bus->CurrentGameState(), GameState::LoseResult);
            EXPECT_FALSE(skins->skinWindow.IsAlive());
            bus->HandleClickType(ClickType::GoToMainMenu);
            step(0.05f);
        }
    }
    SkinWindow* window = skins->skinWindow.Get();
    ASSERT_NE(window, nullptr) << "the third completed session offers a skin";
    EXPECT_EQ(bus->CurrentGameState(), GameState::Game) << "the result waits for the window";
    ASSERT_NE(skins->currentSkinConfig, nullptr);
    // Copied as strings before the click, because they are compared after the offer has been
    // closed.
    const std::string id = skins->currentSkinConfig->Id();
    const std::string look = skins->currentSkinConfig->Template()->name();
    EXPECT_EQ(window->icon->sprite, skins->currentSkinConfig->Icon());

    window->takeButton->OnPointerClick({});
    step(0.05f);
    EXPECT_FALSE(skins->skinWindow.IsAlive());
    // Comparing the whole list also proves that the choice was reported exactly once.
    EXPECT_EQ(offers, std::vector<std::string>{id + " Take"});
    EXPECT_EQ(bus->CurrentGameState(), GameState::LoseResult);
    EXPECT_EQ(player->currentWeaponSkinId, id);
    auto* weapons = Registered<WeaponManager>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_NE(weapons->CurrentWeapon(), nullptr);
    // An instance carries its template's name plus "(Clone)", so this shows that the current
    // weapon was made from the offered skin's template.
    EXPECT_EQ(weapons->CurrentWeapon()->GetSceneObject().name(), look + "(Clone)");
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Missing skin window template on skins controller"));
}

}  // namespace
