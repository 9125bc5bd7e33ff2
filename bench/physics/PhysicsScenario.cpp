// The physics side of a level, headless: (a) an intact 50 x 50 sculpture; (b) the same
// sculpture knocked loose 20 cubes a frame until everything is loose and settled, with the
// debris handling and without it (plain Bullet); (c) the queries of one shot; (d) a level's
// load: static box colliders registered one by one in grid order. Prints figures.
//
//   cubeshot_bench_physics [a] [b] [c] [d] [--trace]    (all four parts by default)
//
// CUBESHOT_BENCH_QUICK=1 runs every part with a few frames only (see bench/support/QuickMode.h).

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "SculptureScene.h"
#include "bench/support/CommandLine.h"
#include "bench/support/FrameFigures.h"
#include "bench/support/QuickMode.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::SceneObject;
using engine::Vector3;
using engine::bench::SculptureOptions;
using engine::bench::SculptureScene;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kKnockedPerFrame = 20;

bool gTrace = false;

using bench_support::Count;
using bench_support::Figures;
using bench_support::Summarise;

double StepMs(engine::World& world) {
    return bench_support::StepMs(world, kFrame);
}

// (a) ---------------------------------------------------------------------------------------

Figures RunIntact(int frames) {
    engine::World world(7);
    engine::bench::BuildSculptureScene(world);
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) times.push_back(StepMs(world));
    return Summarise(std::move(times));
}

// (b) ---------------------------------------------------------------------------------------

struct LooseRun {
    Figures frames;
    int frameCount = 0;
    int settledFrame = -1;  ///< first frame with no live body left; -1 when it never settled
    int peakLive = 0;
    int removed = 0;
    Figures after;           ///< frames once it has settled (or the frame limit was reached)
    int movedAfterThaw = 0;  ///< cubes that still moved when everything was woken at the end
};

void Trace(int frame, double ms, const engine::PhysicsStats& stats, const SculptureScene& scene) {
    float top = 0.0f;
    for (SceneObject* cube : scene.cubes)
        if (cube->ActiveSelf()) top = std::max(top, cube->GetTransform().position().y);
    std::printf(
        "    frame %4d  %7.3f ms  live %4d  frozen %4d  kinematic %4d  wakes %5lld  freezes %5lld  "
        "removed %4d  top %.1f\n",
        frame, ms, stats.live, stats.frozen, stats.kinematic, stats.wakes, stats.freezes,
        engine::bench::RemovedByHoles(scene), top);
}

/// Knocks the cubes loose, `kKnockedPerFrame` a frame, then steps until no live body is left
/// (or `frameLimit`).
LooseRun RunLoose(bool debrisHandling, int frameLimit) {
    engine::World world(7);
    auto& physics = engine::PhysicsSystem::Of(world);
    engine::DebrisSettings settings = physics.debrisSettings();
    settings.enabled = debrisHandling;
    physics.SetDebrisSettings(settings);
    const SculptureOptions options;
    SculptureScene scene = engine::bench::BuildSculptureScene(world, options);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);

    engine::bench::KnockDownFrames knocked = engine::bench::KnockDown(
        world, scene.cubes.size(), kKnockedPerFrame, frameLimit, kFrame,
        [&](std::size_t index, const Vector3& push) {
            engine::bench::KnockLoose(*scene.cubes[index], options.fallLayer, push);
        },
        [&](int frame, double ms, const engine::PhysicsStats& stats) {
            if (gTrace && frame % 30 == 1) Trace(frame, ms, stats, scene);
        });
    LooseRun run;
    run.settledFrame = knocked.settledFrame;
    run.peakLive = knocked.peakLive;
    run.frameCount = static_cast<int>(knocked.times.size());
    run.frames = Summarise(std::move(knocked.times));
    run.removed = engine::bench::RemovedByHoles(scene);

    std::vector<double> after;
    for (int i = 0; i < 120; ++i) after.push_back(StepMs(world));
    run.after = Summarise(std::move(after));

    // Nothing may hang in the air: wake everything, let it run two more seconds and count the
    // cubes that still had somewhere to go (plain Bullet's figure is the heap's own creep).
    std::vector<Vector3> before;
    for (SceneObject* cube : scene.cubes) before.push_back(cube->GetTransform().position());
    settings.enabled = false;
    physics.SetDebrisSettings(settings);
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    for (std::size_t i = 0; i < scene.cubes.size(); ++i)
        if (scene.cubes[i]->ActiveSelf() &&
            glm::length(scene.cubes[i]->GetTransform().position() - before[i]) > 0.25f)
            ++run.movedAfterThaw;
    return run;
}

void PrintLoose(const char* name, const LooseRun& run) {
    std::printf("  %-26s median %7.3f ms  p95 %7.3f ms  max %7.3f ms  mean %7.3f ms\n", name,
                run.frames.median, run.frames.p95, run.frames.max, run.frames.mean);
    std::printf("  %-26s %d frames, settled at frame %d, peak live %d, %d cubes into holes;\n", "",
                run.frameCount, run.settledFrame, run.peakLive, run.removed);
    std::printf("  %-26s then a frame costs %.3f ms (median); woken at the end, %d cubes still moved\n", "",
                run.after.median, run.movedAfterThaw);
}

// (c) ---------------------------------------------------------------------------------------

struct QueryFigures {
    double rayUs = 0;
    double sphereUs = 0;
    double setUs = 0;
    double found = 0;
};

/// One shot's queries: a ray from the camera's side to a random cube (200 units, the cube
/// layer), then the blast sphere at the centre of the cube it hit. The best of five rounds.
QueryFigures RunQueries(float radius, int shots) {
    engine::World world(7);
    const SculptureOptions options;
    SculptureScene scene = engine::bench::BuildSculptureScene(world, options);
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    const auto& physics = engine::PhysicsSystem::Of(world);
    const std::uint32_t mask = 1u << options.cubeLayer;

    std::mt19937 random(99);
    std::uniform_int_distribution<std::size_t> pick(0, scene.cubes.size() - 1);
    std::vector<Vector3> targets;
    for (int i = 0; i < shots; ++i) targets.push_back(scene.cubes[pick(random)]->GetTransform().position());
    std::vector<Vector3> centres(targets.size());
    std::array<engine::Collider*, 512> buffer{};
    const Vector3 muzzle(0.0f, 20.0f, -30.0f);
    const auto us = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count();
    };

    QueryFigures best{1e9, 1e9, 1e9, 0};
    long found = 0;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            engine::RaycastHit hit;
            if (physics.Raycast(muzzle, targets[i] - muzzle, hit, 200.0f, mask))
                centres[i] = hit.transform()->position();
        }
        const auto t1 = Clock::now();
        found = 0;
        for (const Vector3& centre : centres)
            found += physics.OverlapSphereNonAlloc(centre, radius, buffer, mask);
        const auto t2 = Clock::now();
        for (const Vector3& target : targets) {
            engine::RaycastHit hit;
            if (physics.Raycast(muzzle, target - muzzle, hit, 200.0f, mask))
                physics.OverlapSphereNonAlloc(hit.transform()->position(), radius, buffer, mask);
        }
        const auto t3 = Clock::now();
        const double n = static_cast<double>(shots);
        best.rayUs = std::min(best.rayUs, us(t0, t1) / n);
        best.sphereUs = std::min(best.sphereUs, us(t1, t2) / n);
        best.setUs = std::min(best.setUs, us(t2, t3) / n);
    }
    best.found = static_cast<double>(found) / static_cast<double>(shots);
    return best;
}

// (d) ---------------------------------------------------------------------------------------

struct LoadFigures {
    double objectsMs = 0;    ///< the objects alone, no collider
    double collidersMs = 0;  ///< the same objects, each with a static box collider
    double firstStepMs = 0;  ///< the first frame after the load
};

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

/// `side` x `side` touching unit boxes in an upright wall, made row by row as a level's
/// sculpture is; the best of `rounds` fresh worlds.
LoadFigures RunLoad(int side, int rounds) {
    LoadFigures best{1e9, 1e9, 1e9};
    const auto build = [side](engine::World& world, bool collider) {
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                SceneObject* cube = world.CreateObject("Cube");
                cube->GetTransform().SetPosition(Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
                if (collider) cube->AddComponent<engine::BoxCollider>();
            }
        }
    };
    for (int round = 0; round < rounds; ++round) {
        {
            engine::World world(7);
            engine::PhysicsSystem::Of(world);
            const auto t0 = Clock::now();
            build(world, false);
            best.objectsMs = std::min(best.objectsMs, Ms(t0, Clock::now()));
        }
        engine::World world(7);
        engine::PhysicsSystem::Of(world);
        const auto t0 = Clock::now();
        build(world, true);
        const auto t1 = Clock::now();
        world.Step(kFrame);
        const auto t2 = Clock::now();
        best.collidersMs = std::min(best.collidersMs, Ms(t0, t1));
        best.firstStepMs = std::min(best.firstStepMs, Ms(t1, t2));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    const bench_support::CommandLine line(argc, argv, {"a", "b", "c", "d"});
    gTrace = line.Has("--trace");

    std::printf(
        "Physics scenario: 50 x 50 cubes on a floor with holes; frames of 1/60 s, physics at 1/50 s\n\n");
    bench_support::PrintQuickModeNotice();
    if (line.Runs("a")) {
        const Figures intact = RunIntact(Count(3000, 30));
        std::printf(
            "(a) intact sculpture: a frame costs median %.4f ms, p95 %.4f ms  (target median <= 0.05 ms)\n\n",
            intact.median, intact.p95);
    }
    if (line.Runs("b")) {
        std::printf(
            "(b) knocked loose %d cubes a frame until all are loose and settled  (target median <= 2 ms, "
            "p95 <= 4 ms)\n",
            kKnockedPerFrame);
        const LooseRun handled = RunLoose(true, Count(3000, 60));
        PrintLoose("with the debris handling", handled);
        const int limit = handled.settledFrame > 0 ? handled.settledFrame : handled.frameCount;
        const LooseRun plain = RunLoose(false, limit);
        PrintLoose("plain Bullet, no handling", plain);
        std::printf("\n");
    }
    if (line.Runs("c")) {
        std::printf(
            "(c) one shot's queries: a ray and a blast sphere at the struck cube  (target <= 10 us)\n");
        for (float radius : {1.0f, 2.0f, 3.0f}) {
            const QueryFigures q = RunQueries(radius, Count(20000, 200));
            std::printf(
                "  blast radius %.0f: ray %.2f us + sphere %.2f us; the two together %.2f us  "
                "(%.1f colliders found)\n",
                radius, q.rayUs, q.sphereUs, q.setUs, q.found);
        }
        std::printf("\n");
    }
    if (line.Runs("d")) {
        std::printf(
            "(d) a load: touching static boxes registered one by one in grid order  (target: about 4x the "
            "cost for 4x the boxes)\n");
        double previous = 0;
        for (int side : {32, 64, 128}) {
            const LoadFigures load = RunLoad(side, Count(side < 128 ? 5 : 3, 1));
            const double total = load.collidersMs + load.firstStepMs;
            std::printf(
                "  %3d x %3d: objects alone %7.2f ms; with colliders %7.2f ms + first frame %7.2f ms = %7.2f "
                "ms",
                side, side, load.objectsMs, load.collidersMs, load.firstStepMs, total);
            if (previous > 0) std::printf("  (x%.1f)", total / previous);
            std::printf("\n");
            previous = total;
        }
    }
    return 0;
}
