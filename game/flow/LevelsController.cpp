/*
 * Steers the game from level to level. Setup subscribes to the bus and to scene changes and loads
 * the first scene; once a scene becomes active, SetupCurrentLevel picks up its Level from the
 * registry. A level end is stored and passed to the bus, and the result state follows only when
 * the bus raises MoveToResultCallback. After a win the next scene loads in the background and is
 * held in cacheAsyncOperation until a click releases it. The level record decides which scene
 * comes next, so it must be loaded before Setup.
 */
#include "game/flow/LevelsController.h"

#include <fmt/format.h>

#include "engine/content/SceneLoadOperation.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/Level.h"
#include "persistence/LevelsDb.h"
#include "persistence/UpgradeDb.h"

namespace cubeshot {
namespace {

// A background load reports at most 0.9 until its activation is allowed.
constexpr float kLoadedProgress = 0.8f;

}  // namespace

void LevelsController::Awake() {
    MC::Instance().Add<LevelsController>(this, SetMode::None);
}

void LevelsController::OnDestroy() {
    if (!subscribed_) return;
    if (auto* bus = Bus()) {
        bus->InputClickCallback.Unsubscribe(this, &LevelsController::HandleInputClickType);
        bus->MoveToResultCallback.Unsubscribe(this, &LevelsController::HandleMoveToResult);
    }
    GetWorld().ActiveSceneChanged.Unsubscribe(this, &LevelsController::HandleActiveSceneChanged);
    if (auto* level = currentLevel.Get())
        level->LevelEndCallback.Unsubscribe(this, &LevelsController::HandleLevelEndCallback);
    subscribed_ = false;
}

LevelsDb* LevelsController::Db() const {
    // Re-taken per use: the registry holds the record, which a reload of the records replaces.
    LevelsDb* db = nullptr;
    MC::Instance().GetSingleComponent(this, db, true);
    return db;
}

std::shared_ptr<SerializedObservableData<float>> LevelsController::Progress() const {
    std::shared_ptr<LevelsDb> db;
    if (!MC::Instance().GetSingleComponent(this, db, true) || db == nullptr) return nullptr;
    // Builds a pointer to the member that shares ownership of the whole record, so the record
    // stays alive while a level part still holds the progress value.
    return {db, &db->currentLevelDestructionProgress};
}

void LevelsController::Setup(LevelsDb& /*levelsDb*/) {
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    if (auto* bus = Bus()) bus->HandleChangeGameState(GameState::Initialization);
    if (!subscribed_) {
        if (auto* bus = Bus()) {
            bus->InputClickCallback.Subscribe(this, &LevelsController::HandleInputClickType);
            bus->MoveToResultCallback.Subscribe(this, &LevelsController::HandleMoveToResult);
        }
        // Subscribed before the first LoadScene below, since that scene's activation is what leads
        // to SetupCurrentLevel.
        GetWorld().ActiveSceneChanged.Subscribe(this, &LevelsController::HandleActiveSceneChanged);
        subscribed_ = true;
    }
    const std::string scene = GetNextLevel();
    if (scene.empty()) return;
    auto* scenes = GetWorld().GetSystem<engine::SceneManager>();
    if (scenes == nullptr) {
        engine::Log::Error("No scene manager: the level scenes cannot be loaded", this);
        return;
    }
    if (!scenes->LoadScene(scene)) LoadFailed(scene, "see the error above");
}

void LevelsController::HandleActiveSceneChanged(engine::Scene /*previous*/, engine::Scene /*next*/) {
    SetupCurrentLevel();
}

void LevelsController::SetupCurrentLevel() {
    if (auto* old = currentLevel.Get())
        old->LevelEndCallback.Unsubscribe(this, &LevelsController::HandleLevelEndCallback);
    Level* level = nullptr;
    MC::Instance().GetSingleComponent(this, level, true);
    // Stored even when null, so later clicks act on no level rather than on the previous one.
    currentLevel = engine::Ref<Level>(level);
    auto progress = Progress();
    if (level == nullptr || progress == nullptr) {
        engine::Log::Error(
            fmt::format("The scene {0} holds no Level: nothing to play", GetWorld().ActiveScene().name),
            this);
        return;
    }
    // The level is wired before its end is listened to, and the menu state comes last, so bus
    // listeners meet a level that is already set up.
    level->Setup(std::move(progress));
    level->LevelEndCallback.Subscribe(this, &LevelsController::HandleLevelEndCallback);
    if (auto* bus = Bus()) bus->HandleChangeGameState(GameState::MainMenu);
}

void LevelsController::StartGame() {
    CheckLevelActuality();
    if (auto* level = currentLevel.Get()) level->StartGame();
    if (auto* bus = Bus()) {
        bus->HandleChangeLevelLoadingState(LevelLoadingState::Run);
        bus->HandleChangeGameState(GameState::Game);
    }
    if (auto* db = Db()) db->isFirstTrySession = true;
}

// Lets a held scene switch in and forgets the load, so the next call does nothing until another
// win starts a new one.
void LevelsController::CheckLevelActuality() {
    if (cacheAsyncOperation == nullptr) return;
    cacheAsyncOperation->SetAllowSceneActivation(true);
    cacheAsyncOperation = nullptr;
}

void LevelsController::HandleLevelEndCallback(LevelResult levelResult) {
    // Stored before the bus is told, because HandleMoveToResult chooses its branch from this
    // value.
    currentLevelResult = levelResult;
    if (auto* bus = Bus()) bus->HandleLevelCompleteWithResult();
}

void LevelsController::HandleMoveToResult() {
    auto* bus = Bus();
    if (currentLevelResult == LevelResult::WinLevel) {
        if (bus != nullptr) bus->HandleChangeGameState(GameState::WinResult);
        if (auto* level = currentLevel.Get()) level->DisableLevel();
        StartNewLevel();
    } else {
        if (bus != nullptr) bus->HandleChangeGameState(GameState::LoseResult);
    }
}

void LevelsController::StartNewLevel() {
    if (auto* db = Db()) {
        // The index has to be cleared, or GetNextLevel would repeat the stored random scene once
        // the authored list is used up. With 5 scenes, winning level 4 moves currentLevel to 5,
        // past the last index, and a random scene is drawn.
        db->currentLevelPrefabIndex = LevelsDb::kNoIndex;
        db->currentLevel += 1;
        db->sessionTryAmount = 0;
    }
    CreateNewLevelSceneAsync();
}

void LevelsController::CreateNewLevelSceneAsync() {
    if (auto* bus = Bus()) bus->HandleChangeLevelLoadingState(LevelLoadingState::Prepare);
    const std::string scene = GetNextLevel();
    auto* scenes = GetWorld().GetSystem<engine::SceneManager>();
    if (scene.empty() || scenes == nullptr) return;
    auto operation = scenes->LoadSceneAsync(scene);
    // Holds the finished scene back while the result is shown; without this it could replace the
    // level before the player clicks.
    operation->SetAllowSceneActivation(false);
    cacheAsyncOperation = operation;
    StartRoutine(CheckingLevelLoadRoutine(engine::Ref<LevelsController>(this), operation));
}

// Polls once per frame until the load fails or passes 0.8: a report of 0.8 still waits, 0.9 ends
// the loop. The controller is checked again after each wait, and the routine gives up if it has
// been destroyed.
engine::Routine LevelsController::CheckingLevelLoadRoutine(
    engine::Ref<LevelsController> self, std::shared_ptr<engine::SceneLoadOperation> operation) {
    // The routine keeps its own reference: a click may release (and forget) the load meanwhile.
    while (!operation->Failed() && operation->Progress() <= kLoadedProgress) {
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    LevelsController* controller = self.Get();
    if (controller == nullptr) co_return;
    if (operation->Failed()) {
        controller->LoadFailed(operation->SceneName(), operation->Error());
        co_return;
    }
    if (auto* bus = controller->Bus()) bus->HandleChangeLevelLoadingState(LevelLoadingState::Loaded);
}

void LevelsController::LoadFailed(const std::string& sceneName, const std::string& error) {
    engine::Log::Error(fmt::format("The level scene {0} could not be loaded: {1}", sceneName, error), this);
    if (cacheAsyncOperation != nullptr && cacheAsyncOperation->SceneName() == sceneName)
        cacheAsyncOperation = nullptr;
    // Back to the menu on the level that is still loaded, so the player can go on.
    if (auto* level = currentLevel.Get()) {
        // Setup starts the old level afresh with its progress at 0. The subscription to its
        // LevelEndCallback is still in place from SetupCurrentLevel, so it is not repeated.
        level->Setup(Progress());
        if (auto* bus = Bus()) {
            bus->HandleChangeLevelLoadingState(LevelLoadingState::Loaded);
            bus->HandleChangeGameState(GameState::MainMenu);
        }
    }
}

void LevelsController::RestartCurrentLevel() {
    if (auto* db = Db()) {
        db->sessionTryAmount += 1;
        db->isFirstTrySession = false;
    }
    if (auto* level = currentLevel.Get()) level->ResetToStart();
    // After a win a load is waiting, so this click also lets the new scene in; after a loss
    // nothing is pending and the reset level stays in play.
    CheckLevelActuality();
}

void LevelsController::ContinueLevel() {
    if (auto* db = Db()) db->isFirstTrySession = false;
    if (auto* level = currentLevel.Get()) level->ContinueLevel();
}

void LevelsController::HandleInputClickType(ClickType inputClickType) {
    auto* bus = Bus();
    switch (inputClickType) {
        case ClickType::GoToMainMenu:
            if (bus != nullptr) bus->HandleChangeGameState(GameState::MainMenu);
            RestartCurrentLevel();
            break;
        case ClickType::StartLevel:
            StartGame();
            break;
        case ClickType::ContinueLevel:
            if (bus != nullptr) bus->HandleChangeGameState(GameState::Game);
            ContinueLevel();
            break;
        case ClickType::RestartLevel:
            RestartCurrentLevel();
            StartGame();
            break;
    }
}

// Picks from the record in three steps. With 3 scenes, currentLevel 1 gives scene 1 and stores
// that index; currentLevel 7 with a stored index of 2 gives scene 2 again, so a random level stays
// the same until it is won; without a usable index a new one is drawn.
std::string LevelsController::GetNextLevel() {
    const int count = static_cast<int>(levelScenesNames.size());
    if (count == 0) {
        engine::Log::Error("The level scene list is empty: no level can be played", this);
        return {};
    }
    LevelsDb* db = Db();
    if (db == nullptr) return levelScenesNames.front();
    if (db->currentLevel >= 0 && db->currentLevel < count) {
        db->currentLevelPrefabIndex = db->currentLevel;
        return levelScenesNames[static_cast<std::size_t>(db->currentLevel)];
    }
    // A stored index beyond the list (the content changed since the save) counts as none.
    if (db->currentLevelPrefabIndex >= 0 && db->currentLevelPrefabIndex < count)
        return levelScenesNames[static_cast<std::size_t>(db->currentLevelPrefabIndex)];
    return levelScenesNames[static_cast<std::size_t>(GetRandomLevelIndex())];
}

int LevelsController::GetRandomLevelIndex() {
    const int count = static_cast<int>(levelScenesNames.size());
    LevelsDb* db = Db();
    // One scene must not reach the loop below: once it was the last one drawn, each redraw would
    // be rejected and the loop would not end.
    if (count <= 1 || db == nullptr) {
        // With one scene there is nothing else to pick: it repeats.
        if (db != nullptr) db->currentLevelPrefabIndex = db->lastLevelPrefabIndex = 0;
        return 0;
    }
    engine::Random& random = GetWorld().GetRandom();
    int index = 0;
    // Draws until the index differs from the last one: with 2 stored, draws of 2, 2 and 0 give 0.
    do {
        index = random.Range(0, count);
    } while (index == db->lastLevelPrefabIndex);
    db->currentLevelPrefabIndex = index;
    db->lastLevelPrefabIndex = index;
    return index;
}

void LevelsController::ResetUpgradeData() {
    UpgradeDb* upgradeDb = nullptr;
    if (!MC::Instance().GetSingleComponent(this, upgradeDb, true)) return;
    upgradeDb->upgradeLvlData = {};
    upgradeDb->currentWeapon.Value(static_cast<WeaponType>(0));
}

}  // namespace cubeshot
