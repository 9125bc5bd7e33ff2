#include "RealPlay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/bootstrap/AutoPlayer.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerInput.h"
#include "framework/MC.h"
#include "game/boosters/BoosterType.h"
#include "game/destruction/Cube.h"
#include "game/destruction/DestructionController.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/LevelsController.h"
#include "game/weapons/WeaponType.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"
#include "persistence/RewardedDb.h"
#include "persistence/TutorialDb.h"
#include "persistence/UpgradeDb.h"

namespace knockdown {
namespace {

using cubeshot::GameState;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
/// Frames the start scene and the first level need to load and set up (loads wait: one frame).
constexpr int kStartFrames = 3;
/// Menus, result screens and the bot's looks at them: far fewer frames than this.
constexpr int kMenuFrameLimit = 60 * 60;
/// Levels the bot may play: it plays on after each loss; the win ends the run before the game
/// sees it.
constexpr int kBotLevels = 1000;
/// Frames the heap may take to come to rest after the win.
constexpr int kSettleFrameLimit = 60 * 60;
/// A win share no sculpture reaches: the benchmark holds the game's win back (see PlayLevel).
constexpr int kUnreachablePercent = 100000;
/// The levels' floor has its top at y = 0: a cube whose centre is this far down lies under it.
constexpr float kUnderTheFloor = -0.6f;

template <class T>
T* Registered() {
    T* found = nullptr;
    cubeshot::MC::Instance().GetSingleComponent(nullptr, found, false);
    return found;
}

/// A fresh player data folder, removed with this object.
class DataFolder {
public:
    DataFolder() {
        std::error_code error;
        const auto base = std::filesystem::temp_directory_path(error);
        std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "knockdown-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~DataFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// The game as the headless host builds it: null renderer, loads finished in the frame that
/// started them (so that a seed repeats), the start scene loaded.
std::unique_ptr<cubeshot::GameBootstrap> StartGame(unsigned seed, const std::string& data) {
    auto game = std::make_unique<cubeshot::GameBootstrap>(cubeshot::BootstrapOptions{seed, data, ""});
    game->World().AddSystem<engine::NullRenderer>();
    game->Scenes().SetWaitForLoads(true);
    if (!game->LoadScene(cubeshot::GameBootstrap::kStartScene)) return nullptr;
    for (int i = 0; i < kStartFrames; ++i) game->World().Step(kFrame);
    return game;
}

/// Writes the save of a player who has won the levels before `levelIndex` and bought `weapon`
/// (through the records the shop's weapon purchase changes), completed the tutorial and used
/// every booster's free first go, so that the bot, which takes no advertisements, keeps its own
/// weapon throughout.
bool WriteSave(const std::string& data, int levelIndex, cubeshot::WeaponType weapon) {
    auto game = StartGame(1, data);
    if (game == nullptr) return false;
    auto* levels = Registered<cubeshot::LevelsDb>();
    auto* upgrades = Registered<cubeshot::UpgradeDb>();
    auto* tutorial = Registered<cubeshot::TutorialDb>();
    auto* rewarded = Registered<cubeshot::RewardedDb>();
    if (levels == nullptr || upgrades == nullptr || tutorial == nullptr || rewarded == nullptr) return false;
    levels->currentLevel = levelIndex;
    upgrades->currentWeapon.Value(weapon);
    tutorial->isTutorialCompleted = true;
    using cubeshot::BoosterType;
    rewarded->usedBoosterTypes = {BoosterType::AddAmmo, BoosterType::MoneyMultiplier,
                                  BoosterType::TempWeapon};
    game->World().SendApplicationPause(true);
    return true;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

std::vector<LevelSize> SurveyLevels() {
    std::vector<LevelSize> sizes;
    DataFolder data;
    if (data.path().empty()) return sizes;
    auto game = StartGame(1, data.path());
    auto* flow = game != nullptr ? Registered<cubeshot::LevelsController>() : nullptr;
    if (flow == nullptr) return sizes;
    const std::vector<std::string> names = flow->LevelScenesNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!game->LoadScene(names[i])) continue;
        game->World().Step(kFrame);
        const auto* controller = game->World().FindObjectOfType<cubeshot::DestructionController>();
        sizes.push_back(
            LevelSize{names[i], static_cast<int>(i),
                      controller != nullptr ? static_cast<int>(controller->AllCubes().size()) : 0});
    }
    return sizes;
}

LevelPlay PlayLevel(const LevelSize& level, cubeshot::WeaponType weapon, unsigned seed, int levelFrameLimit,
                    void (*setUp)(engine::PhysicsSystem&)) {
    LevelPlay run;
    std::atomic<int> errors{0};
    const auto listener = engine::Log::AddListener([&errors, &run](const engine::LogEntry& entry) {
        if (entry.level != engine::LogLevel::Error) return;
        if (errors++ == 0) run.firstError = entry.message;
    });
    DataFolder data;
    std::unique_ptr<cubeshot::GameBootstrap> game;
    if (!data.path().empty() && WriteSave(data.path(), level.index, weapon))
        game = StartGame(seed, data.path());
    auto* bus = game != nullptr ? Registered<cubeshot::GameEventSystem>() : nullptr;
    if (bus == nullptr || game->World().ActiveScene().name != level.scene) {
        ++errors;
        engine::Log::RemoveListener(listener);
        run.errors = errors.load();
        return run;
    }
    engine::World& world = game->World();
    auto& physics = engine::PhysicsSystem::Of(world);
    if (setUp != nullptr) setUp(physics);
    bus->PlayerShooted.Subscribe([&run](Vector3) { ++run.shots; });

    std::FILE* sink = std::fopen("/dev/null", "w");
    cubeshot::AutoPlayer bot(world, {kBotLevels, false}, sink != nullptr ? sink : stdout);
    run.frames.reserve(static_cast<std::size_t>(levelFrameLimit));
    run.contacts.reserve(static_cast<std::size_t>(levelFrameLimit));
    cubeshot::DestructionController* controller = nullptr;
    int target = 0;
    long long levelAllocations = 0;
    long long fellOutBefore = 0;
    bool wasPlaying = false;
    bool losing = false;
    for (int menuFrames = 0; menuFrames < kMenuFrameLimit;) {
        if (controller == nullptr && bus->CurrentGameState() == GameState::MainMenu) {
            controller = Registered<cubeshot::DestructionController>();
            if (controller == nullptr) break;
            // The game hides the sculpture in the frame of the win (its result screen follows):
            // the benchmark takes the win share's count from the level and raises the game's own
            // target out of reach, so that the heap stays for the settling and the final wake.
            // Before the win only the published progress share differs from the game's: the
            // progress bar, and the reward draw on a lost try's result screen.
            target = controller->TargetDestructionAmount();
            std::shared_ptr<cubeshot::LevelsDb> levels;
            cubeshot::MC::Instance().GetSingleComponent(static_cast<const void*>(nullptr), levels, true);
            controller->Setup(kUnreachablePercent,
                              levels != nullptr ? std::shared_ptr<cubeshot::SerializedObservableData<float>>(
                                                      levels, &levels->currentLevelDestructionProgress)
                                                : nullptr);
        }
        bot.Update();
        const bool playing = bus->CurrentGameState() == GameState::Game;
        if (playing && !wasPlaying) fellOutBefore = physics.Stats().fellOut;
        wasPlaying = playing;
        const long long allocationsBefore = Allocations();
        const auto start = std::chrono::steady_clock::now();
        world.Step(kFrame);
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        if (playing) levelAllocations += Allocations() - allocationsBefore;
        if (!playing) {
            ++menuFrames;
            if (bus->CurrentGameState() == GameState::LoseResult && !losing) ++run.losses;
            losing = bus->CurrentGameState() == GameState::LoseResult;
            continue;
        }
        losing = false;
        run.frames.push_back(ms);
        const engine::PhysicsStats stats = physics.Stats();
        run.peakLive = std::max(run.peakLive, stats.live);
        run.contacts.push_back(stats.contactPoints);
        if (controller != nullptr && controller->CurrentDestructionAmount() >= target) {
            run.wonFrame = static_cast<int>(run.frames.size());
            break;
        }
        if (static_cast<int>(run.frames.size()) >= levelFrameLimit) break;
    }
    run.timedAllocations = static_cast<double>(levelAllocations) /
                           static_cast<double>(std::max<std::size_t>(1, run.frames.size()));
    if (const auto* player = Registered<cubeshot::PlayerDb>()) {
        run.earnings = player->currentLevelEarnings;
        run.weapon = static_cast<int>(player->currentWeaponType);
    }
    // The finger lifts: the weapon stops firing, bullets in flight fly on.
    engine::PointerInput::Of(world).CancelAll();
    if (controller != nullptr)
        FinishKnockdown(world, controller->AllCubes(), kSettleFrameLimit, kUnderTheFloor, fellOutBefore, run);
    game.reset();
    if (sink != nullptr) std::fclose(sink);
    engine::Log::RemoveListener(listener);
    run.errors = errors.load();
    return run;
}

}  // namespace knockdown
