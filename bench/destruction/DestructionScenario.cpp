// The game side of a level, headless, on the physics scenario's 50 x 50 sculpture: (a) the
// intact sculpture's frame with a Cube on every cube under a DestructionController and paying
// holes, (b) the sculpture knocked loose 20 cubes a frame through the cubes' own damage calls
// until everything is loose and settled, (c) one shot's hit resolution by a pooled Bullet (ray,
// blast query, damage). Prints its figures; "a", "b" or "c" on the command line picks parts.
// CUBESHOT_BENCH_QUICK=1 runs every part with a few frames only (see bench/support/QuickMode.h).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "DestructionLevel.h"
#include "SculptureScene.h"
#include "bench/support/CommandLine.h"
#include "bench/support/FrameFigures.h"
#include "bench/support/QuickMode.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "game/destruction/Cube.h"
#include "game/destruction/CubeConfig.h"
#include "game/destruction/CubeHole.h"
#include "game/destruction/CubeHoleManager.h"
#include "game/destruction/DestructionController.h"
#include "game/destruction/IncomeView.h"
#include "game/destruction/Money.h"
#include "game/destruction/SignalBox.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletConfig.h"
#include "game/weapons/ExplosionParticles.h"
#include "persistence/PlayerDb.h"

namespace {

using Clock = std::chrono::steady_clock;
using cubeshot::PooledObjectType;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kKnockedPerFrame = 20;

using bench_support::Count;
using bench_support::Figures;
using bench_support::Summarise;

double StepMs(engine::World& world) {
    return bench_support::StepMs(world, kFrame);
}

using Level = engine::bench::DestructionLevel;

Figures RunIntact(int frames) {
    Level level;
    for (int i = 0; i < 180; ++i) level.world.Step(kFrame);
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) times.push_back(StepMs(level.world));
    return Summarise(std::move(times));
}

struct LooseRun {
    Figures frames;
    int frameCount = 0;
    int settledFrame = -1;  ///< first frame with no live body left, -1 when it never settled
    int peakLive = 0;
    int knocked = 0;
    int swallowed = 0;
    int money = 0;
};

/// Knocks the cubes loose, `kKnockedPerFrame` a frame, through the game's own calls (or, with
/// `gameCode` off, the physics scenario's bare body switch), then steps until no live body is
/// left.
LooseRun RunLoose(bool gameCode, bool debrisHandling, int frameLimit) {
    Level level(debrisHandling);
    int knocked = 0;
    level.controller->CubeDestroyed.Subscribe([&](cubeshot::Cube&) { ++knocked; });
    for (int i = 0; i < 60; ++i) level.world.Step(kFrame);

    const std::vector<engine::Ref<cubeshot::Cube>> cubes = level.controller->AllCubes();
    engine::bench::KnockDownFrames frames = engine::bench::KnockDown(
        level.world, cubes.size(), kKnockedPerFrame, frameLimit, kFrame,
        [&](std::size_t index, const Vector3& push) {
            cubeshot::Cube* cube = cubes[index].Get();
            if (cube == nullptr) return;
            if (gameCode) {
                cube->PreDamage(cube->Health());
                cube->TakeDamage(push);
            } else {
                engine::bench::KnockLoose(cube->GetSceneObject(), level.options.fallLayer, push);
            }
        });
    LooseRun run;
    run.settledFrame = frames.settledFrame;
    run.peakLive = frames.peakLive;
    run.frameCount = static_cast<int>(frames.times.size());
    run.frames = Summarise(std::move(frames.times));
    run.knocked = knocked;
    for (const auto& ref : level.controller->AllCubes())
        if (const cubeshot::Cube* cube = ref.Get(); cube != nullptr && !cube->GetSceneObject().ActiveSelf())
            ++run.swallowed;
    run.money = level.playerDb->moneyAmount.Value();
    return run;
}

void PrintLoose(const char* name, const LooseRun& run) {
    std::printf(
        "  %-34s median %7.3f ms  p95 %7.3f ms  max %7.3f ms  mean %7.3f ms | frames %4d  settled at %5d"
        "  peak live %4d  knocked %4d  swallowed %4d  money %4d\n",
        name, run.frames.median, run.frames.p95, run.frames.max, run.frames.mean, run.frameCount,
        run.settledFrame, run.peakLive, run.knocked, run.swallowed, run.money);
}

struct ShotFigures {
    double launchUs = 0;  ///< random draws, the ray, the controller, the first flight step
    double queryUs = 0;   ///< the blast sphere
    double damageUs = 0;  ///< lookups, cuts, fall-off and PreDamage
    double found = 0;     ///< cubes registered per shot
};

/// One shot's hit resolution by a real pooled Bullet, its three timeline steps timed one by one.
/// The cubes' health is too high for any of them to die, so every shot does the full work. The
/// aim either drags across the wall (each shot a cube or two from the last, as a finger moves)
/// or jumps to a random cube every shot (nothing of the last shot is still in the caches).
ShotFigures RunShots(float radius, int shots, bool jump) {
    Level level(true, 1000000);
    for (int i = 0; i < 10; ++i) level.world.Step(kFrame);
    level.bulletConfig->speed = 0.01f;  // still in flight when the timing ends
    const Vector3 muzzle(0.0f, 20.0f, -30.0f);
    std::mt19937 random(99);
    const auto& cubes = level.controller->AllCubes();
    std::uniform_int_distribution<std::size_t> pick(0, cubes.size() - 1);
    std::uniform_int_distribution<int> drag(-2, 2);
    const int side = level.options.rows;
    int column = side / 2;
    int row = side / 2;

    auto us = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count();
    };
    ShotFigures best{1e9, 1e9, 1e9, 0};
    for (int round = 0; round < 3; ++round) {
        double launch = 0;
        double query = 0;
        double damage = 0;
        long found = 0;
        for (int i = 0; i < shots; ++i) {
            std::size_t index = pick(random);
            if (!jump) {  // the sculpture's children go column by column
                column = std::clamp(column + drag(random), 0, level.options.columns - 1);
                row = std::clamp(row + drag(random), 0, side - 1);
                index = static_cast<std::size_t>(column * side + row);
            }
            const Vector3 target = cubes[index]->GetTransform().position();
            engine::SceneObject* object = level.pooler->GetObject(PooledObjectType::PistolBullet);
            object->GetTransform().SetPositionAndRotation(muzzle, engine::LookRotation(target - muzzle));
            auto* bullet = object->GetComponent<cubeshot::Bullet>();
            auto& time = level.world.GetTime();
            const auto t0 = Clock::now();
            bullet->Launch(10.0f, radius);
            const auto t1 = Clock::now();
            time.BeginFrame(kFrame);  // the next frame, without the rest of the world's step
            bullet->Update();
            const auto t2 = Clock::now();
            time.BeginFrame(kFrame);
            bullet->Update();
            const auto t3 = Clock::now();
            found += static_cast<long>(bullet->CollisionCubes().size());
            launch += us(t0, t1);
            query += us(t1, t2);
            damage += us(t2, t3);
            level.pooler->TrySendToPool(object);
        }
        const double n = static_cast<double>(shots);
        best.launchUs = std::min(best.launchUs, launch / n);
        best.queryUs = std::min(best.queryUs, query / n);
        best.damageUs = std::min(best.damageUs, damage / n);
        best.found = static_cast<double>(found) / n;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    const bench_support::CommandLine line(argc, argv, {"a", "b", "c"});

    std::printf(
        "Destruction scenario: 50 x 50 Cube components under a DestructionController on a floor with six "
        "paying holes; frames of 1/60 s, physics at 1/50 s\n\n");
    bench_support::PrintQuickModeNotice();
    if (line.Runs("a")) {
        const Figures intact = RunIntact(Count(3000, 30));
        std::printf(
            "(a) intact sculpture, physics plus game code: a frame costs median %.4f ms, p95 %.4f ms  "
            "(target median <= 0.05 ms)\n\n",
            intact.median, intact.p95);
    }
    if (line.Runs("b")) {
        std::printf(
            "(b) knocked loose %d cubes a frame until all are loose and settled  (target median <= 2 ms, "
            "p95 <= 4 ms)\n",
            kKnockedPerFrame);
        const LooseRun game = RunLoose(true, true, Count(3000, 60));
        PrintLoose("game code (damage, flash, holes)", game);
        const LooseRun bare = RunLoose(false, true, Count(3000, 60));
        PrintLoose("physics only, same pushes", bare);
        const int limit = game.settledFrame > 0 ? game.settledFrame : game.frameCount;
        const LooseRun plain = RunLoose(true, false, limit);
        PrintLoose("game code, no debris handling", plain);
        std::printf("\n");
    }
    if (line.Runs("c")) {
        std::printf(
            "(c) one shot's hit resolution by a pooled Bullet: ray, blast query, damage  (target <= 10 "
            "us)\n");
        for (const bool jump : {false, true}) {
            std::printf("  %s\n", jump ? "aim jumping to a random cube every shot (cold caches)"
                                       : "aim dragged across the wall (a cube or two a shot)");
            for (float radius : {1.0f, 2.0f, 3.0f}) {
                const ShotFigures f = RunShots(radius, Count(5000, 50), jump);
                std::printf(
                    "    blast radius %.0f: launch and ray %.2f us + blast query %.2f us + damage %.2f us = "
                    "%.2f us  (%.1f cubes damaged)\n",
                    radius, f.launchUs, f.queryUs, f.damageUs, f.launchUs + f.queryUs + f.damageUs, f.found);
            }
        }
    }
    return 0;
}
