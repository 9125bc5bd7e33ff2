/*
 * Checks the mapping between screen pixels with a depth and points in the world. A table of
 * cameras and pixels is sent to the world and back, and a second test pins the mapping to known
 * geometry, which a round trip alone cannot do because two matching errors would cancel. Both set
 * the screen size before they convert anything, as the pixel range and the aspect ratio depend on
 * it.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {

using engine::Vector3;

class CameraTest : public testing_support::WorldFixture {
protected:
    // Position and angles are set in world space. The field of view is the full vertical angle in
    // degrees: the edge check below uses half of it, 30 for 60.
    engine::Camera& MakeCamera(const Vector3& position, const Vector3& euler, float fov) {
        engine::SceneObject* object = world->CreateObject("Camera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->SetFieldOfView(fov);
        return *camera;
    }
};

struct RoundTrip {
    const char* name;
    int width, height;
    Vector3 position, euler;
    float fov;
    Vector3 screen;  // pixels from the bottom-left, depth
};

TEST_F(CameraTest, ScreenToWorldAndBackGivesThePixelAndDepth) {
    const RoundTrip cases[] = {
        {"centre of a portrait screen", 540, 960, {0, 0, -10}, {0, 0, 0}, 60, {270, 480, 10}},
        {"bottom-left corner", 540, 960, {0, 0, -10}, {0, 0, 0}, 60, {0, 0, 5}},
        {"top-right corner, far", 540, 960, {0, 0, -10}, {0, 0, 0}, 60, {540, 960, 300}},
        {"tilted and turned camera", 90, 160, {3, 20, -40}, {15, -20, 0}, 45, {12, 150, 37.5f}},
        {"rolled camera", 960, 540, {-2, 1, 0}, {0, 90, 30}, 70, {800, 100, 2}},
        {"off-screen pixel", 90, 160, {0, 5, -5}, {30, 0, 0}, 60, {-45, 200, 8}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::Of(*world).SetSize(c.width, c.height);
        engine::Camera& camera = MakeCamera(c.position, c.euler, c.fov);
        // The return trip could hide an error made in both directions, so the point itself is also
        // measured against the camera's forward below.
        const Vector3 point = camera.ScreenToWorldPoint(c.screen);
        const Vector3 back = camera.WorldToScreenPoint(point);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        // The tolerance grows with the depth, since float error does too: 0.3 at depth 300, 0.002
        // at depth 2.
        EXPECT_NEAR(back.z, c.screen.z, 1e-3f * c.screen.z);
        // Depth is the distance along the forward, whatever the pixel.
        const auto& t = camera.GetTransform();
        EXPECT_NEAR(glm::dot(point - t.position(), t.forward()), c.screen.z, 1e-3f * c.screen.z);
        // Removes this case's camera at once, so that the next case does not run beside it.
        world->DestroyImmediate(&camera.GetSceneObject());
    }
}

TEST_F(CameraTest, TheScreenCentreLiesOnTheForwardAndUpIsUp) {
    engine::Screen::Of(*world).SetSize(90, 160);
    engine::Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0}, 60);
    // Half of 90 × 160 is (45, 80), and 10 units ahead of z = -10 is the origin.
    const Vector3 centre = camera.ScreenToWorldPoint({45, 80, 10});
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
    // The top edge at depth d lies d·tan(fov/2) above the axis; +x is to the right.
    EXPECT_NEAR(camera.ScreenToWorldPoint({45, 160, 10}).y, 10.0f * std::tan(glm::radians(30.0f)), 1e-3f);
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, 45.0f);
    // Behind the camera the depth is negative.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}).z, 0.0f);
}

}  // namespace
