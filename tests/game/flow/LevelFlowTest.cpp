/*
 * Runs the real start-up over small scenes written to a temporary folder and drives the level flow
 * through bus clicks. The fixture writes the content, Start builds the game and begins recording
 * states, and the tests then click, knock cubes loose and step the world. A round is a start
 * click, a win, a wait until the next scene is loaded, and a second click that switches it in.
 * Stepping is by fixed frames, but a background load takes real time, so waiting for one also
 * sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/destruction/Cube.h"
#include "game/destruction/DestructionController.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsController.h"
#include "game/rewards/LevelRewardController.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"

namespace {

using cubeshot::ClickType;
using cubeshot::GameState;
using cubeshot::LevelLoadingState;

// A level scene of `cubes` stored cubes in a row, with the given grace delay.
std::string LevelScene(int cubes, float delay) {
    std::string children;
    std::string refs;
    for (int i = 0; i < cubes; ++i) {
        // Leaves room for two ids per cube: cube 0 has 11 for its Rigidbody and 12 for its Cube,
        // cube 3 has 41 and 42. That keeps clear of ids 1 and 2, which the level itself uses.
        const int id = 10 + i * 10;
        // The separator goes before each entry but the first, since JSON allows no trailing comma.
        if (i > 0) {
            children += ",";
            refs += ",";
        }
        children +=
            "{\"name\": \"Cube" + std::to_string(i) + "\", \"position\": [" + std::to_string(i) +
            ", 0.5, 0], \"components\": [{\"type\": \"Rigidbody\", \"id\": " + std::to_string(id + 1) +
            ", \"fields\": {\"isKinematic\": true}}, {\"type\": \"BoxCollider\"}, {\"type\": \"Cube\", "
            "\"id\": " +
            std::to_string(id + 2) +
            ", \"fields\": {\"config\": \"Cubes/Config\", \"rb\": {\"ref\": " + std::to_string(id + 1) +
            "}, \"defaultHealth\": 1}}]}";
        // Must be the id given to the Cube component above, or the controller's list would not
        // point at the cubes.
        refs += "{\"ref\": " + std::to_string(id + 2) + "}";
    }
    // With a target of 50 percent, two of four cubes are enough to win.
    return R"({"objects": [{"name": "Level", "id": 1, "components": [
        {"type": "Level", "fields": {"levelObjects": {"cubeHoleManager": {"ref": 2}}, "targetDestructionPercent": 50, "endByAmmoDelay": )" +
           std::to_string(delay) + R"(}},
        {"type": "CubeHoleManager", "id": 2}],
       "children": [{"name": "Sculpture", "components": [{"type": "DestructionController", "fields": {
          "cubeConfig": "Cubes/Config", "defaultCubeHealth": 1, "allCubes": [)" +
           refs + R"(]}}], "children": [)" + children + "]}]}]}";
}

/// The real start-up over small level scenes A, B and C: the flow's states and bus signals as a
/// player's clicks drive them.
class LevelFlowTest : public ::testing::Test {
protected:
    // Only writes files, so a test can still replace one of them before it calls Start.
    LevelFlowTest() : log(false) {
        Write("assets/Cubes/Config.json", R"({"type": "CubeConfig", "id": 200, "fields": {
            "activeLayer": {"layerIndex": 6}, "fallLayer": {"layerIndex": 7}}})");
        Write("scenes/Start.json",
              R"({"objects": [{"name": "GameRoot", "components": [{"type": "LocalDb", "id": 1}],
            "children": [{"name": "GameStart", "components": [{"type": "GameStart", "fields": {"localDb": {"ref": 1}}}]},
                         {"name": "Bus", "components": [{"type": "GameEventSystem"}]},
                         {"name": "Levels", "components": [{"type": "LevelsController",
                             "fields": {"levelScenesNames": ["A", "B", "C"]}}]}]}]})");
        // Knock(2) relies on the four cubes to reach the target, and the loss test's frame counts
        // rely on the 2 s delay.
        for (const char* name : {"A", "B", "C"})
            Write(std::string("scenes/") + name + ".json", LevelScene(4, 2.0f));
    }

    // Creates the folders first because ofstream does not, and replaces a file that already
    // exists. The temporary stream closes at the end of its statement, so the text is on disk when
    // the game reads it.
    void Write(const std::string& relative, const std::string& text) {
        const auto file = folder.Path() / "content" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Subscribes only after the two set-up frames, so `states` and `loading` begin with what the
    // test's own clicks cause and not with the start-up's changes.
    void Start() {
        game = std::make_unique<cubeshot::GameBootstrap>(cubeshot::BootstrapOptions{
            7, (folder.Path() / "data").string(), (folder.Path() / "content").string()});
        ASSERT_TRUE(game->LoadScene(cubeshot::GameBootstrap::kStartScene));
        Step(2);
        bus = Bus();
        ASSERT_NE(bus, nullptr);
        bus->ChangedGameStateCallback.Subscribe([this](GameState state) { states.push_back(state); });
        bus->ChangedLevelLoadingStateCallback.Subscribe(
            [this](LevelLoadingState state) { loading.push_back(state); });
    }

    // Sixty frames make one second of world time, whatever the real time taken.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) game->World().Step(1.0f / 60.0f);
    }
    /// Steps until `done` (a background load needs real time), at most ~10 s.
    template <class Pred>
    void StepUntil(Pred done) {
        // Running out of tries is not reported here; the caller's next expectation has to notice
        // it. The 2000 frames also move the world on by about 33 s.
        for (int i = 0; i < 2000 && !done(); ++i) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    cubeshot::GameEventSystem* Bus() {
        cubeshot::GameEventSystem* found = nullptr;
        cubeshot::MC::Instance().GetSingleComponent(nullptr, found, false);
        return found;
    }
    // Looks the component up on each call, because a level switch registers new ones and an older
    // pointer may no longer be the current one.
    template <class T>
    T* Registered() {
        T* found = nullptr;
        cubeshot::MC::Instance().GetSingleComponent(nullptr, found, false);
        return found;
    }
    std::string ActiveScene() { return game->World().ActiveScene().name; }

    /// Knocks `count` intact cubes of the current level loose.
    void Knock(int count) {
        auto* controller = Registered<cubeshot::DestructionController>();
        ASSERT_NE(controller, nullptr);
        for (const auto& ref : controller->AllCubes()) {
            // Stops once enough cubes are loose. If the level has fewer intact ones, it knocks
            // those and reports nothing.
            if (count == 0) break;
            cubeshot::Cube* cube = ref.Get();
            // Cubes that are gone or already hit do not count, so a second call goes on to fresh
            // ones.
            if (cube == nullptr || !cube->CanHitting()) continue;
            // PreDamage comes before TakeDamage, with 5 set against the scene's health of 1.
            cube->PreDamage(5.0f);
            cube->TakeDamage({0, 0, 1});
            --count;
        }
    }
    // Needs a level in play. Knocking the cubes ends the level, but the result state is reached
    // only through the MoveToResult signal.
    void Win() {
        Knock(2);
        bus->HandleMoveToResult();  // what the skin offer does once it is done
    }
    void SetAmmo(int ammo) { Registered<cubeshot::PlayerDb>()->currentAmmo.Value(ammo); }

    engine::LogCapture log;
    testing_support::TempFolder folder;
    // Declared after `folder`, so it is destroyed first and its files are still there while it
    // shuts down.
    std::unique_ptr<cubeshot::GameBootstrap> game;
    // Owned by the game's world: it dangles once `game` is reset, until Start fetches the new one.
    cubeshot::GameEventSystem* bus = nullptr;
    std::vector<GameState> states;
    std::vector<LevelLoadingState> loading;
};

TEST_F(LevelFlowTest, AWinLoadsTheNextLevelInTheBackgroundAndTheNextClickSwitchesItIn) {
    Start();
    EXPECT_EQ(ActiveScene(), "A");
    EXPECT_EQ(bus->CurrentGameState(), GameState::MainMenu);

    bus->HandleClickType(ClickType::StartLevel);
    int levelEnds = 0;
    // Subscribes on this level's own instance, so the count covers level A alone.
    Registered<cubeshot::Level>()->LevelEndCallback.Subscribe([&](cubeshot::LevelResult) { ++levelEnds; });
    Win();
    EXPECT_EQ(levelEnds, 1);
    EXPECT_EQ(bus->CurrentGameState(), GameState::WinResult);
    StepUntil([&] { return bus->CurrentLevelLoadingState() == LevelLoadingState::Loaded; });
    EXPECT_EQ(ActiveScene(), "A") << "held back until the next click";
    // The stored index has already moved from 0 to 1 while scene A is still active.
    EXPECT_EQ(Registered<cubeshot::LevelsDb>()->currentLevel, 1);

    // The same click that started play now switches in the loaded level, because a win is pending.
    bus->HandleClickType(ClickType::StartLevel);
    Step(2);
    EXPECT_EQ(ActiveScene(), "B");
    EXPECT_EQ(bus->CurrentGameState(), GameState::MainMenu);
    // Game comes from the first click and WinResult from the win; the second click gives Game
    // again before level B sets MainMenu.
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Game, GameState::WinResult, GameState::Game,
                                              GameState::MainMenu}));
    EXPECT_EQ(loading, (std::vector<LevelLoadingState>{LevelLoadingState::Run, LevelLoadingState::Prepare,
                                                       LevelLoadingState::Loaded, LevelLoadingState::Run}));
}

// Eight rounds after the starting scene give nine names: three authored, then six random.
TEST_F(LevelFlowTest, TheAuthoredOrderComesFirstThenRandomScenesWithoutARepeat) {
    Start();
    std::vector<std::string> played{ActiveScene()};
    for (int level = 0; level < 8; ++level) {
        bus->HandleClickType(ClickType::StartLevel);
        Win();
        // The click that ended the previous round set the state to Run, so a Loaded seen here
        // belongs to this round.
        StepUntil([&] { return bus->CurrentLevelLoadingState() == LevelLoadingState::Loaded; });
        bus->HandleClickType(ClickType::StartLevel);
        Step(2);
        played.push_back(ActiveScene());
    }
    ASSERT_EQ(played.size(), 9u);
    EXPECT_EQ((std::vector<std::string>(played.begin(), played.begin() + 3)),
              (std::vector<std::string>{"A", "B", "C"}));
    // Starts at 4 so that both scenes compared are random picks; the first pick, at index 3, is
    // not held against C.
    for (std::size_t i = 4; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "level " << i;
}

TEST_F(LevelFlowTest, ALossComesAfterTheGraceDelayAndAWinInsideItEndsTheSessionOnce) {
    struct Case {
        const char* name;
        bool winInside;
        bool ammoBack;
        GameState expected;
    };
    for (const Case& c : {Case{"loss", false, false, GameState::LoseResult},
                          Case{"win inside the delay", true, false, GameState::WinResult},
                          Case{"ammo back inside the delay", false, true, GameState::Game}}) {
        SCOPED_TRACE(c.name);
        Start();
        bus->HandleClickType(ClickType::StartLevel);
        std::vector<cubeshot::LevelResult> ends;
        Registered<cubeshot::Level>()->LevelEndCallback.Subscribe(
            [&](cubeshot::LevelResult result) { ends.push_back(result); });
        // Stands in for the second half of Win, which is why the case below calls Knock alone.
        bus->LevelCompleteWithResultCallback.Subscribe([this] { bus->HandleMoveToResult(); });
        SetAmmo(0);
        Step(60);  // 1 s of the 2 s delay
        EXPECT_TRUE(ends.empty());
        if (c.winInside) Knock(2);
        if (c.ammoBack) SetAmmo(5);
        // Makes 150 frames, or 2.5 s, which is past the 2 s delay. A countdown left running after
        // the win would add a second end here.
        Step(90);
        EXPECT_EQ(ends.size(), c.expected == GameState::Game ? 0u : 1u);
        EXPECT_EQ(bus->CurrentGameState(), c.expected);
        // The game goes before `ends` does, as its listener refers to that local. The recorded
        // lists are members and would otherwise carry over into the next case.
        game.reset();
        states.clear();
        loading.clear();
    }
}

TEST_F(LevelFlowTest, RestartKeepsTheFirstTryFlagAndContinueClearsIt) {
    Start();
    auto* db = Registered<cubeshot::LevelsDb>();
    bus->HandleClickType(ClickType::StartLevel);
    bus->HandleClickType(ClickType::RestartLevel);
    EXPECT_TRUE(db->isFirstTrySession);
    // One start and one restart leave the count at 1.
    EXPECT_EQ(db->sessionTryAmount, 1);
    bus->HandleClickType(ClickType::ContinueLevel);
    EXPECT_FALSE(db->isFirstTrySession);
    EXPECT_EQ(ActiveScene(), "A") << "restart and continue load nothing";
}

TEST_F(LevelFlowTest, AStoredIndexBeyondTheListAndASingleSceneArePickedSafely) {
    // Replaces the fixture's start scene, which works only because Start has not run yet.
    Write("scenes/Start.json",
          R"({"objects": [{"name": "GameRoot", "components": [{"type": "LocalDb", "id": 1}],
        "children": [{"name": "GameStart", "components": [{"type": "GameStart", "fields": {"localDb": {"ref": 1}}}]},
                     {"name": "Bus", "components": [{"type": "GameEventSystem"}]},
                     {"name": "Levels", "components": [{"type": "LevelsController",
                         "fields": {"levelScenesNames": ["A"]}}]}]}]})");
    Start();
    auto* db = Registered<cubeshot::LevelsDb>();
    // Beyond the authored list, with a stale random index from an older, longer list.
    db->currentLevel = 5;
    // An index of 40 lies outside a list of one and must be replaced, ending at 0. Since A is the
    // only choice, the rule against repeats has to give way.
    db->currentLevelPrefabIndex = 40;
    for (int i = 0; i < 2; ++i) {
        bus->HandleClickType(ClickType::StartLevel);
        Win();
        StepUntil([&] { return bus->CurrentLevelLoadingState() == LevelLoadingState::Loaded; });
        bus->HandleClickType(ClickType::StartLevel);
        Step(2);
        EXPECT_EQ(ActiveScene(), "A");
    }
    EXPECT_EQ(db->currentLevelPrefabIndex, 0);
}

}  // namespace

namespace {

TEST_F(LevelFlowTest, EachLevelRegistersItsOwnRewardControllerWhichOutlivesRestartsAndContinues) {
    Start();
    auto* first = Registered<cubeshot::LevelRewardController>();
    ASSERT_NE(first, nullptr);
    // A value other than the default, so that a controller recreated or reset by the clicks would
    // be noticed.
    first->InitRewardType(cubeshot::RewardedType::FillTheClip);
    bus->HandleClickType(ClickType::StartLevel);
    bus->HandleClickType(ClickType::RestartLevel);
    bus->HandleClickType(ClickType::ContinueLevel);
    EXPECT_EQ(Registered<cubeshot::LevelRewardController>(), first);
    EXPECT_EQ(first->LastReward(), cubeshot::RewardedType::FillTheClip);

    Win();
    StepUntil([&] { return bus->CurrentLevelLoadingState() == LevelLoadingState::Loaded; });
    bus->HandleClickType(ClickType::StartLevel);
    Step(2);
    ASSERT_EQ(ActiveScene(), "B");
    auto* next = Registered<cubeshot::LevelRewardController>();
    ASSERT_NE(next, nullptr);
    // Checks the state and not the pointer, since a new object may reuse a freed one's address.
    EXPECT_EQ(next->LastReward(), cubeshot::RewardedType::None);
}

}  // namespace
