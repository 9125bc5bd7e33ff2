// The physics side of a level, headless: an intact 50 x 50 sculpture, the same sculpture knocked
// loose 20 cubes a frame until everything is loose and settled (with and without the debris
// handling), and the queries of one shot. Prints its figures.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "SculptureScene.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Bullet.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;
using engine::bench::SculptureOptions;
using engine::bench::SculptureScene;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kKnockedPerFrame = 20;

struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
    double mean = 0;
};

Figures Summarise(std::vector<double> values) {
    Figures f;
    if (values.empty()) return f;
    std::sort(values.begin(), values.end());
    f.median = values[values.size() / 2];
    f.p95 = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    f.max = values.back();
    for (double v : values) f.mean += v;
    f.mean /= static_cast<double>(values.size());
    return f;
}

double StepMs(engine::World& world) {
    const auto start = Clock::now();
    world.Step(kFrame);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct LooseRun {
    Figures frames;
    int frameCount = 0;
    int settledFrame = -1;  ///< first frame with no live body left, -1 when it never settled
    int peakLive = 0;
    int removed = 0;
    engine::PhysicsStats end;
};

/// Knocks the cubes loose in a shuffled order, `kKnockedPerFrame` a frame, then keeps stepping
/// until no live body is left (or `frameLimit`).
bool gTrace = false;

LooseRun RunLoose(bool debrisHandling, int frameLimit) {
    engine::World world(7);
    auto& physics = engine::PhysicsSystem::Of(world);
    engine::DebrisSettings settings = physics.debrisSettings();
    settings.enabled = debrisHandling;
    physics.SetDebrisSettings(settings);
    const SculptureOptions options;
    SculptureScene scene = engine::bench::BuildSculptureScene(world, options);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);

    std::vector<engine::SceneObject*> order = scene.cubes;
    std::mt19937 random(1234);
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_real_distribution<float> spread(-0.3f, 0.3f);

    LooseRun run;
    std::vector<double> times;
    std::size_t next = 0;
    for (int frame = 0; frame < frameLimit; ++frame) {
        for (int k = 0; k < kKnockedPerFrame && next < order.size(); ++k, ++next) {
            // The push of a shot from the camera's side: away from the viewer, a little aside.
            const Vector3 push = glm::normalize(Vector3(spread(random), spread(random), 1.0f)) * 250.0f;
            engine::bench::KnockLoose(*order[next], options.fallLayer, push);
        }
        times.push_back(StepMs(world));
        const engine::PhysicsStats stats = physics.Stats();
        run.peakLive = std::max(run.peakLive, stats.live);
        if (gTrace && frame % 30 == 0) {
            double minY = 1e9, maxY = -1e9, minZ = 1e9, maxZ = -1e9;
            for (auto* cube : scene.cubes) {
                if (!cube->ActiveSelf()) continue;
                const Vector3 p = cube->GetTransform().position();
                minY = std::min<double>(minY, p.y);
                maxY = std::max<double>(maxY, p.y);
                minZ = std::min<double>(minZ, p.z);
                maxZ = std::max<double>(maxZ, p.z);
            }
            std::printf(
                "frame %5d  %7.3f ms  live %4d frozen %4d kinematic %4d wakes %6lld freezes %6lld removed "
                "%4d  y %.1f..%.1f z %.1f..%.1f\n",
                frame,
                [&] {
                    double sum = 0;
                    for (std::size_t k = times.size() >= 30 ? times.size() - 30 : 0; k < times.size(); ++k)
                        sum += times[k];
                    return sum / 30;
                }(),
                stats.live, stats.frozen, stats.kinematic, stats.wakes, stats.freezes,
                engine::bench::RemovedByHoles(scene), minY, maxY, minZ, maxZ);
            std::vector<float> lin, ang;
            for (auto* cube : scene.cubes) {
                if (!cube->ActiveSelf()) continue;
                auto* rb = cube->GetComponent<engine::Rigidbody>();
                if (rb == nullptr || rb->IsSleeping() || rb->isKinematic()) continue;
                lin.push_back(glm::length(rb->velocity()));
                ang.push_back(glm::length(rb->angularVelocity()));
            }
            int airborne = 0;
            for (auto* cube : scene.cubes)
                if (auto* rb = cube->GetComponent<engine::Rigidbody>();
                    rb != nullptr && cube->ActiveSelf() && !rb->isKinematic() &&
                    cube->GetTransform().position().y > 12.0f)
                    ++airborne;
            std::printf("        airborne (y > 12) %d  manifolds %d\n", airborne,
                        physics.BulletWorld().getDispatcher()->getNumManifolds());
            std::sort(lin.begin(), lin.end());
            std::sort(ang.begin(), ang.end());
            if (!lin.empty())
                std::printf("        |v| p10 %.3f p50 %.3f p90 %.3f   |w| p10 %.3f p50 %.3f p90 %.3f\n",
                            lin[lin.size() / 10], lin[lin.size() / 2], lin[lin.size() * 9 / 10],
                            ang[ang.size() / 10], ang[ang.size() / 2], ang[ang.size() * 9 / 10]);
        }
        if (next == order.size() && stats.live == 0) {
            run.settledFrame = frame + 1;
            break;
        }
    }
    run.frameCount = static_cast<int>(times.size());
    run.frames = Summarise(std::move(times));
    run.removed = engine::bench::RemovedByHoles(scene);
    run.end = physics.Stats();
    return run;
}

Figures RunIntact(int frames) {
    engine::World world(7);
    engine::bench::BuildSculptureScene(world);
    for (int i = 0; i < 180; ++i) world.Step(kFrame);
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) times.push_back(StepMs(world));
    return Summarise(std::move(times));
}

struct QueryFigures {
    double rayUs = 0;
    double sphereUs = 0;
    double setUs = 0;
    double found = 0;
};

/// One shot's queries: a ray from the camera's side to a random cube, then the blast sphere at
/// the centre of the cube it hit.
QueryFigures RunQueries(float radius, int shots) {
    engine::World world(7);
    const SculptureOptions options;
    SculptureScene scene = engine::bench::BuildSculptureScene(world, options);
    for (int i = 0; i < 300; ++i) world.Step(kFrame);
    auto& physics = engine::PhysicsSystem::Of(world);
    const std::uint32_t mask = 1u << options.cubeLayer;

    std::mt19937 random(99);
    std::uniform_int_distribution<std::size_t> pick(0, scene.cubes.size() - 1);
    std::vector<Vector3> targets;
    for (int i = 0; i < shots; ++i) targets.push_back(scene.cubes[pick(random)]->GetTransform().position());
    std::array<engine::Collider*, 512> buffer{};
    std::vector<Vector3> centres(targets.size());

    long found = 0;
    const Vector3 muzzle(0.0f, 20.0f, -30.0f);
    const auto rayStart = Clock::now();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        engine::RaycastHit hit;
        if (physics.Raycast(muzzle, targets[i] - muzzle, hit, 200.0f, mask))
            centres[i] = hit.transform()->position();
    }
    const auto rayEnd = Clock::now();
    for (std::size_t i = 0; i < targets.size(); ++i)
        found += physics.OverlapSphereNonAlloc(centres[i], radius, buffer, mask);
    const auto sphereEnd = Clock::now();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        engine::RaycastHit hit;
        if (physics.Raycast(muzzle, targets[i] - muzzle, hit, 200.0f, mask))
            found += physics.OverlapSphereNonAlloc(hit.transform()->position(), radius, buffer, mask);
    }
    const auto setEnd = Clock::now();

    const double n = static_cast<double>(shots);
    QueryFigures q;
    q.rayUs = std::chrono::duration<double, std::micro>(rayEnd - rayStart).count() / n;
    q.sphereUs = std::chrono::duration<double, std::micro>(sphereEnd - rayEnd).count() / n;
    q.setUs = std::chrono::duration<double, std::micro>(setEnd - sphereEnd).count() / n;
    q.found = static_cast<double>(found) / (2.0 * n);
    return q;
}

void PrintLoose(const char* name, const LooseRun& run) {
    std::printf(
        "  %-28s median %7.3f ms  p95 %7.3f ms  max %7.3f ms  mean %7.3f ms | frames %4d  settled at %5d"
        "  peak live %4d  removed by holes %4d  frozen at end %4d\n",
        name, run.frames.median, run.frames.p95, run.frames.max, run.frames.mean, run.frameCount,
        run.settledFrame, run.peakLive, run.removed, run.end.frozen);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    gTrace = argc > 1 && std::string_view(argv[1]) == "--trace";
    if (argc > 1 && std::string_view(argv[1]) == "--freefall") {
        engine::World world(7);
        auto& physics = engine::PhysicsSystem::Of(world);
        for (int i = 0; i < 2000; ++i) {
            auto* o = world.CreateObject("c");
            o->GetTransform().SetPosition(Vector3((i % 40) * 3.0f, 1000.0f + (i / 40) * 3.0f, 0));
            o->AddComponent<engine::Rigidbody>();
            o->AddComponent<engine::BoxCollider>();
        }
        std::vector<double> t;
        for (int i = 0; i < 300; ++i) t.push_back(StepMs(world));
        const Figures f = Summarise(t);
        std::printf("free fall 2000: median %.3f p95 %.3f live %d\n", f.median, f.p95, physics.Stats().live);
        return 0;
    }
    if (argc > 1 && std::string_view(argv[1]) == "--intact") {
        const Figures f = RunIntact(20000);
        std::printf("intact: median %.4f p95 %.4f\n", f.median, f.p95);
        return 0;
    }
    if (argc > 1 && std::string_view(argv[1]) == "--queries") {
        for (float radius : {1.0f, 2.0f, 4.0f}) {
            const QueryFigures q = RunQueries(radius, 20000);
            std::printf(
                "  radius %.0f: ray %.2f us  sphere %.2f us  ray + sphere %.2f us  (%.1f colliders found)\n",
                radius, q.rayUs, q.sphereUs, q.setUs, q.found);
        }
        return 0;
    }
    if (gTrace) {
        PrintLoose("with debris handling", RunLoose(true, argc > 2 ? std::atoi(argv[2]) : 900));
        return 0;
    }
    std::printf(
        "Physics scenario: 50 x 50 cubes on a floor with holes, frames of 1/60 s, physics at 1/50 s\n\n");

    const Figures intact = RunIntact(600);
    std::printf(
        "(a) intact sculpture, one frame        median %.4f ms  p95 %.4f ms  (target median <= 0.05 ms)\n\n",
        intact.median, intact.p95);

    std::printf(
        "(b) knocked loose %d cubes a frame until all are loose and settled (target median <= 2 ms, "
        "p95 <= 4 ms)\n",
        kKnockedPerFrame);
    const LooseRun handled = RunLoose(true, 6000);
    PrintLoose("with debris handling", handled);
    const int limit = handled.settledFrame > 0 ? handled.settledFrame : handled.frameCount;
    const LooseRun plain = RunLoose(false, limit);
    PrintLoose("plain Bullet, no handling", plain);
    std::printf("\n");

    std::printf(
        "(c) one shot's queries: ray (200 units) + blast sphere at the struck cube (target <= 10 us)\n");
    for (float radius : {1.0f, 2.0f, 4.0f}) {
        const QueryFigures q = RunQueries(radius, 20000);
        std::printf(
            "  radius %.0f: ray %.2f us  sphere %.2f us  ray + sphere %.2f us  (%.1f colliders found)\n",
            radius, q.rayUs, q.sphereUs, q.setUs, q.found);
    }
    return 0;
}
