#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/ISingleComponent.h"
#include "framework/RegisteredRecord.h"
#include "game/boosters/BoosterBaseConfig.h"
#include "game/boosters/BoosterButton.h"
#include "persistence/RewardedDb.h"
#include "persistence/TutorialDb.h"
#include "ui/OverlayController.h"

namespace cubeshot {

class AdController;
class GameEventSystem;

/// Offers at most one booster per play session once the tutorial is completed: picks it at the
/// session start, shows its button when it is ready, activates it on a click (free the first time
/// a kind is used, behind a rewarded advertisement with placement "booster" afterwards), times it,
/// and undoes it at the next session start or when the level ends with a result.
///
/// The first booster comes at the session start after the one at which `Setup` (or its repeat at
/// each session start) first found the tutorial completed: for a fresh player who completes the
/// tutorial in the first session, at the third session start.
///
/// A scene component of the start scene; registers itself under BoostersController (mode None)
/// when created. Its booster assets outlive it: `Setup` resets their run state. Main thread only.
class BoostersController final : public engine::ComponentOf<BoostersController>, public ISingleComponent {
public:
    /// Called at start-up: looks up the bus, the ad controller and the records, resets the
    /// boosters' run state and starts offering boosters (or checks again at each session start
    /// until the tutorial is completed).
    void Setup();

    /// The button on screen, if any (for the bot and tests: press it through the pointer).
    BoosterButton* CurrentBoosterButton() const { return currentBoosterButton.Get(); }
    const std::shared_ptr<BoosterBaseConfig>& CurrentBoosterConfig() const { return currentBoosterConfig; }

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }
    void Fields(engine::FieldVisitor& v) {
        v.Field("boosterButtonTemplate", boosterButtonTemplate);
        v.Field("boosterConfigs", boosterConfigs);
    }

    // Configured.
    engine::Ref<BoosterButton> boosterButtonTemplate;
    /// Must not be empty (an empty list offers nothing, with an error at set-up).
    std::vector<std::shared_ptr<BoosterBaseConfig>> boosterConfigs;

    std::shared_ptr<BoosterBaseConfig> currentBoosterConfig;
    engine::Ref<BoosterButton> currentBoosterButton;
    /// The parent of the booster button, above the level: looked up at a session start when none
    /// is known. Without one the button goes under the controller's own object.
    engine::Ref<OverlayController> overlayController;
    engine::Ref<AdController> adController;
    RegisteredRecord<RewardedDb> rewardedDb;
    RegisteredRecord<TutorialDb> tutorialDb;
    engine::Ref<GameEventSystem> eventSystem;

private:
    void ChooseCurrentSessionBooster();
    std::shared_ptr<BoosterBaseConfig> ChooseBooster(int iterationNumber);
    void StopGenerationBoosters();
    void InitBoosterView();
    void TryActivateBooster();
    void ActivateBooster();
    void DestructCurrentBooster();
    void Unsubscribe();
};

}  // namespace cubeshot
