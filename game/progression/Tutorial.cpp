/*
 * Shows a pulsing hint until the player's first shot, then records the tutorial as completed.
 * Setup subscribes to the shot event and starts the animation; CompleteTutorial undoes both and
 * announces the completion on the same bus. The text fade and the pulse are separate animations,
 * started and stopped together.
 */
#include "game/progression/Tutorial.h"

#include "engine/tween/TweenSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTweens.h"
#include "framework/MC.h"
#include "persistence/TutorialDb.h"

namespace cubeshot {

void Tutorial::Awake() {
    MC::Instance().Add<Tutorial>(this, SetMode::Force);
}

void Tutorial::Setup() {
    MC::Instance().GetSingleComponent<GameEventSystem>(this, eventSystem, true);
    if (auto* bus = eventSystem.Get()) {
        // Removed before being added, so arming twice still leaves one listener.
        bus->PlayerShooted.Unsubscribe(this, &Tutorial::CompleteTutorial);
        bus->PlayerShooted.Subscribe(this, &Tutorial::CompleteTutorial);
    }
    if (auto* hint = hintUi.Get()) hint->SetActive(true);
    TutorialTextAnimation();
}

void Tutorial::TutorialTextAnimation() {
    // Runs before the hint is checked, so earlier animations stop even when there is no hint to
    // animate.
    StopAnimation(false);
    auto* hint = hintUi.Get();
    if (hint == nullptr) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    if (auto* text = hint->GetComponentInChildren<engine::Label>(true)) {
        text->SetAlpha(0.0f);
        textFade_ = engine::TweenFade(tweens, *text, 1.0f, kFadeSeconds);
    }
    // A re-arm may stop the previous pulse mid-way: start from rest, or every round (which
    // restarts from the scale the first tween read) would jump.
    hint->GetTransform().SetLocalScale(engine::Vector3{1.0f});
    // One round takes 0.5 + 0.1 + 0.5 = 1.1 seconds: the scale grows to 1.25, holds, then returns
    // to 1, where the next round begins.
    hintSequence = tweens.NewSequence();
    hintSequence.Append(tweens.Scale(hint->GetTransform(), kPulseScale, kPulseSeconds))
        .AppendInterval(kPulsePause)
        .Append(tweens.Scale(hint->GetTransform(), 1.0f, kPulseSeconds));
    hintSequence.SetLoops(-1, engine::LoopType::Restart);
    hintSequence.SetLink(*hint);
}

void Tutorial::CompleteTutorial(engine::Vector3) {
    // Unsubscribed first, so later shots don't complete the tutorial again.
    if (auto* bus = eventSystem.Get()) bus->PlayerShooted.Unsubscribe(this, &Tutorial::CompleteTutorial);
    TutorialDb* tutorialDb = nullptr;
    // The flag is set before the announcement, so its listeners already read the tutorial as
    // completed.
    if (MC::Instance().GetSingleComponent<TutorialDb>(this, tutorialDb, true))
        tutorialDb->isTutorialCompleted = true;
    if (auto* bus = eventSystem.Get()) bus->OnTutorialComplete();
    if (auto* hint = hintUi.Get()) hint->SetActive(false);
    StopAnimation(true);
}

void Tutorial::StopAnimation(bool complete) {
    hintSequence.Kill(complete);
    textFade_.Kill(complete);
}

void Tutorial::OnDestroy() {
    if (auto* bus = eventSystem.Get()) bus->PlayerShooted.Unsubscribe(this, &Tutorial::CompleteTutorial);
    // The fade isn't linked to the hint as the pulse is, so it has to be stopped here.
    StopAnimation(false);
}

}  // namespace cubeshot
