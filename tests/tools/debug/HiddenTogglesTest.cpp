/*
 * Checks two debug tools in a simulated world: a hidden gesture that toggles a target object after
 * enough frames with four touches, and a button that sends a preset game state. In both cases the
 * component is added to an inactive object and its fields are filled before activation. The tests
 * then step frames or call the click handler, and read the outcome from the target, the public
 * counter and the event bus.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "tests/support/WorldFixture.h"
#include "tools/debug/DSMRuntime.h"
#include "tools/debug/TestButton.h"

namespace {

using cubeshot::DSMRuntime;

class DSMRuntimeTest : public testing_support::WorldFixture {
protected:
    DSMRuntimeTest() {
        target = world->CreateObject("Developer panel");
        target->SetActive(false);
        auto* object = world->CreateObject("DSM");
        object->SetActive(false);
        dsm = object->AddComponent<DSMRuntime>();
        dsm->DSMObject = engine::Ref<engine::SceneObject>(target);
        object->SetActive(true);
    }
    void Fingers(int count) { engine::PointerInput::Of(*world).SetSimulatedTouches(count); }

    engine::SceneObject* target = nullptr;
    DSMRuntime* dsm = nullptr;
};

TEST_F(DSMRuntimeTest, TheHundredthFourFingerFrameTogglesAndRestartsTheCount) {
    Fingers(4);
    // Frame 99 leaves the panel hidden; frame 100 shows it and sets the count back to 0, so hiding
    // it takes a full 100 more.
    StepFrames(99);
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_EQ(dsm->currentToushes, 99);
    StepFrames();
    EXPECT_TRUE(dsm->DSMState);
    EXPECT_TRUE(target->ActiveSelf());
    EXPECT_EQ(dsm->currentToushes, 0);
    StepFrames(100);
    EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(DSMRuntimeTest, OnlyFramesWithExactlyFourTouchesCountAndLiftingDoesNotReset) {
    Fingers(4);
    StepFrames(50);
    // The 90 frames in between, 30 each with 0, 3 and 5 touches, add nothing: 50 + 50 makes the
    // hundred.
    for (const int other : {0, 3, 5}) {
        Fingers(other);
        StepFrames(30);
    }
    EXPECT_EQ(dsm->currentToushes, 50);
    Fingers(4);
    StepFrames(50);
    EXPECT_TRUE(target->ActiveSelf());
}

TEST_F(DSMRuntimeTest, TheToggleSurvivesSceneChanges) {
    EXPECT_EQ(dsm->GetSceneObject().SceneHandle(), world->PersistentScene().handle);
}

class TestButtonTest : public testing_support::WorldFixture {
protected:
    // Runs before the inherited world goes, and keeps registrations in the shared instance out of
    // later tests.
    ~TestButtonTest() override { cubeshot::MC::ResetInstance(); }
};

TEST_F(TestButtonTest, EachClickSetsTheConfiguredGameState) {
    auto* bus = world->CreateObject("Bus")->AddComponent<cubeshot::GameEventSystem>();
    std::vector<cubeshot::GameState> seen;
    bus->ChangedGameStateCallback.Subscribe([&](cubeshot::GameState state) { seen.push_back(state); });
    auto* object = world->CreateObject("Win button");
    object->SetActive(false);
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<cubeshot::TestButton>()->gameState = cubeshot::GameState::WinResult;
    object->SetActive(true);
    button->OnPointerClick({});
    button->OnPointerClick({});
    EXPECT_EQ(bus->CurrentGameState(), cubeshot::GameState::WinResult);
    // A repeated state is reported again, not filtered out.
    EXPECT_EQ(seen, (std::vector<cubeshot::GameState>{cubeshot::GameState::WinResult,
                                                      cubeshot::GameState::WinResult}));
}

}  // namespace
