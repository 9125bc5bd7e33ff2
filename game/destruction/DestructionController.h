#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/OwnedEvent.h"
#include "engine/core/Ref.h"
#include "framework/ISingleComponent.h"
#include "framework/SerializedDictionary.h"
#include "framework/SerializedObservableData.h"
#include "game/destruction/CubeConfig.h"
#include "game/destruction/TransformData.h"

namespace cubeshot {

class Cube;

/// The sculpture's root: knows every cube, turns a physics hit into its cube by one lookup,
/// counts the cubes knocked loose, publishes the level's destruction progress and signals the
/// win share. Registers itself in the registry (mode `Force`) when created.
class DestructionController final : public engine::ComponentOf<DestructionController>,
                                    public ISingleComponent {
public:
    /// Room for a 50 x 50 sculpture without growing during `Setup`.
    static constexpr std::size_t kCubesCapacity = 2500;

    DestructionController();

    /// Raised when the knocked cubes reach the target, and again on every later knock.
    engine::OwnedEvent<DestructionController> DestructedCallback;
    /// Raised with each cube knocked loose, after the progress has been updated.
    engine::OwnedEvent<DestructionController, Cube&> CubeDestroyed;

    /// Instance id of a cube's object to the cube; filled by `Setup`.
    const SerializedDictionary<int, engine::Ref<Cube>>& CubesDataByInstanceId() const {
        return cubesDataByInstanceId;
    }
    const std::vector<engine::Ref<Cube>>& AllCubes() const { return allCubes; }
    int TargetDestructionAmount() const { return targetDestructionAmount; }
    int CurrentDestructionAmount() const { return currentDestructionAmount; }
    const std::shared_ptr<CubeConfig>& GetCubeConfig() const { return cubeConfig; }

    // Configuration, for sculptures built in code (authoring tools, tests).
    void SetCubeConfig(std::shared_ptr<CubeConfig> config) { cubeConfig = std::move(config); }
    void SetDefaultCubeHealth(int health) { defaultCubeHealth = health; }

    /// Authoring step: makes every direct child of the root a cube with the configured health
    /// and records its place. Refused with "Already setup!" while a list exists.
    void SetupCubes();
    /// Authoring step: undoes `SetupCubes` (cube objects are activated again) so it can rerun.
    void ResetAllData();

    /// Once per level, by the level's set-up: the win target and the persisted progress value, a
    /// field of the player's level record (share its owner:
    /// `std::shared_ptr<...>(levelsDb, &levelsDb->currentLevelDestructionProgress)`). It is held
    /// weakly: once the record is gone (the records were loaded anew) nothing is published.
    void Setup(int targetDestructionPercent, std::shared_ptr<SerializedObservableData<float>> progress);
    /// Every cube back at its authored place, intact and active; the progress back to 0.
    void ResetCubesTransformToRandomDefault();

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v);

private:
    void ChangeDestructionProgress();

    std::shared_ptr<CubeConfig> cubeConfig;
    std::vector<engine::Ref<Cube>> allCubes;
    SerializedDictionary<engine::Ref<Cube>, TransformData> cubesTransformData;
    std::int32_t defaultCubeHealth = 10;
    SerializedDictionary<int, engine::Ref<Cube>> cubesDataByInstanceId;
    std::weak_ptr<SerializedObservableData<float>> currentLevelDestructionProgress;
    std::int32_t targetDestructionAmount = 0;
    std::int32_t currentDestructionAmount = 0;
};

}  // namespace cubeshot
