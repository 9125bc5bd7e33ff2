#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/bootstrap/AutoPlayer.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "framework/MC.h"
#include "game/boosters/BoostersController.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/PlayerDb.h"
#include "services/AnalyticsController.h"
#include "services/IAnalyticsReporter.h"
#include "services/InternetConnectionController.h"
#include "services/OpenEventScript.h"

namespace {

using namespace cubeshot;

constexpr float kFrame = 1.0f / 60.0f;

std::string ContentDir() {
    return (std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content").string();
}

/// Runs the bot over `levels` levels; `perFrame` is called after every frame.
template <class PerFrame>
bool RunBot(GameBootstrap& game, int levels, PerFrame perFrame) {
    game.World().AddSystem<engine::NullRenderer>();
    game.Scenes().SetWaitForLoads(true);
    if (!game.LoadScene(GameBootstrap::kStartScene)) return false;
    std::FILE* out = std::tmpfile();
    AutoPlayer bot(game.World(), {levels, false}, out);
    for (int frame = 0; !bot.Done() && frame < 60 * 60 * 10 * levels; ++frame) {
        bot.Update();
        game.World().Step(kFrame);
        perFrame();
    }
    std::fclose(out);
    return bot.Done() && bot.LevelsPlayed() == levels;
}

// Start-up sets analytics and the connectivity controller up, and the notifications find the
// analytics reporter the wrapper provides.
TEST(ServicesSessionTest, TheStartSceneSetsTheServicesUpAndTheReporterIsFound) {
    testing_support::TempFolder data;
    engine::LogCapture log;
    GameBootstrap game({5, data.Path().string(), ContentDir()});
    ASSERT_TRUE(game.LoadScene(GameBootstrap::kStartScene));
    for (int frame = 0; frame < 6 * 60; ++frame) game.World().Step(kFrame);

    AnalyticsController* analytics = nullptr;
    ASSERT_TRUE(MC::Instance().GetSingleComponent(nullptr, analytics, false));
    EXPECT_FALSE(analytics->levelsDb.expired());
    EXPECT_FALSE(analytics->playerDb.expired());
    InternetConnectionController* connectivity = nullptr;
    ASSERT_TRUE(MC::Instance().GetSingleComponent(nullptr, connectivity, false));
    EXPECT_TRUE(connectivity->eventSystem.IsAlive());
    IAnalyticsReporter* reporter = nullptr;
    EXPECT_TRUE(MC::Instance().GetSingleComponent(nullptr, reporter, false));
    for (const auto& warning : log.Messages(engine::LogLevel::Warning)) {
        EXPECT_EQ(warning.find("timed out"), std::string::npos) << warning;
        EXPECT_EQ(warning.find("AnalyticsController"), std::string::npos) << warning;
        EXPECT_EQ(warning.find("InternetConnectionController"), std::string::npos) << warning;
    }
    // Off a phone the wrapper prints and warns; nothing reaches the analytics file but the app open.
    std::ifstream in(data / "analytics.jsonl");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, std::string(R"({"attribution":")") + OpenEventScript::AppOpenToken + "\"}");
    std::string more;
    EXPECT_FALSE(std::getline(in, more)) << more;
}

// A fresh player's first levels on a phone: the app open, then each level's start, start of
// play and completion, in that order, each with its level.
TEST(ServicesSessionTest, AMobileBotSessionWritesTheDocumentedEventsInOrder) {
    testing_support::TempFolder data;
    {
        BootstrapOptions options{3, data.Path().string(), ContentDir()};
        options.mobile = true;
        GameBootstrap game(options);
        // The default network is online: the no-internet window never shows.
        bool windowShown = false;
        ASSERT_TRUE(RunBot(game, 3, [&] {
            InternetConnectionController* controller = nullptr;
            if (MC::Instance().GetSingleComponent(nullptr, controller, false))
                windowShown = windowShown || controller->noInternetConnectionWindow.IsAlive();
        }));
        EXPECT_FALSE(windowShown);
    }
    std::ifstream in(data / "analytics.jsonl");
    std::vector<std::string> lines;
    const std::set<std::string> flow{"Level_Number_Start", "Session_Start", "Level_Number_Complete"};
    std::vector<std::string> attribution;
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << line;
        if (json.contains("attribution")) {
            attribution.push_back(json["attribution"]);
            EXPECT_TRUE(lines.empty()) << "the app open comes first";
            continue;
        }
        const std::string name = json["event"];
        if (!flow.contains(name)) continue;
        ASSERT_EQ(json["params"].size(), 1u) << line;
        lines.push_back(name + " " + json["params"][0][0].get<std::string>() + "=" +
                        json["params"][0][1].get<std::string>());
    }
    EXPECT_EQ(attribution, std::vector<std::string>{OpenEventScript::AppOpenToken});
    std::vector<std::string> expected;
    for (int level = 0; level < 3; ++level) {
        const std::string n = std::to_string(level);
        expected.push_back("Level_Number_Start Level_Number_Start=Level_" + n + "_Start");
        expected.push_back("Session_Start Session_Start=Level_" + n);
        expected.push_back("Level_Number_Complete Level_Number_Complete=Level_" + n + "_Complete");
    }
    EXPECT_EQ(lines, expected);
}

// The player's choices add their events: the bot (taking rewards) buys upgrades, takes boosters,
// rewards and the skin offer over four levels; then a restart, and a loss continued.
TEST(ServicesSessionTest, UpgradesBoostersRewardsSkinsRestartAndContinueAddTheirEvents) {
    testing_support::TempFolder data;
    {
        BootstrapOptions options{1, data.Path().string(), ContentDir()};
        options.mobile = true;
        GameBootstrap game(options);
        game.World().AddSystem<engine::NullRenderer>();
        game.Scenes().SetWaitForLoads(true);
        ASSERT_TRUE(game.LoadScene(GameBootstrap::kStartScene));
        // Each level draws its booster; the add-ammo one waits for a clip run down to 40 %, which
        // a bot with upgrades may never reach: offer the others, so that one shows in four levels.
        BoostersController* boosters = nullptr;
        ASSERT_TRUE(MC::Instance().GetSingleComponent(nullptr, boosters, false));
        std::erase_if(boosters->boosterConfigs,
                      [](const auto& config) { return config->GetBoosterType() == BoosterType::AddAmmo; });
        std::FILE* out = std::tmpfile();
        {
            AutoPlayer bot(game.World(), {4, true}, out);
            for (int frame = 0; !bot.Done() && frame < 60 * 60 * 10; ++frame) {
                bot.Update();
                game.World().Step(kFrame);
            }
            ASSERT_TRUE(bot.Done());
        }
        std::fclose(out);
        GameEventSystem* bus = nullptr;
        ASSERT_TRUE(MC::Instance().GetSingleComponent(nullptr, bus, false));
        auto step = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) game.World().Step(kFrame);
        };
        for (int i = 0; i < 60 * 20 && bus->CurrentGameState() != GameState::MainMenu; ++i) {
            if (bus->CurrentGameState() == GameState::WinResult &&
                bus->CurrentLevelLoadingState() == LevelLoadingState::Loaded)
                bus->HandleClickType(ClickType::GoToMainMenu);
            step(kFrame);
        }
        ASSERT_EQ(bus->CurrentGameState(), GameState::MainMenu);
        bus->HandleClickType(ClickType::StartLevel);
        bus->HandleClickType(ClickType::RestartLevel);
        PlayerDb* player = nullptr;
        ASSERT_TRUE(MC::Instance().GetSingleComponent(nullptr, player, false));
        player->currentAmmo.Value(0);
        step(5.0f);
        ASSERT_EQ(bus->CurrentGameState(), GameState::LoseResult);
        bus->HandleClickType(ClickType::ContinueLevel);
        step(0.5f);
    }
    std::ifstream in(data / "analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        const auto json = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << line;
        if (json.contains("event")) names.push_back(json["event"]);
    }
    auto count = [&](const std::string& name) { return std::count(names.begin(), names.end(), name); };
    for (const char* name : {"Gun_Upgrade", "Booster_Shown", "Booster_Activated", "Reward_Shown",
                             "Reward_Activated", "New_Skin", "Restart", "Session_Complete"})
        EXPECT_GE(count(name), 1) << name;
    // The level's own start, the restart's and the continue's each start a session.
    EXPECT_GE(count("Session_Start"), 4 + 2);
    // The loss completes a session and the continue starts the next.
    const auto loss = std::find(names.rbegin(), names.rend(), "Session_Complete");
    ASSERT_NE(loss, names.rend());
    EXPECT_NE(std::find(names.rbegin(), loss, "Session_Start"), loss)
        << "no session start after the continue";
}

// With a flaky network the no-internet window comes and goes, and the bot plays all its levels.
TEST(ServicesSessionTest, OnAFlakyNetworkTheWindowComesAndGoesAndTwentyLevelsArePlayed) {
    testing_support::TempFolder data;
    BootstrapOptions options{1, data.Path().string(), ContentDir()};
    options.network = engine::NetworkMode::Flaky;
    GameBootstrap game(options);
    int shown = 0;
    int hidden = 0;
    bool open = false;
    const bool played = RunBot(game, 20, [&] {
        InternetConnectionController* controller = nullptr;
        if (!MC::Instance().GetSingleComponent(nullptr, controller, false)) return;
        const bool now = controller->noInternetConnectionWindow.IsAlive();
        if (now && !open) ++shown;
        if (!now && open) ++hidden;
        open = now;
    });
    EXPECT_TRUE(played);
    EXPECT_GE(shown, 1);
    EXPECT_GE(hidden, 1);
    std::printf("no-internet window shown %d times, hidden %d times, game time %.1f s\n", shown, hidden,
                game.World().GetTime().time());
}

}  // namespace
