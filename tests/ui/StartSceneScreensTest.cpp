/*
 * Boots the whole game from its content folder and plays the start scene with simulated pointer
 * taps along one path: main menu, haptics toggle, level start, restart, then both result screens.
 * Each stage builds on the state the previous one left, so the order of the steps matters. Clicks
 * are recorded from the event bus, screens are read from the controller's current screen, and a
 * log capture opened before boot must hold no errors at the two places where it is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"
#include "ui/GameScreen.h"
#include "ui/LoseScreen.h"
#include "ui/MainMenuScreen.h"
#include "ui/OverlayController.h"
#include "ui/ScreensController.h"
#include "ui/VibrationsButton.h"
#include "ui/WinScreen.h"

namespace {

using namespace cubeshot;

// Deduces the component type from the pointer passed by reference, which starts out null for the
// registry to fill in.
template <class T>
T* Registered() {
    T* found = nullptr;
    MC::Instance().GetSingleComponent(nullptr, found, false);
    return found;
}

// The real start scene and templates, played with the pointer: the menu's tap area starts the
// level, the haptics toggle flips the setting, the play screen's restart button restarts.
TEST(StartSceneScreensTest, TheRealScreensAreWiredToTheBusThroughTheirButtons) {
    engine::LogCapture log(false);
    testing_support::TempFolder folder;
    auto game = std::make_unique<GameBootstrap>(
        BootstrapOptions{1, (folder.Path() / "data").string(),
                         (std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content").string()});
    game->Scenes().SetWaitForLoads(true);
    ASSERT_TRUE(game->LoadScene(GameBootstrap::kStartScene));
    engine::World& world = game->World();
    // The size fixes the coordinates used below: the hard-coded tap at (270, 480) is the middle of
    // a 540 by 960 screen.
    engine::Screen::Of(world).SetSize(540, 960);
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    };
    // Press and release land on the same point before any frame runs, so the single step
    // afterwards sees a complete tap.
    auto tap = [&](engine::Vector2 at) {
        auto& pointer = engine::PointerInput::Of(world);
        pointer.Press(0, at);
        pointer.Release(0, at);
        step(1);
    };
    auto centreOf = [](const engine::Component& component) {
        return component.GetSceneObject().GetComponent<engine::RectTransform>()->screenPosition();
    };
    step(3);
    auto* bus = Registered<GameEventSystem>();
    auto* screens = Registered<ScreensController>();
    ASSERT_NE(bus, nullptr);
    ASSERT_NE(screens, nullptr);
    std::vector<ClickType> clicks;
    // Subscribed before the first tap, so the list holds every click type raised from here on, in
    // order.
    bus->InputClickCallback.Subscribe([&](ClickType click) { clicks.push_back(click); });
    ASSERT_EQ(bus->CurrentGameState(), GameState::MainMenu);

    auto* menu = dynamic_cast<MainMenuScreen*>(screens->currentScreen.Get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSceneObject().name(), "MainMenu");
    EXPECT_EQ(menu->GetTransform().parent(), &Registered<OverlayController>()->GetTransform());
    auto* player = Registered<PlayerDb>();
    EXPECT_EQ(menu->wallet->currencyText->text(), CurrencyArea::FormatNumber(player->moneyAmount.Value()));
    EXPECT_EQ(menu->clipView->currentClipAmountText->text(),
              " " + std::to_string(player->currentAmmo.Value()));

    auto* toggle = menu->GetSceneObject().GetComponentInChildren<VibrationsButton>();
    ASSERT_NE(toggle, nullptr);
    auto* levels = Registered<LevelsDb>();
    ASSERT_TRUE(levels->canVibrations);
    // The tap on the toggle must change the setting without also starting the level, so the click
    // list is checked while it should still be empty.
    tap(centreOf(*toggle));
    EXPECT_FALSE(levels->canVibrations);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(clicks.empty()) << "the toggle lies over the tap area";

    tap({270.0f, 480.0f});
    EXPECT_EQ(clicks, std::vector{ClickType::StartLevel});
    EXPECT_EQ(bus->CurrentGameState(), GameState::Game);
    auto* play = GameScreen::FindLive(world);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(screens->currentScreen.Get(), play);

    // Sixty steps of 1/60 s give the play screen one second of game time before its button is
    // tapped.
    step(60);
    tap(centreOf(*play->restartButton));
    EXPECT_EQ(clicks.back(), ClickType::RestartLevel);
    EXPECT_EQ(bus->CurrentGameState(), GameState::Game);
    // A restart is expected to replace the screen object, so `play` must not be dereferenced past
    // this point.
    EXPECT_NE(GameScreen::FindLive(world), play);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());

    // The result screens' content: every widget wired, every reward they offer (and no thanks)
    // mapped to the click the screen closes with.
    for (const GameState state : {GameState::WinResult, GameState::LoseResult}) {
        // The state is set directly instead of playing a level to its end, so the texts are
        // compared with whatever the databases hold at this moment.
        bus->HandleChangeGameState(state);
        auto* result = dynamic_cast<ResultScreen*>(screens->currentScreen.Get());
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->raysTransform.IsAlive());
        EXPECT_TRUE(result->wallet.IsAlive());
        EXPECT_TRUE(result->levelResult.IsAlive());
        EXPECT_EQ(result->levelResult->currencyText->text(),
                  "+" + CurrencyArea::FormatNumber(player->currentLevelEarnings));
        const auto& offers = result->availableRewardedTypesData;
        // Fatal on failure, because the next line dereferences this iterator.
        ASSERT_NE(offers.find(RewardedRank::Simple), offers.end());
        EXPECT_FALSE(offers.find(RewardedRank::Simple)->second.empty());
        const auto& closes = result->screenCloseClickEventTypeByRewardType;
        EXPECT_NE(closes.find(RewardedType::None), closes.end());
        for (const auto& [rank, rewards] : offers)
            for (const RewardedType reward : rewards)
                EXPECT_NE(closes.find(reward), closes.end()) << static_cast<int>(reward);
        if (auto* win = dynamic_cast<WinScreen*>(result)) {
            // The stored level counts from zero: a `currentLevel` of 0 is shown as "LVL 1
            // complete".
            EXPECT_EQ(win->levelText->text(),
                      "LVL " + std::to_string(levels->currentLevel + 1) + " complete");
            ASSERT_TRUE(win->confettiAnimation.IsAlive());
            EXPECT_FALSE(win->confettiAnimation->partTemplates.empty());
            EXPECT_FALSE(win->confettiAnimation->colors.empty());
        } else {
            EXPECT_NE(dynamic_cast<LoseScreen*>(result), nullptr);
        }
        step(90);  // the confetti flies
    }
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
