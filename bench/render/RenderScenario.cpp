// Draws a 2,500-cube sculpture of 16 colours on a floor with three holes and a small UI at
// 540×960 in an offscreen window (Mesa's software GL here) and prints, per scenario: the frame
// time (the world's step with its draw, the swap and a finish, so the picture is complete), the
// CPU time of the render submission (the renderer's own work: choosing what to draw, filling the
// instance data, building the UI list; the time inside GL calls, where a software driver
// transforms the vertices on the calling thread and waits for its previous frame, is shown
// apart) and the draw calls.
//
//   cubeshot_bench_render            300 frames per scenario
//   CUBESHOT_BENCH_QUICK=1 ...       30 frames (the CI's short run)
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameFigures.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kSide = 50;  // 50 × 50 = 2,500 cubes
constexpr int kColors = 16;

struct Scene {
    std::vector<engine::Transform*> cubes;
};

Scene Build(engine::World& world) {
    Scene scene;
    auto cube = engine::Mesh::CreateCube();
    engine::SceneObject* cameraObject = world.CreateObject("Camera");
    cameraObject->GetTransform().SetPosition({0, 30, -95});
    cameraObject->GetTransform().SetEulerAngles({12, 0, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetFieldOfView(55);
    world.CreateObject("Sun")->AddComponent<engine::Light>();
    world.CreateObject("Sun")->GetTransform().SetEulerAngles({35, 30, 0});

    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int i = 0; i < kColors; ++i)
        materials.push_back(std::make_shared<engine::Material>(
            "Voxel", Color(0.3f + 0.04f * static_cast<float>(i), 0.8f - 0.03f * static_cast<float>(i),
                           0.2f + 0.05f * static_cast<float>(i % 5))));
    engine::SceneObject* sculpture = world.CreateObject("Sculpture");
    sculpture->GetTransform().SetPosition({0, kSide / 2.0f, 0});
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            engine::SceneObject* c = world.CreateObject("Cube", &sculpture->GetTransform());
            c->GetTransform().SetLocalPosition({x - kSide / 2.0f, y - kSide / 2.0f, 0});
            c->AddComponent<engine::MeshFilter>(cube);
            c->AddComponent<engine::MeshRenderer>(
                materials[static_cast<std::size_t>((x / 6 + y / 6) % kColors)]);
            scene.cubes.push_back(&c->GetTransform());
        }
    engine::SceneObject* floor = world.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -1, 40});
    floor->GetTransform().SetLocalScale({160, 2, 300});
    floor->AddComponent<engine::MeshFilter>(cube);
    floor->AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Material>("Floor", Color(0.94f, 0.86f, 1.0f)));
    for (float x : {-14.0f, 0.0f, 14.0f}) {
        engine::SceneObject* hole = world.CreateObject("Hole");
        hole->GetTransform().SetPosition({x, 0.02f, -16});
        hole->GetTransform().SetLocalScale({6, 0.02f, 6});
        hole->AddComponent<engine::MeshFilter>(cube);
        hole->AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Material>("Hole", Color(0.2f, 0.16f, 0.33f)));
    }

    // A UI like a level's: a top bar, a money counter with an icon, a weapon button, a toggle;
    // 4 textures, so 4 batches or more.
    std::vector<std::shared_ptr<const engine::Texture2D>> textures;
    for (int i = 0; i < 3; ++i)
        textures.push_back(std::make_shared<engine::Texture2D>(
            8, 8,
            std::vector<engine::Color32>(64,
                                         engine::Color32{255, static_cast<std::uint8_t>(80 * i), 40, 255})));
    engine::UiDrawQueue::Of(world).SetBuilder([textures](engine::UiDrawList& list) {
        const auto quad = [&](float x, float y, float w, float h, const Color& c,
                              const std::shared_ptr<const engine::Texture2D>& texture) {
            const engine::UiVertex corners[4] = {{{x, y}, {0, 0}, c},
                                                 {{x + w, y}, {1, 0}, c},
                                                 {{x + w, y + h}, {1, 1}, c},
                                                 {{x, y + h}, {0, 1}, c}};
            list.AddQuad(corners, texture);
        };
        quad(0, 880, 540, 80, Color(0, 0, 0, 0.3f), nullptr);
        for (int i = 0; i < 6; ++i)
            quad(20.0f + 30.0f * static_cast<float>(i), 900, 24, 32, Color::White(), textures[0]);
        quad(380, 895, 40, 40, Color::White(), textures[1]);
        quad(170, 40, 200, 90, Color::White(), textures[2]);
        quad(440, 60, 70, 40, Color(0.3f, 0.9f, 0.4f, 1), nullptr);
    });
    return scene;
}

struct Run {
    std::vector<double> frame, submit, driver;
    int drawCalls = 0, uiBatches = 0, uploaded = 0;
};

Run Measure(engine::World& world, engine::Window& window, engine::GlRenderer& renderer, Scene& scene,
            int frames, int movingCubes) {
    Run run;
    for (int i = 0; i < frames; ++i) {
        // Loose debris: a few cubes move each frame and must be uploaded again.
        for (int m = 0; m < movingCubes; ++m) {
            engine::Transform* t = scene.cubes[static_cast<std::size_t>((m * 37 + i) % scene.cubes.size())];
            t->SetLocalPosition(t->localPosition() + Vector3(0, -0.01f, -0.01f));
        }
        const auto start = std::chrono::steady_clock::now();
        world.Step(1.0f / 60.0f);
        window.SwapBuffers();
        glFinish();
        run.frame.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const auto& stats = renderer.stats();
        run.submit.push_back(stats.submitMilliseconds);
        run.driver.push_back(stats.driverMilliseconds);
        run.uploaded += renderer.stats().uploadedInstances;
    }
    run.drawCalls = renderer.stats().drawCalls;
    run.uiBatches = renderer.stats().uiBatches;
    return run;
}

void Report(const char* name, const Run& run, int frames) {
    const auto frame = bench_support::Summarise(run.frame);
    const auto submit = bench_support::Summarise(run.submit);
    const auto driver = bench_support::Summarise(run.driver);
    std::printf("  %-30s frame median %7.3f ms  p95 %7.3f ms\n", name, frame.median, frame.p95);
    std::printf("  %-30s submission median %6.3f ms  p95 %6.3f ms (inside GL calls: median %.3f ms)\n", "",
                submit.median, submit.p95, driver.median);
    std::printf("  %-30s draw calls %d (UI batches %d), instances uploaded per frame %.1f\n", "",
                run.drawCalls, run.uiBatches, static_cast<double>(run.uploaded) / frames);
}

}  // namespace

int main() {
    const char* quickFlag = std::getenv("CUBESHOT_BENCH_QUICK");
    const bool quick = quickFlag != nullptr && std::strcmp(quickFlag, "0") != 0;
    const int frames = quick ? 30 : 300;
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    auto window = engine::Window::Open({540, 960, "cubeshot bench", false});
    if (!window) {
        std::fprintf(stderr, "%s\n", window.Error().c_str());
        return 1;
    }
    {
        engine::World world(7);
        engine::Screen::Of(world).SetSize(540, 960);
        const char* samples = std::getenv("CUBESHOT_BENCH_SAMPLES");  // 1: no multisampling
        auto& renderer = world.AddSystem<engine::GlRenderer>(
            world, engine::GlRenderer::Options{samples != nullptr ? std::atoi(samples) : 4});
        if (auto ready = renderer.Init(); !ready) {
            std::fprintf(stderr, "%s\n", ready.Error().c_str());
            return 1;
        }
        Scene scene = Build(world);
        std::printf(
            "render: 2,500 cubes of %d colours, floor, 3 holes, UI, 540x960, %s (%s), %d frames each\n",
            kColors, renderer.Description().c_str(), window.Value()->contextDescription().c_str(), frames);
        world.Step(1.0f / 60.0f);  // first frame: meshes and buffers created
        const Run still = Measure(world, *window.Value(), renderer, scene, frames, 0);
        Report("(a) still sculpture", still, frames);
        const Run moving = Measure(world, *window.Value(), renderer, scene, frames, 100);
        Report("(b) 100 cubes moving a frame", moving, frames);
        // Meshes × materials in view: cube × 16 + floor + hole; the renderer needs one per mesh.
        std::printf(
            "  targets: submission <= 0.5 ms, draw calls <= meshes x materials in view (%d) + UI batches, "
            "frame <= 16.7 ms\n",
            kColors + 2);
    }
    return 0;
}
