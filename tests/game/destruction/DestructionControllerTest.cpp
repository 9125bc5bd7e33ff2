/*
 * Exercises the controller over whole sculptures: how it derives the target, counts knocks,
 * publishes progress, raises its events and restores the cubes. A knock travels from the cube to
 * the controller, which updates the count and the progress before its CubeDestroyed listeners run,
 * and raises DestructedCallback for each knock at or past the target. The Sculpture builder has
 * already run SetupCubes, Setup and a first restart, so each test starts with stored places and a
 * count of zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DestructionFixture.h"

namespace destruction_test {
namespace {

using engine::Vector3;

using DestructionControllerTest = DestructionFixture;

/// True when code outside the event's owner may raise it with `args`.
template <class E, class... A>
concept RaisableBy = requires(E& event, A&... args) {
    // Access is checked as part of the requirement, so a Raise that the caller may not use makes
    // the concept false instead of stopping the build.
    event.Raise(args...);
};

TEST(DestructionEventsTest, OnlyTheCubeAndTheControllerRaiseTheirEvents) {
    // The plain event is the positive case: it shows that the concept can hold, so the refusals
    // below are not simply a concept that is false for everything.
    static_assert(RaisableBy<engine::Event<>>);
    static_assert(!RaisableBy<decltype(cubeshot::Cube::HitCallback)>);
    static_assert(!RaisableBy<decltype(cubeshot::DestructionController::DestructedCallback)>);
    static_assert(!RaisableBy<decltype(cubeshot::DestructionController::CubeDestroyed), cubeshot::Cube>);
    SUCCEED();
}

// Fills column by column from the bottom, and the cube indices follow that order. In Wall(4, 3)
// index 5 is column 1, row 2, at (-1, 2.5, 0).
std::vector<Vector3> Wall(int columns, int rows) {
    std::vector<Vector3> positions;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) positions.emplace_back(i - columns / 2.0f, j + 0.5f, 0.0f);
    return positions;
}

TEST_F(DestructionControllerTest, TargetIsTruncatedShareOfTheCubes) {
    struct Case {
        int cubes;
        int percent;
        int target;
    };
    // The fraction is dropped, not rounded: 95 % of 210 is 199.5 and gives 199, and 95 % of 3 is
    // 2.85 and gives 2.
    const Case cases[] = {{200, 95, 190}, {210, 95, 199}, {10, 50, 5}, {3, 95, 2}};
    BuildPool();
    for (const Case& c : cases) {
        auto& controller = Sculpture(Wall(c.cubes, 1), 10, c.percent);
        EXPECT_EQ(controller.TargetDestructionAmount(), c.target)
            << c.cubes << " cubes at " << c.percent << " %";
        EXPECT_EQ(controller.CubesDataByInstanceId().size(), static_cast<std::size_t>(c.cubes));
        // Each case removes its sculpture, since the next one builds its cubes around the same
        // place. The controller reference is dead after this call.
        world->DestroyImmediate(&controller.GetSceneObject());
    }
}

TEST_F(DestructionControllerTest, TwoHundredCubesWinAtTheHundredAndNinetiethKnockAndAgainAfter) {
    BuildPool();
    auto& controller = Sculpture(Wall(20, 10));
    ASSERT_EQ(controller.TargetDestructionAmount(), 190);

    std::vector<std::string> events;
    controller.DestructedCallback.Subscribe(
        [&] { events.push_back("destructed " + std::to_string(events.size())); });
    // Progress is published before the cube's own listeners run.
    controller.CubeDestroyed.Subscribe([&](cubeshot::Cube& cube) {
        // Exact equality works because both sides are the same division of count by target. It
        // also shows that the count has already been raised when a listener runs.
        EXPECT_EQ(progress->Value(), static_cast<float>(controller.CurrentDestructionAmount()) / 190.0f);
        EXPECT_FALSE(cube.CanHitting());
    });
    std::vector<float> published;
    // Subscribed only after set-up, so the values collected come from knocks alone, one for each.
    progress->DataChanged.Subscribe([&](float value) { published.push_back(value); });

    for (int i = 0; i < 95; ++i) KnockLoose(CubeAt(controller, static_cast<std::size_t>(i)));
    EXPECT_FLOAT_EQ(progress->Value(), 0.5f);
    EXPECT_EQ(published.size(), 95u);
    // Stops at 189 knocks, one short of the target, to show that nothing is raised early.
    for (int i = 95; i < 189; ++i) KnockLoose(CubeAt(controller, static_cast<std::size_t>(i)));
    EXPECT_TRUE(events.empty());
    KnockLoose(CubeAt(controller, 189));
    EXPECT_FLOAT_EQ(progress->Value(), 1.0f);
    EXPECT_EQ(events.size(), 1u);
    KnockLoose(CubeAt(controller, 190));
    EXPECT_EQ(events.size(), 2u) << "every knock past the target raises it again";
    // Progress is not capped at 1, so code that reads it has to allow for slightly more.
    EXPECT_FLOAT_EQ(progress->Value(), 191.0f / 190.0f);

    // A cube pushed a second time is not counted again.
    CubeAt(controller, 0).TakeDamage({});
    EXPECT_EQ(controller.CurrentDestructionAmount(), 191);
}

TEST_F(DestructionControllerTest, ASecondSetupKeepsTheTargetFreshAndCountsEachKnockOnce) {
    BuildPool();
    auto& controller = Sculpture(Wall(10, 1), 10, 50);
    int destroyed = 0;
    controller.CubeDestroyed.Subscribe([&](cubeshot::Cube&) { ++destroyed; });
    // The target drops from 5 (50 % of ten) to 2 (20 %). If this second call hooked up the cubes
    // again, the one knock below would count as 2.
    controller.Setup(20, progress);
    EXPECT_EQ(controller.TargetDestructionAmount(), 2);
    cubeshot::Cube* cube = FindCube(controller, 0);
    ASSERT_NE(cube, nullptr);
    KnockLoose(*cube);
    EXPECT_EQ(controller.CurrentDestructionAmount(), 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FLOAT_EQ(progress->Value(), 0.5f);
}

TEST_F(DestructionControllerTest, ARestartPutsEveryCubeBackIntactAtItsAuthoredPlace) {
    BuildPool();
    Floor();
    auto& controller = Sculpture(Wall(4, 3));
    // An authored turn about the view axis must come back too.
    CubeAt(controller, 5).GetTransform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    // The builder stored the places before the turn was made, and SetupCubes refuses to run on a
    // sculpture that is already set up. The old data therefore has to be cleared first for the 30
    // degrees to be recorded.
    controller.ResetAllData();
    controller.SetupCubes();
    controller.ResetCubesTransformToRandomDefault();

    std::vector<Vector3> positions;
    std::vector<engine::Quaternion> rotations;
    for (const auto& cube : controller.AllCubes()) {
        positions.push_back(cube->GetTransform().position());
        rotations.push_back(cube->GetTransform().rotation());
    }
    for (std::size_t i = 0; i < 8; ++i) KnockLoose(CubeAt(controller, i), {0.0f, 0.0f, 300.0f});
    CubeAt(controller, 9).PreDamage(4.0f);
    CubeAt(controller, 9).TakeDamage({});                     // a wobble in progress
    CubeAt(controller, 1).GetSceneObject().SetActive(false);  // as a hole does
    StepSeconds(1.0f);
    // Makes sure the cubes really moved; otherwise the comparison after the restart would prove
    // nothing.
    ASSERT_NE(CubeAt(controller, 0).GetTransform().position(), positions[0]);

    CubeAt(controller, 10).PreDamage(4.0f);
    CubeAt(controller, 10).TakeDamage({});  // still wobbling when the level restarts
    StepFrames(3);
    controller.ResetCubesTransformToRandomDefault();
    EXPECT_EQ(controller.CurrentDestructionAmount(), 0);
    EXPECT_EQ(progress->Value(), 0.0f);
    // Time runs on after the restart so that a leftover wobble or leftover speed would carry a
    // cube away before it is compared.
    StepSeconds(1.0f);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        auto& cube = CubeAt(controller, i);
        SCOPED_TRACE("cube " + std::to_string(i));
        EXPECT_EQ(cube.GetTransform().position(), positions[i]);
        // A quaternion and its negative describe the same rotation, hence the absolute value.
        // Equal rotations give 1 - 1 = 0, while a lost turn of 30 degrees would give 1 - cos(15°),
        // about 0.034.
        EXPECT_LT(1.0f - std::abs(glm::dot(cube.GetTransform().rotation(), rotations[i])), 1e-6f);
        EXPECT_TRUE(cube.GetSceneObject().ActiveSelf());
        EXPECT_TRUE(cube.CanHitting());
        EXPECT_FALSE(cube.IsTakeForce());
        // Before the restart the knocked cubes stood at 10 - 11 = -1 and the two wobbling ones at
        // 6.
        EXPECT_EQ(cube.Health(), 10.0f);
        const engine::Rigidbody* body = cube.Body();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(cube.GetSceneObject().layer(), kCubeLayer);
    }
    // And a cube knocked again after the restart counts from zero.
    KnockLoose(CubeAt(controller, 0));
    EXPECT_EQ(controller.CurrentDestructionAmount(), 1);
}

TEST_F(DestructionControllerTest, TwoWobblesAndARestartLeaveTheCubeAtItsAuthoredRotation) {
    BuildPool();
    // With a health of 100, two hits of 1 leave 98, so the cube only wobbles and is never pushed
    // loose.
    auto& controller = Sculpture({{0.0f, 0.5f, 0.0f}}, 100);
    auto& cube = CubeAt(controller, 0);
    // Each hit replaces the running wobble, so the restart has only one to stop.
    cube.PreDamage(1.0f);
    cube.TakeDamage({});
    StepSeconds(0.1f);
    cube.PreDamage(1.0f);
    cube.TakeDamage({});
    StepSeconds(0.1f);
    controller.ResetCubesTransformToRandomDefault();
    // Gives a wobble that outlived the restart time to turn the cube again before the angle is
    // read.
    StepSeconds(0.5f);
    EXPECT_NEAR(cube.GetTransform().eulerAngles().z, 0.0f, 1e-4f);
}

TEST_F(DestructionControllerTest, AProgressWhoseRecordIsGoneIsNoLongerPublished) {
    BuildPool();
    auto& controller = Sculpture(Wall(2, 1), 10, 100);
    KnockLoose(CubeAt(controller, 0));
    EXPECT_FLOAT_EQ(progress->Value(), 0.5f);
    progress.reset();  // the level record was replaced by a second load
    // Both this knock and the restart after it have to run through with no progress left to write
    // to; the controller's own count goes on working.
    KnockLoose(CubeAt(controller, 1));
    controller.ResetCubesTransformToRandomDefault();
    EXPECT_EQ(controller.CurrentDestructionAmount(), 0);
}

TEST_F(DestructionControllerTest, AuthoringStepsRefuseASecondSetupAndUndoCleanly) {
    BuildPool();
    auto& controller = Sculpture(Wall(3, 1));
    // A copy, not a reference, because ResetAllData empties the controller's list and the old
    // entries are compared later.
    const auto first = controller.AllCubes();
    controller.SetupCubes();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Already setup!"), 1u);
    EXPECT_EQ(controller.AllCubes(), first);

    // Switched off to show that undoing the set-up also makes hidden cubes active again.
    CubeAt(controller, 2).GetSceneObject().SetActive(false);
    controller.ResetAllData();
    EXPECT_TRUE(controller.AllCubes().empty());
    EXPECT_TRUE(first[2]->GetSceneObject().ActiveSelf());
    controller.SetupCubes();
    EXPECT_EQ(controller.AllCubes(), first) << "the same cube components are reused, in child order";
    // Still one warning: after ResetAllData the set-up is accepted again.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Already setup!"), 1u);
}

TEST_F(DestructionControllerTest, ATargetOfZeroIsReachedAtTheFirstKnockWithAFiniteProgress) {
    BuildPool();
    auto& controller = Sculpture(Wall(1, 1), 10, 95);  // 95 % of one cube is 0 cubes
    ASSERT_EQ(controller.TargetDestructionAmount(), 0);
    int destructed = 0;
    controller.DestructedCallback.Subscribe([&] { ++destructed; });
    cubeshot::Cube* cube = FindCube(controller, 0);
    ASSERT_NE(cube, nullptr);
    KnockLoose(*cube);
    EXPECT_EQ(destructed, 1);
    // Dividing one knock by a target of 0 would give infinity, so a target of zero has to publish
    // 1 instead.
    EXPECT_EQ(progress->Value(), 1.0f);
}

TEST_F(DestructionControllerTest, RegistersItselfReplacingTheControllerOfTheLastLevel) {
    BuildPool();
    auto& first = Sculpture(Wall(1, 1));
    // The first sculpture is still in the world at this point, so the lookup finds the second
    // because it registered later, not because the first is gone.
    auto& second = Sculpture(Wall(1, 1));
    cubeshot::DestructionController* found = nullptr;
    EXPECT_TRUE(cubeshot::MC::Instance().GetSingleComponent(this, found, true));
    EXPECT_EQ(found, &second);
    EXPECT_NE(found, &first);
}

}  // namespace
}  // namespace destruction_test
