#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ISingleComponent.h"
#include "framework/OwnedEvent.h"
#include "framework/SerializedObservableData.h"
#include "game/destruction/DestructionController.h"
#include "game/flow/GameEventSystem.h"
#include "game/flow/LevelObjects.h"
#include "game/flow/LevelResult.h"

namespace cubeshot {

class DestructionController;
class GameEventSystem;
class LevelRewardController;

/// The one level of a level scene: wires the scene's parts together when the level flow sets the
/// scene up, starts, restarts and continues play, and ends it: a win when the destruction
/// controller reports the target share, a loss when the ammunition has stayed at 0 for
/// `endByAmmoDelay` seconds. One end per session: a pending loss is cancelled by a win, a
/// restart, a continue, a disable and by ammunition coming back, and checked again when it
/// fires. Registers itself (mode Force) when created.
class Level final : public engine::ComponentOf<Level>, public ISingleComponent {
    using LevelEndEvent = OwnedEvent<Level, LevelResult>;

public:
    LevelEndEvent LevelEndCallback;

    /// By the level flow when the scene has become active, with the level record's progress
    /// value (shared with its record, so it never dangles).
    void Setup(std::shared_ptr<SerializedObservableData<float>> currentLevelDestructionProgress);
    void StartGame();
    /// Restart in place (also the way back to the main menu): weapon, cubes, holes, earnings and
    /// the view point back to the start. The holes stay off until `StartGame`.
    void ResetToStart();
    /// Play on after a loss with a full clip; the cubes keep their state.
    void ContinueLevel();
    /// After a win, while the next scene loads: hides the sculpture, stops listening to ammo.
    void DisableLevel();

    /// Authoring check: fills the managers from the level's own object and logs each missing one.
    void ValidateLevelObjects();

    const LevelObjects& GetLevelObjects() const { return levelObjects; }
    std::int32_t TargetDestructionPercent() const { return targetDestructionPercent; }
    float EndByAmmoDelay() const { return endByAmmoDelay; }
    void SetEndByAmmoDelay(float seconds) { endByAmmoDelay = seconds; }
    void SetTargetDestructionPercent(std::int32_t percent) { targetDestructionPercent = percent; }
    bool LossPending() const { return endGameRoutine.IsRunning(); }
    /// The result screens' reward controller of this level, made anew by each `Setup`.
    const std::shared_ptr<LevelRewardController>& RewardController() const { return levelRewardController; }

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("levelObjects", levelObjects);
        v.Field("targetDestructionPercent", targetDestructionPercent);
        v.Field("endByAmmoDelay", endByAmmoDelay);
    }

private:
    void EndGameByEmptyAmmo(std::int32_t ammo);
    void Complete();
    void LevelEnd();
    void CancelPendingLoss();
    void ListenToAmmo(bool listen);
    static engine::Routine EndGameRoutine(engine::Ref<Level> self, float delay);

    LevelObjects levelObjects;
    std::int32_t targetDestructionPercent = 95;
    float endByAmmoDelay = 0.0f;
    engine::Ref<DestructionController> destructionController;
    engine::Ref<GameEventSystem> eventSystem;
    engine::RoutineHandle endGameRoutine;
    /// Owned here, registered weakly: it lives exactly as long as this level's set-up.
    std::shared_ptr<LevelRewardController> levelRewardController;
    bool listensToAmmo_ = false;
    bool listensToDestruction_ = false;
};

}  // namespace cubeshot
