/*
 * Checks aiming from the touch surface to the weapon: drags move the crosshair, its place on the
 * canvas is projected into the world, and touches start and stop the shooting. The event system
 * links these parts, so tests either watch its callbacks or read the resulting positions. The
 * aiming components react only after their Setup, which one test leaves out on purpose. The last
 * test covers the view point that follows cubes knocked out of a sculpture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AimingFixture.h"
#include "game/weapons/CubeViewPoint.h"

namespace weapons_test {
namespace {

using engine::Vector2;
using engine::Vector3;

class AimingTest : public AimingFixture {
protected:
    // With scale 2 the 540 x 960 screen becomes a canvas of 270 x 480 units, so mixing up pixels
    // and canvas units gives wrong numbers.
    AimingTest() : AimingFixture(2.0f) {}
};

TEST_F(AimingTest, ADragMovesTheCrosshairInCanvasUnitsTimesTheDragSpeedPinnedAtTheEdges) {
    SetUpAiming();
    const Vector2 canvasSize = canvasRect->size();
    ASSERT_EQ(canvasSize, Vector2(270.0f, 480.0f));
    struct Step {
        Vector2 pixels;
        Vector2 expected;
    };
    crosshairRect->SetAnchoredPosition({100.0f, 100.0f});
    // The steps build on each other. -40 px gives -30 units, so y goes from 100 to 70. The final
    // 10 px give 7.5 from the edge at 0, which shows that the overshoot of the step before was
    // dropped and not saved up.
    const std::vector<Step> steps = {
        {{100.0f, 0.0f}, {175.0f, 100.0f}},  // 100 px / scale 2 x speed 1.5 = 75 units
        {{0.0f, -40.0f}, {175.0f, 70.0f}},     {{1000.0f, 0.0f}, {270.0f, 70.0f}},  // pinned at the width
        {{-2000.0f, 2000.0f}, {0.0f, 480.0f}},                                      // at 0 and at the height
        {{10.0f, 0.0f}, {7.5f, 480.0f}},
    };
    for (const Step& step : steps) {
        Drag(step.pixels);
        EXPECT_EQ(crosshairRect->anchoredPosition(), step.expected) << step.pixels.x << ", " << step.pixels.y;
    }
}

TEST_F(AimingTest, TheAimPointLiesUnderTheCrosshairInTheWeaponsPlane) {
    SetUpAiming();
    std::vector<Vector3> updates;
    bus->PlayerAimPositionUpdate.Subscribe([&](Vector3 p) { updates.push_back(p); });
    crosshairRect->SetAnchoredPosition({135.0f, 240.0f});  // the screen's centre
    // A drag of zero leaves the crosshair where it is but still publishes the aim once. The camera
    // stands straight behind the weapon point, so the ray through the centre meets the weapon's
    // plane at that point.
    Drag({0.0f, 0.0f});
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0].x, kWeaponPoint.x, 1e-3f);
    EXPECT_NEAR(updates[0].y, kWeaponPoint.y, 1e-3f);
    EXPECT_NEAR(updates[0].z, kWeaponPoint.z, 1e-3f);
    Drag({40.0f, 0.0f});  // right on screen is right in the world
    EXPECT_GT(updates.back().x, kWeaponPoint.x);
    EXPECT_EQ(bus->LastTouchPosition(), updates.back());
}

TEST_F(AimingTest, ATouchStartsAndAReleaseStopsShootingAtTheUnchangedAim) {
    SetUpAiming();
    // 60 units above the centre. At the centre itself the aim would fall on the weapon point,
    // leaving no direction to normalize.
    crosshairRect->SetAnchoredPosition({135.0f, 300.0f});
    const Vector3 aim = crosshair->GetCrosshairWorldPosition();
    joystick->OnPointerDown({});
    const cubeshot::Weapon* weapon = manager->CurrentWeapon();
    EXPECT_TRUE(weapon->IsShooting());
    // A dot product of unit vectors above 0.9999 means that they differ by less than about 0.8
    // degrees.
    EXPECT_GT(glm::dot(weapon->GetTransform().forward(), glm::normalize(aim - kWeaponPoint)), 0.9999f);
    joystick->OnPointerUp({});
    EXPECT_FALSE(weapon->IsShooting());
    EXPECT_EQ(crosshairRect->anchoredPosition(), Vector2(135.0f, 300.0f)) << "a touch does not move it";
}

TEST_F(AimingTest, BeforeSetupOrWithoutACanvasTheSurfaceDoesNothing) {
    SetUpLevel();  // the aiming components are not set up
    int signals = 0;
    bus->StartJoystickDragCallback.Subscribe([&] { ++signals; });
    bus->UpdateJoystickDragCallback.Subscribe([&](Vector2) { ++signals; });
    bus->EndJoystickDragCallback.Subscribe([&] { ++signals; });
    joystick->OnPointerDown({});
    Drag({50.0f, 0.0f});
    joystick->OnPointerUp({});
    EXPECT_EQ(signals, 0);

    // Now set up, so the missing canvas is the only thing left that can hold the drag back.
    joystick->Setup(*bus);
    joystick->canvas.Reset();
    Drag({50.0f, 0.0f});
    EXPECT_EQ(signals, 0) << "no canvas, no scale";
    EXPECT_EQ(crosshairRect->anchoredPosition(), Vector2(0.0f, 0.0f));
}

TEST_F(AimingTest, TheViewPointMovesOnlyRightAndUpAndARestartPutsItBack) {
    auto& controller = Sculpture({{0, 0, 0}, {-3, 1, 0}, {2, -1, 0}, {1, 4, 0}, {-1, 2, 0}}, 1);
    engine::SceneObject* object = world->CreateObject("ViewPoint");
    engine::SceneObject* point = world->CreateObject("CubePoint");
    // Placed before Setup, as this is the position that Reset must return to.
    point->GetTransform().SetPosition({0.0f, 0.0f, 7.0f});
    auto* view = object->AddComponent<cubeshot::CubeViewPoint>();
    view->cubePoint = engine::Ref<engine::Transform>(&point->GetTransform());
    view->Setup();
    struct Knock {
        std::size_t cube;
        Vector3 expected;
    };
    // The point takes the larger x and the larger y of itself and the lost cube, and keeps z at 7.
    // Cube 1 at (-3, 1) raises y to 1, cube 2 at (2, -1) raises x to 2, and cube 3 at (1, 4) later
    // lifts y from 2 to 4 while x stays 2.
    const std::vector<Knock> knocks = {
        {1, {0, 1, 7}},                  // left and above: up only
        {2, {2, 1, 7}},                  // right and below: right only
        {4, {2, 2, 7}},                  // left and above: up only
        {3, {2, 4, 7}}, {0, {2, 4, 7}},  // left and below: no move
    };
    for (const Knock& knock : knocks) {
        KnockLoose(CubeAt(controller, knock.cube));
        EXPECT_EQ(point->GetTransform().position(), knock.expected) << knock.cube;
    }
    view->Reset();
    EXPECT_EQ(point->GetTransform().position(), Vector3(0.0f, 0.0f, 7.0f));
    EXPECT_EQ(view->CurrentPointPosition(), Vector3(0.0f, 0.0f, 7.0f));
}

}  // namespace
}  // namespace weapons_test
