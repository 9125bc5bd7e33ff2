/*
 * Follows the aiming hint from Setup to the first shot: the text fades in while the hint's scale
 * pulses, and the shot hides it, marks the record and raises one completion. The fixture counts
 * completions from the bus; the tests step time and read alpha and scale in between. Setup is what
 * arms the tutorial, so shots before it, or after it has completed or been destroyed, must change
 * nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameFixture.h"
#include "engine/ui/Label.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/Tutorial.h"
#include "persistence/TutorialDb.h"

namespace {

using namespace cubeshot;

class TutorialTest : public testing_support::GameFixture {
protected:
    TutorialTest() {
        bus->TutorialCompleted.Subscribe([this] { ++completions; });
        hint = world->CreateObject("Hint");
        text = world->CreateObject("Text", &hint->GetTransform())->AddComponent<engine::Label>();
        text->SetText("Drag to aim and shoot");
        tutorial = world->CreateObject("Tutorial")->AddComponent<Tutorial>();
        tutorial->hintUi = hint;
        // Hidden at first, so that a visible hint in a test can only be Setup's doing.
        hint->SetActive(false);
    }
    float Scale() const { return hint->GetTransform().localScale().x; }

    std::shared_ptr<TutorialDb> record = Record<TutorialDb>();
    engine::SceneObject* hint = nullptr;
    engine::Label* text = nullptr;
    Tutorial* tutorial = nullptr;
    int completions = 0;
};

TEST_F(TutorialTest, AFreshPlayersHintFadesInAndPulsesUntilTheFirstShot) {
    tutorial->Setup();
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(text->alpha(), 0.0f);
    StepSeconds(0.25f);
    EXPECT_GT(text->alpha(), 0.0f);
    EXPECT_LT(text->alpha(), 1.0f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
    EXPECT_NEAR(Scale(), Tutorial::kPulseScale, 0.01f);
    // The rise took 0.5 seconds, so this brings the time to 1.1, one whole round; another 0.5
    // reaches the next peak.
    StepSeconds(0.6f);  // the pause and the way back
    EXPECT_NEAR(Scale(), 1.0f, 0.01f);
    StepSeconds(0.5f);  // the pulse starts over
    EXPECT_NEAR(Scale(), Tutorial::kPulseScale, 0.02f);

    bus->HandlePlayerShoot();
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_TRUE(record->isTutorialCompleted);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);  // left at the pulse's end
    // A pulse still running would now be 0.4 seconds into its third round (1.6 + 1.0 - 2 × 1.1)
    // and away from rest.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    bus->HandlePlayerShoot();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bus->PlayerShooted.ListenerCount(), 0u);
}

TEST_F(TutorialTest, ARestartBeforeAnyShotShowsTheHintAgainAndOneShotCompletesItOnce) {
    tutorial->Setup();
    StepSeconds(0.7f);
    hint->SetActive(false);    // the level is left and restarted
    ASSERT_GT(Scale(), 1.1f);  // mid-pulse
    tutorial->Setup();
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(text->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);            // the pulse starts over from rest
    for (int round = 0; round < 2; ++round) {  // and every round ends and starts at rest
        StepSeconds(1.1f);
        EXPECT_NEAR(Scale(), 1.0f, 0.02f) << "round " << round;  // within one frame of the rise
    }
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
    EXPECT_FALSE(record->isTutorialCompleted);

    // Setup ran twice, so a listener added twice would show here as two completions or as one left
    // on the bus.
    bus->HandlePlayerShoot();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(record->isTutorialCompleted);
    EXPECT_EQ(bus->PlayerShooted.ListenerCount(), 0u);
}

TEST_F(TutorialTest, WithoutSetupShotsLeaveTheTutorialAlone) {
    // A player who completed it at launch: the level never arms the tutorial.
    record->isTutorialCompleted = true;
    bus->HandlePlayerShoot();
    StepSeconds(1.0f);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(TutorialTest, TheTutorialIsRegisteredAndADestroyedOneHearsNoShot) {
    Tutorial* found = nullptr;
    ASSERT_TRUE(MC::Instance().GetSingleComponent<Tutorial>(nullptr, found, false));
    EXPECT_EQ(found, tutorial);
    tutorial->Setup();
    world->Destroy(&tutorial->GetSceneObject());
    // The frame lets the destruction take effect. The tutorial's listener must go with it, or the
    // shot below would reach a dead object.
    StepFrames(1);
    bus->HandlePlayerShoot();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(record->isTutorialCompleted);
}

}  // namespace
