/*
 * Takes the game from its bootstrap to a bought upgrade or a finished booster, checking records,
 * level and screen after each tap. A test loads the start scene, steps two frames and then fetches
 * the live records and controllers from the MC registry, since the game itself creates them. The
 * shop test buys an ammo level and then a weapon. The parameterised test cuts the authored booster
 * list down to one kind and follows it through its free offer, its effect, its end, a rewarded
 * second offer and a restart while it is active. Both finish by requiring that no error was
 * logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "framework/MC.h"
#include "game/boosters/BoostersController.h"
#include "game/destruction/CubeHole.h"
#include "game/destruction/CubeHoleManager.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/UpgradeViewController.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponType.h"
#include "persistence/PlayerDb.h"
#include "persistence/RewardedDb.h"
#include "persistence/TutorialDb.h"
#include "persistence/UpgradeDb.h"
#include "ui/GameScreen.h"

namespace {

using namespace cubeshot;

// Looks a record or controller up in the registry and lends it out; the caller does not own it.
// `found` starts as null, which the tests read as "not registered", so the lookup has to come
// after the scene is loaded.
template <class T>
T* Registered() {
    T* found = nullptr;
    MC::Instance().GetSingleComponent(nullptr, found, false);
    return found;
}

/// The real start scene and its first level, with the authored shop and boosters, pressed
/// through the pointer as a player (or the bot) presses them.
class ShopAndBoostersInGameTest : public ::testing::Test {
protected:
    ShopAndBoostersInGameTest()
        : game(std::make_unique<GameBootstrap>(BootstrapOptions{3, (folder.Path() / "data").string(), ""})) {
        // The screen gets its size before any scene is loaded, so the layout that Tap() takes its
        // positions from is made for 540 by 960.
        engine::Screen::Of(game->World()).SetSize(540, 960);
        game->Scenes().SetWaitForLoads(true);
    }
    void Step(int frames) {
        // Fixed steps of a sixtieth of a second: 30 frames are half a second of game time and 60 *
        // 12 are twelve seconds.
        for (int i = 0; i < frames; ++i) game->World().Step(1.0f / 60.0f);
    }
    /// A press and release at the centre of `rect` on screen.
    void Tap(const engine::RectTransform& rect) {
        const engine::Vector2 at = rect.screenPosition();
        auto& pointer = engine::PointerInput::Of(game->World());
        // Press and release share pointer 0 and one point, and no frame lies between them. The
        // button acts within these calls, so a test can read the result of a tap without stepping.
        pointer.Press(0, at);
        pointer.Release(0, at);
    }

    // The order of these members matters. The log capture exists before the game starts, and the
    // folder exists before its path is passed to the bootstrap; on teardown the game goes first,
    // while its data folder is still there.
    engine::LogCapture log{false};
    testing_support::TempFolder folder;
    std::unique_ptr<GameBootstrap> game;
};

TEST_F(ShopAndBoostersInGameTest, TheMainMenusShopSellsAnAmmoLevelAndTheNextWeaponThroughTheirButtons) {
    ASSERT_TRUE(game->LoadScene(GameBootstrap::kStartScene));
    Step(2);
    auto* player = Registered<PlayerDb>();
    ASSERT_NE(player, nullptr);
    Registered<TutorialDb>()->isTutorialCompleted = true;
    player->moneyAmount.Value(500);
    const int clip = player->defaultAmmo.Value();

    // The main menu's own shop, built when the menu opened (before the money came: refreshed).
    auto shops = game->World().FindObjectsOfType<UpgradeViewController>();
    ASSERT_EQ(shops.size(), 1u);
    UpgradeViewController* shop = shops[0];
    ASSERT_EQ(shop->Buttons().size(), 4u);
    UpgradeButton* ammo = shop->Buttons()[0].Get();
    EXPECT_EQ(ammo->label.Get()->text(), "AMMO");
    EXPECT_EQ(ammo->ButtonType(), UpgradeButtonType::Purchase);
    ASSERT_TRUE(ammo->IsClickable());
    // Read before the tap, because a purchase moves the track on to its next level, whose cost may
    // differ.
    const int price = shop->EntryOf(*ammo)->GetCost();

    Tap(*ammo->GetSceneObject().GetComponent<engine::RectTransform>());
    EXPECT_EQ(player->moneyAmount.Value(), 500 - price);
    EXPECT_GT(player->defaultAmmo.Value(), clip) << "the weapon was installed again with the bought clip";
    EXPECT_EQ(shop->EntryOf(*ammo)->GetCurrentLevel(), 2) << "level 1 bought, shown from 1";

    // The next weapon: the Shotgun is installed and the tracks stand for its tables, at level 0.
    UpgradeButton* weapon = shop->Buttons()[3].Get();
    // One more than the cost leaves exactly 1 after the purchase. That same 1 is too little for
    // the Shotgun's first ammo level, which is what turns the ammo button into an ad offer further
    // down.
    player->moneyAmount.Value(shop->EntryOf(*weapon)->GetCost() + 1);
    ASSERT_TRUE(weapon->IsClickable());
    Tap(*weapon->GetSceneObject().GetComponent<engine::RectTransform>());
    EXPECT_EQ(Registered<UpgradeDb>()->currentWeapon.Value(), WeaponType::Shotgun);
    EXPECT_EQ(player->currentWeaponType, WeaponType::Shotgun);
    EXPECT_EQ(player->moneyAmount.Value(), 1);
    EXPECT_EQ(shop->EntryOf(*ammo)->GetCurrentLevel(), 1) << "the Shotgun's own ammo track";
    EXPECT_EQ(ammo->ButtonType(), UpgradeButtonType::Rewarded) << "unaffordable: the ad offer";
    EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{});
}

/// Each authored booster kind, offered alone.
class AuthoredBoosterTest : public ShopAndBoostersInGameTest,
                            public ::testing::WithParamInterface<BoosterType> {};

TEST_P(AuthoredBoosterTest, IsOfferedFromTheSecondSessionAfterTheTutorialTakenByATapAndRunsOut) {
    ASSERT_TRUE(game->LoadScene(GameBootstrap::kStartScene));
    Step(2);
    auto* bus = Registered<GameEventSystem>();
    auto* boosters = Registered<BoostersController>();
    ASSERT_NE(bus, nullptr);
    ASSERT_NE(boosters, nullptr);
    const BoosterType kind = GetParam();
    auto& configs = boosters->boosterConfigs;
    // Edits the controller's own list in place, before the first session start, so that the draw
    // has a single possible result.
    configs.erase(std::remove_if(configs.begin(), configs.end(),
                                 [kind](const auto& config) { return config->GetBoosterType() != kind; }),
                  configs.end());
    ASSERT_EQ(configs.size(), 1u);
    auto* player = Registered<PlayerDb>();
    Registered<TutorialDb>()->isTutorialCompleted = true;  // seen at the first session start

    // The flag was raised only after the scene had started, so this first session start brings no
    // offer; the restart below is the second one.
    bus->HandleClickType(ClickType::StartLevel);
    Step(1);
    EXPECT_EQ(boosters->CurrentBoosterConfig(), nullptr);
    bus->HandleClickType(ClickType::RestartLevel);
    Step(1);
    // The config is chosen at the session start, while the button appears only once the booster is
    // ready. For the add-ammo kind there is therefore a config but no button yet.
    ASSERT_NE(boosters->CurrentBoosterConfig(), nullptr);
    if (kind == BoosterType::AddAmmo) {  // ready only once the clip is down to 40 %
        EXPECT_EQ(boosters->CurrentBoosterButton(), nullptr);
        // Whole-number division rounds down, so the count never lands above the limit: a clip of
        // 52 would give 20, where forty percent is 20.8.
        player->currentAmmo.Value(player->defaultAmmo.Value() * 2 / 5);
        Step(1);
    }
    BoosterButton* button = boosters->CurrentBoosterButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsRewarded());

    auto* holes = Registered<CubeHoleManager>();
    auto* weapons = Registered<WeaponManager>();
    ASSERT_TRUE(holes != nullptr && !holes->Holes().empty() && weapons != nullptr);
    // The hole lives on through the level restarts below, so this reference can be read again at
    // the end. Price and ammo are noted before the tap as the values to compare with.
    const CubeHole& hole = *holes->Holes().front().Get();
    const int price = hole.CurrentCubeCost();
    const int ammo = player->currentAmmo.Value();

    Tap(*button->GetSceneObject().GetComponent<engine::RectTransform>());
    const auto& used = Registered<RewardedDb>()->usedBoosterTypes;
    EXPECT_NE(std::find(used.begin(), used.end(), kind), used.end()) << "activated by the tap";
    Step(1);
    GameScreen* screen = GameScreen::FindLive(game->World());
    ASSERT_NE(screen, nullptr);
    // Each kind shows in two places, in the game's state and on the game screen, and both are
    // checked. The multiplier, for example, doubles what a cube pays and brings up an x2 label.
    switch (kind) {  // the authored effect of each kind, on the real level and the game screen
        case BoosterType::AddAmmo:
            EXPECT_EQ(player->currentAmmo.Value(), ammo + 25);
            ASSERT_TRUE(screen->BoostClipAmount().IsAlive());
            EXPECT_EQ(screen->BoostClipAmount()->currencyText->text(), "+25");
            break;
        case BoosterType::MoneyMultiplier:
            EXPECT_EQ(hole.CurrentCubeCost(), 2 * price);
            ASSERT_TRUE(screen->multiplierCurrencyArea.IsAlive());
            EXPECT_EQ(screen->multiplierCurrencyArea->multiplierText->text(), "x2");
            break;
        case BoosterType::TempWeapon:
            EXPECT_TRUE(weapons->IsTempWeaponInstalled());
            EXPECT_EQ(player->currentAmmo.Value(), 100);
            EXPECT_TRUE(screen->boostClipView.IsAlive()) << "the unlimited clip";
            break;
        default:
            // Reached only when the parameter list names a kind without a case above, so that such
            // a kind fails instead of passing unchecked.
            ADD_FAILURE() << "no such authored booster";
    }
    Step(60 * 12);  // every authored booster has run out by now
    EXPECT_EQ(boosters->CurrentBoosterButton(), nullptr);
    EXPECT_FALSE(screen->multiplierCurrencyArea.IsAlive());
    EXPECT_FALSE(screen->boostClipView.IsAlive());
    EXPECT_EQ(hole.CurrentCubeCost(), price);
    EXPECT_FALSE(weapons->IsTempWeaponInstalled());
    // The temporary weapon had put the count at 100, so finding the earlier number again shows
    // that the player's own count was kept aside.
    if (kind == BoosterType::TempWeapon) {
        EXPECT_EQ(player->currentAmmo.Value(), ammo) << "the own count back";
    }

    // A restart while the booster is active: the next session start undoes it, and the
    // restarted level begins with a full clip.
    bus->HandleClickType(ClickType::RestartLevel);
    Step(1);
    // The restarted level begins with a full clip, above the limit, so the count has to be lowered
    // after each restart before this kind is ready.
    if (kind == BoosterType::AddAmmo) player->currentAmmo.Value(player->defaultAmmo.Value() * 2 / 5);
    Step(1);
    button = boosters->CurrentBoosterButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsRewarded()) << "the second use of the kind";
    // A rewarded offer would put an ad between the tap and the activation, and the last part needs
    // a tap that activates at once.
    Registered<RewardedDb>()->usedBoosterTypes.clear();  // let the next offer be free
    bus->HandleClickType(ClickType::RestartLevel);
    Step(1);
    if (kind == BoosterType::AddAmmo) player->currentAmmo.Value(player->defaultAmmo.Value() * 2 / 5);
    Step(1);
    ASSERT_NE(boosters->CurrentBoosterButton(), nullptr);
    // The temporary weapon sets this 7 aside when it is installed. After the restart the count
    // must be the full clip, neither this 7 nor the 3 set later.
    if (kind != BoosterType::AddAmmo) player->currentAmmo.Value(7);  // shots fired before the tap
    Tap(*boosters->CurrentBoosterButton()->GetSceneObject().GetComponent<engine::RectTransform>());
    // Half a second, too short for a timed booster to run out, so the restart meets it while it is
    // active.
    Step(30);
    if (kind != BoosterType::AddAmmo) {  // the add-ammo booster has no active time
        ASSERT_NE(boosters->CurrentBoosterConfig(), nullptr);
        ASSERT_TRUE(boosters->CurrentBoosterConfig()->IsActive());
    }
    player->currentAmmo.Value(3);  // shots fired
    bus->HandleClickType(ClickType::RestartLevel);
    Step(1);
    EXPECT_FALSE(weapons->IsTempWeaponInstalled());
    EXPECT_EQ(hole.CurrentCubeCost(), price);
    // The order within the restart shows here: if the temporary weapon were undone after the
    // refill, it would bring back the old count over the full clip.
    if (kind != BoosterType::AddAmmo) {
        EXPECT_EQ(player->currentAmmo.Value(), player->defaultAmmo.Value()) << "a restart refills the clip";
    }
    EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{});
}

// Each kind runs as a test of its own with a new fixture and a new game, so the shortened booster
// list of one does not reach the next.
INSTANTIATE_TEST_SUITE_P(Kinds, AuthoredBoosterTest,
                         ::testing::Values(BoosterType::AddAmmo, BoosterType::MoneyMultiplier,
                                           BoosterType::TempWeapon));

}  // namespace
