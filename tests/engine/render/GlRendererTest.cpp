#include <gtest/gtest.h>

#include <cstdlib>

#include "WorldFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"

namespace {

using engine::Color;
using engine::Vector3;

struct Rgb {
    int r, g, b;
};

/// A 90×160 offscreen window, a camera at z = -5 looking along +z, a flat white light (ambient
/// 1, no sun) so that surfaces show their material colour exactly, and the GL renderer.
class GlRendererTest : public testing_support::WorldFixture {
protected:
    static constexpr int kWidth = 90;
    static constexpr int kHeight = 160;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto opened = engine::Window::Open({kWidth, kHeight, "test", false});
        ASSERT_TRUE(opened) << opened.Error();
        window = std::move(opened.Value());
        engine::Screen::Of(*world).SetSize(kWidth, kHeight);
        renderer = &world->AddSystem<engine::GlRenderer>(*world, engine::GlRenderer::Options{});
        auto ready = renderer->Init();
        ASSERT_TRUE(ready) << ready.Error();

        engine::SceneObject* cameraObject = world->CreateObject("Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -5});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetMain(true);
        camera->SetBackground(Color(0, 0, 1), Color(0, 1, 0));
        auto* light = world->CreateObject("Light")->AddComponent<engine::Light>();
        light->SetIntensity(0.0f);
        light->SetAmbient(Color::White(), Color::White());
    }
    void TearDown() override {
        world.reset();  // the renderer goes before the context
        window.reset();
    }

    engine::MeshRenderer* AddCube(const Vector3& position, const Color& color, float scale = 1.0f) {
        engine::SceneObject* cube = world->CreateObject("Cube");
        cube->GetTransform().SetPosition(position);
        cube->GetTransform().SetLocalScale(Vector3(scale));
        cube->AddComponent<engine::MeshFilter>(mesh);
        auto material = std::make_shared<engine::Material>("Cube", color);
        material->SetEdgeShade(0.0f);
        return cube->AddComponent<engine::MeshRenderer>(material);
    }

    /// The pixel at x, y (origin bottom-left) of the frame just drawn.
    Rgb Pixel(int x, int y) {
        int w = 0, h = 0;
        const auto rgb = renderer->ReadPixels(w, h);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        const std::size_t at = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                                static_cast<std::size_t>(x)) *
                               3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }

    std::unique_ptr<engine::Window> window;
    engine::GlRenderer* renderer = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::CreateCube();
};

#define EXPECT_RGB(pixel, R, G, B)        \
    do {                                  \
        const Rgb p_ = (pixel);           \
        EXPECT_NEAR(p_.r, (R), 3) << "r"; \
        EXPECT_NEAR(p_.g, (G), 3) << "g"; \
        EXPECT_NEAR(p_.b, (B), 3) << "b"; \
    } while (false)

TEST_F(GlRendererTest, ACubeInFrontOfTheCameraShowsItsColourWhereItProjects) {
    AddCube({0, 0, 0}, Color(1.0f, 0.4f, 0.2f));
    const Vector3 right{1.5f, -2.0f, 1.0f};
    AddCube(right, Color(0.2f, 0.8f, 0.4f), 0.8f);
    StepFrames(1);
    EXPECT_RGB(Pixel(kWidth / 2, kHeight / 2), 255, 102, 51);
    const Vector3 at = camera->WorldToScreenPoint(right - Vector3(0, 0, 0.4f));  // its front face
    EXPECT_RGB(Pixel(static_cast<int>(at.x), static_cast<int>(at.y)), 51, 204, 102);
    // Around them the background's gradient: blue at the top, green at the bottom.
    EXPECT_RGB(Pixel(2, kHeight - 1), 0, 0, 255);
    EXPECT_RGB(Pixel(2, 0), 0, 255, 0);
}

TEST_F(GlRendererTest, ATransparentCubeBlendsOverWhatIsBehindIt) {
    AddCube({0, 0, 2}, Color(0, 0, 1), 2.0f);
    AddCube({0, 0, 0}, Color(1, 0, 0, 0.5f));  // nearer, drawn after the opaque pass
    StepFrames(1);
    EXPECT_RGB(Pixel(kWidth / 2, kHeight / 2), 128, 0, 128);
}

TEST_F(GlRendererTest, CubesOfOneMeshCostOneDrawCallAndOnlyMovedOnesAreUploaded) {
    const Color colors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    std::vector<engine::MeshRenderer*> cubes;
    for (int i = 0; i < 100; ++i)
        cubes.push_back(
            AddCube({(i % 10) * 0.2f - 1.0f, (i / 10) * 0.2f - 1.0f, 3.0f}, colors[i % 4], 0.15f));
    StepFrames(1);
    EXPECT_EQ(renderer->stats().drawCalls, 2);  // background + one instanced draw
    EXPECT_EQ(renderer->stats().instances, 100);
    EXPECT_EQ(renderer->stats().uploadedInstances, 100);

    StepFrames(1);
    EXPECT_EQ(renderer->stats().uploadedInstances, 0);

    cubes[7]->GetTransform().SetPosition({0, 0, 2});
    cubes[8]->sharedMaterial()->SetColor(Color(0, 1, 1));
    StepFrames(1);
    EXPECT_EQ(renderer->stats().uploadedInstances, 2);

    world->DestroyImmediate(&cubes[0]->GetSceneObject());  // the last one takes its place
    StepFrames(1);
    EXPECT_EQ(renderer->stats().instances, 99);
    EXPECT_EQ(renderer->stats().uploadedInstances, 1);
}

TEST_F(GlRendererTest, APlayingParticleSystemDrawsCameraFacingQuadsUntilItsParticlesDie) {
    auto* burst = world->CreateObject("Burst")->AddComponent<engine::ParticleSystem>();
    burst->startColor = Color(1, 1, 1, 1);
    burst->startSpeed = 0.0f;  // every particle stays on the centre
    burst->startSize = 1.0f;
    burst->startLifetime = 0.5f;
    burst->burstCount = 4;
    burst->SetDuration(2.0f);
    StepFrames(1);
    const Rgb lit = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(lit.r, 200);  // white added over the gradient's blue-green
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    StepSeconds(0.6f);  // past every particle's lifetime, still playing
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_LT(Pixel(kWidth / 2, kHeight / 2).r, 10);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(GlRendererTest, TheUiIsDrawnOverTheSceneInScreenPixels) {
    AddCube({0, 0, 0}, Color(1, 1, 1), 3.0f);
    // A red square over the lower-left quarter, and text whose distance is inside the glyph (a
    // solid yellow block) at the top right, with one fully outside (nothing drawn) beside it.
    auto inside =
        std::make_shared<engine::Texture2D>(1, 1, std::vector<engine::Color32>{{255, 255, 255, 200}});
    auto outside =
        std::make_shared<engine::Texture2D>(1, 1, std::vector<engine::Color32>{{255, 255, 255, 20}});
    engine::UiDrawQueue::Of(*world).SetBuilder([&](engine::UiDrawList& list) {
        const auto quad = [&](float x0, float y0, float x1, float y1, const Color& c,
                              const std::shared_ptr<const engine::Texture2D>& texture,
                              engine::UiShading shading) {
            const engine::UiVertex corners[4] = {
                {{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}};
            list.AddQuad(corners, texture, shading);
        };
        quad(0, 0, 45, 80, Color(1, 0, 0), nullptr, engine::UiShading::Sprite);
        quad(60, 130, 90, 160, Color(1, 1, 0), inside, engine::UiShading::DistanceText);
        quad(0, 130, 30, 160, Color(1, 0, 1), outside, engine::UiShading::DistanceText);
    });
    StepFrames(1);
    EXPECT_RGB(Pixel(10, 10), 255, 0, 0);
    EXPECT_RGB(Pixel(75, 145), 255, 255, 0);
    const Rgb background = Pixel(45, 145);  // between the quads, above the cube
    EXPECT_RGB(Pixel(15, 145), background.r, background.g, background.b);  // it shows through
    EXPECT_GT(background.b, 200);
    EXPECT_RGB(Pixel(45, 100), 255, 255, 255);  // the cube, where no UI is
    EXPECT_EQ(renderer->stats().uiBatches, 3);
}

TEST_F(GlRendererTest, ReadPixelsGivesTheScreenSizeWithTheTopRowFirst) {
    StepFrames(1);
    int w = 0, h = 0;
    const auto rgb = renderer->ReadPixels(w, h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(kWidth * kHeight * 3));
    EXPECT_NEAR(rgb[2], 255, 3);                   // first row: the top (blue)
    EXPECT_NEAR(rgb[rgb.size() - 3 + 1], 255, 3);  // last row: the bottom (green)
}

}  // namespace
