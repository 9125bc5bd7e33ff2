#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/ISingleComponent.h"
#include "game/flow/GameEventSystem.h"

namespace cubeshot {

/// The one-shot tutorial: a pulsing hint shown while a player who never completed it plays,
/// until the first shot completes it for good (TutorialDb.isTutorialCompleted).
/// Registers itself under Tutorial (mode Force) when created.
///
/// `Setup` arms it: the level calls it each time play starts while the tutorial is not
/// completed, so a restart before any shot shows the hint again. Arming again replaces the
/// previous arming (one shot listener, one pulse), so the first shot completes it once.
class Tutorial : public engine::ComponentOf<Tutorial>, public ISingleComponent {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kPulseScale = 1.25f;
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr float kPulsePause = 0.1f;

    /// Listens for the first shot and shows the hint, fading its text in and pulsing it.
    void Setup();

    void Awake() override;
    void OnDestroy() override;

    void Fields(engine::FieldVisitor& v) { v.Field("hintUi", hintUi); }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// The hint's view object; carries the hint's text label (configured).
    engine::Ref<engine::SceneObject> hintUi;
    /// The running pulse, endless until the first shot.
    engine::Sequence hintSequence;
    engine::Ref<GameEventSystem> eventSystem;

private:
    /// Handler of PlayerShooted.
    void CompleteTutorial(engine::Vector3 shoot);
    void TutorialTextAnimation();
    void StopAnimation(bool complete);

    engine::Tween textFade_;
};

}  // namespace cubeshot
