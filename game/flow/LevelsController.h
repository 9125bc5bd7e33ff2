#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "framework/ISingleComponent.h"
#include "framework/SerializedObservableData.h"
#include "game/flow/ClickType.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/LevelResult.h"

namespace engine {
class SceneLoadOperation;
}

namespace cubeshot {

class GameEventSystem;
class Level;
class LevelsDb;

/// Chooses, loads and sets up the level scenes, and turns clicks and level ends into the game
/// and loading states. Levels play in the authored order of `levelScenesNames`, then at random
/// with no immediate repeat. A restart resets the level in place; only a win loads a new scene,
/// in the background, switched in by the next click. Registers itself (mode None) when created;
/// lives under the start-up's persistent parent. Main thread only.
class LevelsController final : public engine::ComponentOf<LevelsController>, public ISingleComponent {
public:
    /// Once, by start-up, after the records are loaded: wires the controller and loads the first
    /// level scene (replacing the current one, at the end of the frame). `levelsDb` is the
    /// registered record, which lives for the whole process.
    void Setup(LevelsDb& levelsDb);

    /// Not used by any flow of the game: forgets every bought upgrade level and goes back to the
    /// first weapon.
    void ResetUpgradeData();

    LevelResult CurrentLevelResult() const { return currentLevelResult; }
    /// The level of the active level scene, once it is set up.
    Level* CurrentLevel() const { return currentLevel.Get(); }
    bool HasPendingLoad() const { return cacheAsyncOperation != nullptr; }
    const std::vector<std::string>& LevelScenesNames() const { return levelScenesNames; }
    void SetLevelScenesNames(std::vector<std::string> names) { levelScenesNames = std::move(names); }

    void Awake() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) { v.Field("levelScenesNames", levelScenesNames); }

private:
    void HandleInputClickType(ClickType inputClickType);
    void HandleMoveToResult();
    void HandleLevelEndCallback(LevelResult levelResult);
    void HandleActiveSceneChanged(engine::Scene previous, engine::Scene next);

    void CreateNewLevelSceneAsync();
    void SetupCurrentLevel();
    void StartNewLevel();
    void RestartCurrentLevel();
    void ContinueLevel();
    void StartGame();
    void CheckLevelActuality();
    /// The scene to play now; empty when the list is empty (logged).
    std::string GetNextLevel();
    int GetRandomLevelIndex();
    void LoadFailed(const std::string& sceneName, const std::string& error);
    static engine::Routine CheckingLevelLoadRoutine(engine::Ref<LevelsController> self,
                                                    std::shared_ptr<engine::SceneLoadOperation> operation);

    LevelsDb* Db() const;
    /// The record's progress value, sharing the record's life; null without a record.
    std::shared_ptr<SerializedObservableData<float>> Progress() const;
    GameEventSystem* Bus() const { return eventSystem.Get(); }

    std::vector<std::string> levelScenesNames;
    LevelResult currentLevelResult = LevelResult::LoseLevel;
    std::shared_ptr<engine::SceneLoadOperation> cacheAsyncOperation;
    engine::Ref<Level> currentLevel;
    engine::Ref<GameEventSystem> eventSystem;
    bool subscribed_ = false;
};

}  // namespace cubeshot
