/*
 * Loads the real start scene without a renderer and drives its debug menu through pointer presses,
 * as a player would. The fixture builds the game over a temporary folder, loads the scene and
 * steps it once; the tests then click objects at the middle of their screen rectangles. They check
 * that the host option decides whether the menu can be used, and that the scene's own logging
 * component writes messages to the log file. Start must run first in each test, since the game
 * does not exist before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bootstrap/GameBootstrap.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "services/MobileNotificationsComponent.h"
#include "tests/support/TempFolder.h"
#include "tools/debug/DM.h"
#include "tools/debug/DebuggerComponent.h"

namespace {

using cubeshot::DM;

/// The start scene as a host builds it, with or without --debug-menu.
class DebugStartSceneTest : public ::testing::Test {
protected:
    void Start(bool debugMenu) {
        game = std::make_unique<cubeshot::GameBootstrap>(
            cubeshot::BootstrapOptions{1, folder.Path().string(), "", debugMenu});
        engine::Screen::Of(game->World()).SetSize(540, 960);
        ASSERT_TRUE(game->LoadScene(cubeshot::GameBootstrap::kStartScene));
        game->World().Step(1.0f / 60.0f);
    }
    /// A press and release at the middle of `object`'s rectangle.
    void Click(engine::SceneObject& object) {
        // The rectangle holds a corner in x and y and its size in z and w: (10, 20, 100, 40) gives
        // the middle (60, 40).
        const engine::Vector4 rect = object.GetComponent<engine::RectTransform>()->screenRect();
        const engine::Vector2 middle{rect.x + rect.z / 2.0f, rect.y + rect.w / 2.0f};
        auto& pointer = engine::PointerInput::Of(game->World());
        pointer.Press(0, middle);
        pointer.Release(0, middle);
    }

    // Members are destroyed in reverse order, so the game goes before the log capture and before
    // the folder it keeps its data in.
    testing_support::TempFolder folder;
    engine::LogCapture log;
    std::unique_ptr<cubeshot::GameBootstrap> game;
};

TEST_F(DebugStartSceneTest, WithTheHostOptionTheCornerButtonOpensAListOfWorkingEntries) {
    Start(true);
    DM* menu = DM::Instance(game->World());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(DM::AvailableDebugMenu());
    ASSERT_TRUE(menu->enterMenu.IsAlive());
    EXPECT_TRUE(menu->enterMenu->ActiveInHierarchy());
    EXPECT_FALSE(menu->IsOpen());

    int coins = 0;
    // `amount` is captured by value, so each entry keeps its own number; one shared callback or a
    // click that ran all three would not leave 1000 coins.
    for (const int amount : {100, 1000, 10000})
        EXPECT_NE(menu->RegisterDebugMenu("Add " + std::to_string(amount) + " coins",
                                          [&coins, amount] { coins += amount; }),
                  0);
    float speed = 0.0f;
    const int speedId = menu->RegisterDebugMenu("Speed", [&speed](float value) { speed = value; });

    Click(menu->enter->GetSceneObject());
    EXPECT_TRUE(menu->IsOpen());
    // The world steps once between opening the menu and reading the entries' rectangles for the
    // clicks.
    game->World().Step(1.0f / 60.0f);

    // The second entry's button, found on screen.
    cubeshot::DMItem* second = nullptr;
    for (auto& [id, item] : menu->items)
        if (item->labelText->text() == "Add 1000 coins") second = item.Get();
    ASSERT_NE(second, nullptr);
    Click(second->button->GetSceneObject());
    EXPECT_EQ(coins, 1000);

    cubeshot::DMItem* speedItem = menu->GetDMItem(speedId);
    // TypeText is given only the world, so this click is what picks the field that receives the
    // text.
    Click(speedItem->inputField->GetSceneObject());
    DM::TypeText(game->World(), "1.25");
    Click(speedItem->button->GetSceneObject());
    // 1.25 has an exact binary form, so the parsed value can be compared without a tolerance.
    EXPECT_EQ(speed, 1.25f);

    Click(menu->exit->GetSceneObject());
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

TEST_F(DebugStartSceneTest, InAShippedBuildTheMenuStaysHiddenAndRegistersNothing) {
    Start(false);
    DM* menu = DM::Instance(game->World());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->enterMenu->ActiveInHierarchy());
    // An id of 0 means the entry was refused; accepted entries get a nonzero one.
    EXPECT_EQ(menu->RegisterDebugMenu("Add 100 coins", [] {}), 0);
    DM::ToggleMenu(game->World());
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(DebugStartSceneTest, TheStartSceneWritesTheLogFileAndHoldsTheNotifications) {
    Start(false);
    ASSERT_NE(cubeshot::DebuggerComponent::Instance(game->World()), nullptr);
    auto* notifications = game->World().FindObjectOfType<cubeshot::MobileNotificationsComponent>();
    ASSERT_NE(notifications, nullptr);
    EXPECT_FALSE(notifications->mobileNotificationsDatas.empty());
    engine::Log::Info("from the start scene");
    // The message is logged before the pause because the component stops writing at a pause.
    game->World().SendApplicationPause(true);
    game.reset();
    std::ifstream in(folder / "Debugger.txt");
    std::ostringstream text;
    text << in.rdbuf();
    // The newlines on both sides match the message as a whole line, and a search is used because
    // start-up may log messages of its own.
    EXPECT_NE(text.str().find("\nfrom the start scene\n"), std::string::npos);
}

}  // namespace
