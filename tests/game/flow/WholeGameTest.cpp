#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "app/bootstrap/AutoPlayer.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/PlayerDb.h"
#include "persistence/ProjectData.h"

namespace {

using cubeshot::ClickType;
using cubeshot::GameState;
using cubeshot::LevelLoadingState;

template <class T>
T* Registered() {
    T* found = nullptr;
    cubeshot::MC::Instance().GetSingleComponent(nullptr, found, false);
    return found;
}

// The real start scene and the authored levels, played through from the main menu: the bot wins
// the first level through the pointer path, the second is lost by ammunition, continued,
// restarted and left for the menu; then the pause writes the save.
TEST(WholeGameTest, MenuWinNextLevelLossContinueRestartMenuAndTheSaveHoldsTheProgress) {
    engine::LogCapture log(false);
    testing_support::TempFolder folder;
    const std::string data = (folder.Path() / "data").string();
    auto game = std::make_unique<cubeshot::GameBootstrap>(cubeshot::BootstrapOptions{1, data, ""});
    game->Scenes().SetWaitForLoads(true);
    ASSERT_TRUE(game->LoadScene(cubeshot::GameBootstrap::kStartScene));
    engine::World& world = game->World();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    };
    step(2);
    auto* bus = Registered<cubeshot::GameEventSystem>();
    ASSERT_NE(bus, nullptr);
    std::vector<GameState> states;
    std::vector<LevelLoadingState> loading;
    bus->ChangedGameStateCallback.Subscribe([&](GameState state) { states.push_back(state); });
    bus->ChangedLevelLoadingStateCallback.Subscribe(
        [&](LevelLoadingState state) { loading.push_back(state); });
    EXPECT_EQ(world.ActiveScene().name, "Level01");
    EXPECT_EQ(bus->CurrentGameState(), GameState::MainMenu);

    // A win, as a player earns it.
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    {
        cubeshot::AutoPlayer bot(world, {1, false}, sink);
        for (int i = 0; i < 60 * 120 && !bot.Done(); ++i) {
            bot.Update();
            step(1);
        }
        ASSERT_TRUE(bot.Done());
        EXPECT_EQ(bot.Wins(), 1);
    }
    std::fclose(sink);
    EXPECT_EQ(bus->CurrentGameState(), GameState::WinResult);
    for (int i = 0; i < 10 && bus->CurrentLevelLoadingState() != LevelLoadingState::Loaded; ++i) step(1);
    ASSERT_EQ(bus->CurrentLevelLoadingState(), LevelLoadingState::Loaded);
    EXPECT_EQ(world.ActiveScene().name, "Level01") << "the next level waits for the click";
    bus->HandleClickType(ClickType::GoToMainMenu);
    step(2);
    EXPECT_EQ(world.ActiveScene().name, "Level02");
    EXPECT_EQ(bus->CurrentGameState(), GameState::MainMenu);
    const std::int32_t money = Registered<cubeshot::PlayerDb>()->moneyAmount.Value();
    EXPECT_GT(money, 0) << "knocked cubes fell into the holes";

    // A loss by ammunition comes after the grace delay (2 s), not before.
    bus->HandleClickType(ClickType::StartLevel);
    auto* player = Registered<cubeshot::PlayerDb>();
    const std::int32_t fullClip = player->currentAmmo.Value();
    ASSERT_GT(fullClip, 0);
    player->currentAmmo.Value(0);
    step(60);
    EXPECT_EQ(bus->CurrentGameState(), GameState::Game);
    step(90);
    EXPECT_EQ(bus->CurrentGameState(), GameState::LoseResult);

    bus->HandleClickType(ClickType::ContinueLevel);
    EXPECT_EQ(bus->CurrentGameState(), GameState::Game);
    bus->HandleClickType(ClickType::RestartLevel);
    EXPECT_EQ(bus->CurrentGameState(), GameState::Game);
    EXPECT_EQ(player->currentAmmo.Value(), fullClip) << "a restart refills the clip";
    bus->HandleClickType(ClickType::GoToMainMenu);
    step(2);
    EXPECT_EQ(bus->CurrentGameState(), GameState::MainMenu);
    EXPECT_EQ(world.ActiveScene().name, "Level02");

    // The menu state comes twice on the way to the next level: from the click, then from the new
    // level's set-up; each start of play is a run of the loading state.
    using S = GameState;
    EXPECT_EQ(states, (std::vector<S>{S::Game, S::WinResult, S::MainMenu, S::MainMenu, S::Game, S::LoseResult,
                                      S::Game, S::Game, S::MainMenu}));
    using L = LevelLoadingState;
    EXPECT_EQ(loading, (std::vector<L>{L::Run, L::Prepare, L::Loaded, L::Run, L::Run}));

    // The pause writes the save; it decodes to the progress.
    world.SendApplicationPause(true);
    std::ifstream file(std::filesystem::path(data) / cubeshot::ProjectData::kFileName, std::ios::binary);
    ASSERT_TRUE(file) << "no save after the pause";
    const std::string encoded((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto decoded = cubeshot::BinaryEncryption::DecodeText(encoded);
    ASSERT_TRUE(decoded) << decoded.Error();
    const auto save = nlohmann::json::parse(decoded.Value());
    EXPECT_EQ(save["levelsDb"]["currentLevel"], 1);
    EXPECT_EQ(save["playerDb"]["moneyAmount"]["value"], money);
}

}  // namespace
