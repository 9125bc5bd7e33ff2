// The knock-down of a level, headless, physics and game code together, one core:
//   play      the bot plays the largest authored level (the most cubes, found by loading them all)
//             from its start until it is won, once with each of the five weapons owned;
//   levels    the bot plays each authored level with the default weapon: cubes and frame figures;
//   rate      5 cubes knocked loose a frame until all have settled;
//   stress    20 a frame, with the debris handling and without it (plain Bullet: its solver, box
//             routine and world classes; and once more in the engine's world classes, for reference);
//   scripted  a 48 x 48 sculpture with its holes shot down until won by a scripted player, once
//             with each weapon (their cadence, bursts and blast radii): heavier than any level.
// After each run everything is woken and left to fall for two seconds: what still falls was
// hanging in the air. Prints the figures and the look checks, ending with one line a script can
// read per scenario.
//
//   cubeshot_bench_knockdown [play] [levels] [rate] [stress] [scripted] [--quick] [--seed N]
//                            [--bullet-boxes] [--set NAME=VALUE]... [--steps FILE]
//   (all but scripted by default)
//
// --quick (or CUBESHOT_BENCH_QUICK=1, see bench/support/QuickMode.h) runs each scenario on a small
// sculpture (play: the smallest level with one weapon; levels: the first) for a few hundred frames: a
// check that it runs.
// --bullet-boxes collides box pairs with Bullet's own routine instead of ours (for comparisons); the
// plain Bullet run always does.
// --set NAME=VALUE changes one of the physics world's debris or solver settings (kTunables) in every
// scenario but the plain Bullet run, e.g. --set solverIterations=4.
// --steps FILE writes a line per step of the rate and stress runs with the debris handling: the
// scenario, frame, clock, step time and live, frozen, contact, freeze and wake counts.
// --seed N is the world seed of the bot's game (play, levels), and changes the order the cubes are
// knocked loose in, and where the scripted finger starts and how far each bullet strays from the
// crosshair: a heap is chaotic, so its hanging and hole counts are only comparable summed over
// several seeds (scripts/knockdown-seeds.sh).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "DestructionLevel.h"
#include "RealPlay.h"
#include "bench/support/FrameFigures.h"
#include "bench/support/QuickMode.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bullet.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "framework/ObjectPooler.h"
#include "game/destruction/Cube.h"
#include "game/destruction/DestructionController.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/WeaponType.h"

// Every heap allocation of the process (Bullet's too) is counted, so that the steady state can
// show none.
namespace {
std::atomic<long long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {
// Bullet allocates through its own hooks, past operator new.
void* CountedBulletAlloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void BulletFree(void* memory) {
    std::free(memory);
}
}  // namespace

long long knockdown::Allocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

namespace {

using engine::SceneObject;
using engine::Vector3;
using Level = engine::bench::DestructionLevel;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPush = 250.0f;        // a bullet's push: about 5 units a second on a 1 kg cube
constexpr float kKillHeight = -10.0f;  // below the holes' triggers and the floor's underside
/// The share of knocked cubes that ended in a hole with the freezing this scenario replaced, in
/// the stress run (bench/destruction (b): 652 of 2,500).
constexpr double kEarlierHoleShare = 0.261;

bool gQuick = false;
unsigned gSeed = 0;
/// --steps FILE: every step of the rate and stress runs with the debris handling, one line each.
std::FILE* gSteps = nullptr;

/// A physics setting that `--set NAME=VALUE` may change in every scenario, to compare rules
/// without a rebuild.
struct Tunable {
    const char* name;
    float engine::DebrisSettings::*number = nullptr;
    bool engine::DebrisSettings::*flag = nullptr;
    int engine::DebrisSettings::*count = nullptr;
};

constexpr Tunable kTunables[] = {
    {"calmLinearSpeed", &engine::DebrisSettings::calmLinearSpeed},
    {"calmAngularSpeed", &engine::DebrisSettings::calmAngularSpeed},
    {"calmTime", &engine::DebrisSettings::calmTime},
    {"wakeSpeed", &engine::DebrisSettings::wakeSpeed},
    {"wakeDistance", &engine::DebrisSettings::wakeDistance},
    {"wakeMargin", &engine::DebrisSettings::wakeMargin},
    {"pushFriction", &engine::DebrisSettings::pushFriction},
    {"solverIterations", nullptr, nullptr, &engine::DebrisSettings::solverIterations},
    {"splitImpulse", nullptr, &engine::DebrisSettings::splitImpulse},
    {"leastSquaresResidual", &engine::DebrisSettings::leastSquaresResidual},
    {"ownSolver", nullptr, &engine::DebrisSettings::ownSolver},
    {"centralFrictionSpeed", &engine::DebrisSettings::centralFrictionSpeed},
};

struct Override {
    const Tunable* tunable;
    float value;
};

std::vector<Override> gOverrides;

/// Parses `NAME=VALUE`; false when the name is unknown or the value is not a number.
bool AddOverride(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view name = text.substr(0, equals);
    const std::string value(text.substr(equals + 1));
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    if (value.empty() || end != value.c_str() + value.size()) return false;
    for (const Tunable& tunable : kTunables)
        if (name == tunable.name) {
            gOverrides.push_back(Override{&tunable, number});
            return true;
        }
    return false;
}

/// Applies the `--set` overrides to a world's physics.
void ApplyOverrides(engine::PhysicsSystem& physics) {
    if (gOverrides.empty()) return;
    engine::DebrisSettings settings = physics.debrisSettings();
    for (const Override& o : gOverrides) {
        if (o.tunable->number != nullptr) settings.*(o.tunable->number) = o.value;
        if (o.tunable->flag != nullptr) settings.*(o.tunable->flag) = o.value != 0.0f;
        if (o.tunable->count != nullptr)
            settings.*(o.tunable->count) = static_cast<int>(std::lround(o.value));
    }
    physics.SetDebrisSettings(settings);
}

struct Options {
    int side = 48;
    int frameLimit = 40000;  ///< the scripted play's: the sculpture shot down with the pistol takes ~25,000
    int levelFrameLimit = 60 * 60 * 10;  ///< the bot's level frames: the authored levels take under 1,000
};

Options Sized() {
    Options options;
    if (gQuick) {
        options.side = 16;
        options.frameLimit = 300;
        options.levelFrameLimit = 300;
    }
    return options;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(static_cast<double>(values.size()) * p))];
}

/// What one run showed.
struct Run : knockdown::KnockdownCounts {
    int settledFrame = -1;  ///< first frame with no live body left (-1: not within the limit)
};

engine::bench::SculptureOptions Sculpture(int side) {
    engine::bench::SculptureOptions sculpture;
    sculpture.columns = side;
    sculpture.rows = side;
    return sculpture;
}

void SetUp(Level& level, bool overrides) {
    auto& physics = engine::PhysicsSystem::Of(level.world);
    engine::DebrisSettings settings = physics.debrisSettings();
    settings.killHeight = kKillHeight;
    physics.SetDebrisSettings(settings);
    if (overrides) ApplyOverrides(physics);
}

void Finish(Level& level, Run& run, int frames) {
    knockdown::FinishKnockdown(level.world, level.controller->AllCubes(), frames,
                               -0.6f * level.options.cubeSize, 0, run);
}

// scripted play ------------------------------------------------------------------------------

/// A weapon as the scripted player holds it: trigger pulls every `cadence` seconds while the
/// finger is down, each releasing `bullets` bullets `burstGap` seconds apart (0: at once, tilted
/// up or down by up to `tilt` degrees), after `delay` seconds held at the muzzle.
struct Weapon {
    const char* name;
    float cadence;
    int bullets;
    float burstGap;
    float tilt;
    float delay;
    float radius;
    float damageMin;
    float damageMax;
};

// The weapons' documented cadence (0.5 s between pulls), bursts (3 bullets 0.1 s apart), spread
// (3 bullets within 5 degrees) and hold; radii and damage of levels a player reaches early
// (the upgrade tables are not authored yet), against cubes of 10 health.
constexpr Weapon kWeapons[] = {
    {"Pistol", 0.5f, 1, 0.0f, 0.0f, 0.0f, 1.0f, 100.0f, 120.0f},
    {"Shotgun", 0.5f, 3, 0.0f, 5.0f, 0.0f, 1.0f, 100.0f, 120.0f},
    {"Riffle", 0.5f, 3, 0.1f, 0.0f, 0.0f, 1.0f, 100.0f, 120.0f},
    {"Browning", 0.5f, 1, 0.0f, 0.0f, 0.0f, 2.0f, 100.0f, 120.0f},
    {"Rpg", 0.5f, 1, 0.0f, 0.0f, 0.3f, 3.0f, 100.0f, 120.0f},
};

/// A pending bullet of the current pull.
struct Release {
    float at;
    Vector3 target;
};

/// The scripted player's finger: the crosshair it drags over the sculpture, in the wall's plane.
class Crosshair {
public:
    /// `speed`: how fast the finger drags the crosshair (units a second in the wall's plane).
    Crosshair(const Vector3& start, float speed) : point_(start), speed_(speed) {}
    const Vector3& point() const { return point_; }

    /// Picks the intact cube to sweep over next: the nearest to the crosshair, the upper rows
    /// first (a finger clears a sculpture from the top, row by row, as the cubes fall away
    /// downwards). Keeps the current goal while it is intact. Returns false once none is left.
    bool ChooseGoal(const std::vector<engine::Ref<cubeshot::Cube>>& cubes) {
        if (const cubeshot::Cube* cube = goal_.Get(); cube != nullptr && cube->CanHitting()) return true;
        goal_.Reset();
        float best = 1e30f;
        for (const auto& ref : cubes) {
            const cubeshot::Cube* cube = ref.Get();
            if (cube == nullptr || !cube->CanHitting()) continue;
            const Vector3 offset = cube->GetTransform().position() - point_;
            // A row below counts as far as four columns aside.
            const float cost = std::abs(offset.x) + (offset.y > 0.5f ? 2.0f : 4.0f) * std::abs(offset.y);
            if (cost < best) {
                best = cost;
                goal_ = ref;
            }
        }
        return goal_.Get() != nullptr;
    }

    /// Drags the crosshair towards the goal for one frame.
    void Drag(float dt) {
        const cubeshot::Cube* cube = goal_.Get();
        if (cube == nullptr) return;
        Vector3 target = cube->GetTransform().position();
        target.z = point_.z;
        const Vector3 offset = target - point_;
        const float length = glm::length(offset);
        const float step = speed_ * dt;
        point_ = length <= step ? target : point_ + offset * (step / length);
    }

private:
    Vector3 point_;
    float speed_;
    engine::Ref<cubeshot::Cube> goal_;
};

/// The scripted player: holds fire until the level is won while dragging the crosshair over the
/// intact cubes. The aim point is where the crosshair meets the sculpture's front face; the
/// weapon, below the sculpture and in front of it as the game places it, fires at the aim point,
/// so a bullet strikes the cube under the crosshair (or misses while the finger crosses a gap).
Run ScriptedPlay(const Weapon& weapon, const Options& options) {
    Level level(true, 10, Sculpture(options.side), 95, 32);
    SetUp(level, true);
    bool won = false;
    level.controller->DestructedCallback.Subscribe([&won] { won = true; });
    for (int i = 0; i < 10; ++i) level.world.Step(kFrame);
    auto& physics = engine::PhysicsSystem::Of(level.world);

    std::mt19937 random(4321u + gSeed);
    std::uniform_real_distribution<float> tilt(-weapon.tilt, weapon.tilt);
    std::uniform_real_distribution<float> damage(weapon.damageMin, weapon.damageMax);
    const float side = static_cast<float>(options.side) * level.options.cubeSize;
    // Each seed plays its own game: the finger starts elsewhere along the top and every bullet
    // strays a little from the crosshair, so that the heap differs from seed to seed even for the
    // weapons without spread.
    std::uniform_real_distribution<float> startOffset(-0.4f * side, 0.4f * side);
    const float stray = 0.4f * level.options.cubeSize;
    std::uniform_real_distribution<float> aim(-stray, stray);
    // Below the sculpture: a bullet flies at least a few frames, as the game's bullets need to
    // register their blast before they arrive.
    const Vector3 muzzle(0.0f, -3.0f, -30.0f);
    const auto& cubes = level.controller->AllCubes();
    // The finger starts at the top of the sculpture and crosses it in about three seconds.
    const Vector3 wall = level.scene.sculpture->GetTransform().position();
    Crosshair crosshair(
        Vector3(wall.x + startOffset(random), wall.y + side, wall.z - 0.5f * level.options.cubeSize),
        side / 3.0f);
    std::vector<Release> releases;
    releases.reserve(8);

    Run run;
    run.frames.reserve(static_cast<std::size_t>(options.frameLimit));
    const long long allocationsBefore = gAllocations.load();
    float time = 0.0f;
    float lastPull = -1e9f;
    for (int frame = 0; frame < options.frameLimit && !won; ++frame, time += kFrame) {
        if (!crosshair.ChooseGoal(cubes)) break;
        crosshair.Drag(kFrame);
        if (time - lastPull >= weapon.cadence - 1e-4f) {
            lastPull = time;
            for (int i = 0; i < weapon.bullets; ++i)
                releases.push_back(Release{time + weapon.delay + weapon.burstGap * static_cast<float>(i),
                                           crosshair.point() + Vector3(aim(random), aim(random), 0.0f)});
        }
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < releases.size();) {
            if (releases[i].at > time + 1e-4f) {
                ++i;
                continue;
            }
            if (SceneObject* object = level.pooler->GetObject(cubeshot::PooledObjectType::PistolBullet)) {
                engine::Quaternion rotation = engine::LookRotation(releases[i].target - muzzle);
                if (weapon.tilt > 0.0f)
                    rotation =
                        rotation * glm::angleAxis(glm::radians(tilt(random)), Vector3(1.0f, 0.0f, 0.0f));
                object->GetTransform().SetPositionAndRotation(muzzle, rotation);
                object->GetComponent<cubeshot::Bullet>()->Launch(damage(random), weapon.radius);
                ++run.shots;
            }
            releases[i] = releases.back();
            releases.pop_back();
        }
        level.world.Step(kFrame);
        run.frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const engine::PhysicsStats stats = physics.Stats();
        run.peakLive = std::max(run.peakLive, stats.live);
        run.contacts.push_back(stats.contactPoints);
    }
    run.settledFrame = won ? static_cast<int>(run.frames.size()) : -1;  // here: the frame it was won
    run.timedAllocations = static_cast<double>(gAllocations.load() - allocationsBefore) /
                           static_cast<double>(std::max<std::size_t>(1, run.frames.size()));
    Finish(level, run, options.frameLimit);
    return run;
}

// real play ----------------------------------------------------------------------------------

/// The weapons in the order the shop sells them; the first is the one a new player holds.
constexpr cubeshot::WeaponType kOwnedWeapons[] = {cubeshot::WeaponType::Pistol, cubeshot::WeaponType::Shotgun,
                                                  cubeshot::WeaponType::Riffle,
                                                  cubeshot::WeaponType::Browning, cubeshot::WeaponType::Rpg};

/// A bot run of a level in the other scenarios' figures.
Run FromLevel(const knockdown::LevelPlay& play) {
    Run run;
    run.frames = play.frames;
    run.contacts = play.contacts;
    run.settledFrame = play.wonFrame;
    run.knocked = play.knocked;
    run.swallowed = play.swallowed;
    run.fellOut = play.fellOut;
    run.belowFloor = play.belowFloor;
    run.hanging = play.hanging;
    run.moved = play.moved;
    run.creep = play.creep;
    run.steadyAllocations = play.steadyAllocations;
    run.timedAllocations = play.timedAllocations;
    run.peakLive = play.peakLive;
    run.shots = play.shots;
    return run;
}

/// What the game did on the bot's run beside the figures: tries lost, the weapon held, errors.
void PrintBotLine(const knockdown::LevelPlay& play) {
    // Where the slowest frame fell: a spike at the same frame in every run is the game's, not the
    // machine's.
    const auto slowest = std::max_element(play.frames.begin(), play.frames.end());
    const long slowestAt =
        slowest == play.frames.end() ? -1 : static_cast<long>(slowest - play.frames.begin()) + 1;
    std::printf(
        "  %-22s %s after %d lost tries (the clip ran out), slowest frame %ld, earned %d in the last, weapon "
        "held %s, %d error line(s) logged%s%s\n",
        "", play.wonFrame > 0 ? "won" : "NOT WON within the limit", play.losses, slowestAt, play.earnings,
        cubeshot::WeaponTypeName(static_cast<cubeshot::WeaponType>(play.weapon)).c_str(), play.errors,
        play.errors > 0 ? ", the first: " : "", play.firstError.c_str());
}

// rate and stress ----------------------------------------------------------------------------

/// One line of --steps: the monotonic clock at the step's end (what `perf record -k
/// CLOCK_MONOTONIC` stamps its samples with, so that `perf report --time` can profile a phase),
/// the step's time and what it simulated; freezes and wakes are this step's (since `last`).
void LogStep(const char* scenario, int frame, double ms, const engine::PhysicsStats& stats,
             const engine::PhysicsStats& last) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(gSteps, "%s %d %lld.%09ld %.3f live %d frozen %d contacts %d freezes %lld wakes %lld\n",
                 scenario, frame, static_cast<long long>(now.tv_sec), now.tv_nsec, ms, stats.live,
                 stats.frozen, stats.contactPoints, stats.freezes - last.freezes, stats.wakes - last.wakes);
}

/// What simulates a knock-down: the game's physics, or plain Bullet (no debris handling, Bullet's
/// solver and box routine) in Bullet's own world classes or, for reference, in the engine's.
enum class Physics { DebrisHandling, PlainBullet, PlainInEngineWorld };

/// Knocks the cubes loose in a shuffled order through the game's own damage calls, `perFrame` a
/// frame, and steps until all are loose and no live body is left.
Run KnockDown(const char* scenario, int perFrame, Physics physicsKind, const Options& options,
              int frameLimit) {
    // Plain Bullet has Bullet's solver and box routine, and it takes no --set.
    const bool debrisHandling = physicsKind == Physics::DebrisHandling;
    const engine::PhysicsParts parts = engine::PhysicsSystem::Parts();
    if (!debrisHandling)
        engine::PhysicsSystem::UseParts(
            {.boxContacts = false, .world = physicsKind == Physics::PlainInEngineWorld});
    Level level(debrisHandling, 10, Sculpture(options.side));
    engine::PhysicsSystem::UseParts(parts);
    SetUp(level, debrisHandling);
    for (int i = 0; i < 60; ++i) level.world.Step(kFrame);
    auto& physics = engine::PhysicsSystem::Of(level.world);

    std::vector<engine::Ref<cubeshot::Cube>> order = level.controller->AllCubes();
    std::mt19937 random(1234u + gSeed);
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_real_distribution<float> spread(-0.3f, 0.3f);

    Run run;
    run.frames.reserve(static_cast<std::size_t>(frameLimit));
    const long long allocationsBefore = gAllocations.load();
    engine::PhysicsStats lastStats = physics.Stats();
    std::size_t next = 0;
    for (int frame = 0; frame < frameLimit; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < perFrame && next < order.size(); ++k, ++next) {
            // The push of a shot from the camera's side: away from the viewer, a little aside.
            const Vector3 push = glm::normalize(Vector3(spread(random), spread(random), 1.0f)) * kPush;
            cubeshot::Cube* cube = order[next].Get();
            if (cube == nullptr) continue;
            cube->PreDamage(cube->Health());
            cube->TakeDamage(push);
        }
        level.world.Step(kFrame);
        run.frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const engine::PhysicsStats stats = physics.Stats();
        if (gSteps != nullptr && debrisHandling)
            LogStep(scenario, frame, run.frames.back(), stats, lastStats);
        lastStats = stats;
        run.peakLive = std::max(run.peakLive, stats.live);
        run.contacts.push_back(stats.contactPoints);
        if (next == order.size() && stats.live == 0) {
            run.settledFrame = frame + 1;
            break;
        }
    }
    run.timedAllocations = static_cast<double>(gAllocations.load() - allocationsBefore) /
                           static_cast<double>(std::max<std::size_t>(1, run.frames.size()));
    Finish(level, run, 0);
    return run;
}

// report -------------------------------------------------------------------------------------

struct Line {
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
};

Line Figures(const std::vector<double>& frames) {
    return Line{Percentile(frames, 0.5), Percentile(frames, 0.95), Percentile(frames, 0.99),
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end())};
}

double Share(const Run& run) {
    return run.knocked > 0 ? static_cast<double>(run.swallowed) / run.knocked : 0.0;
}

void PrintRun(const char* name, const Run& run) {
    const Line f = Figures(run.frames);
    std::printf("  %-22s median %6.3f  p95 %6.3f  p99 %6.3f  max %6.3f ms | %5zu frames, ", name, f.median,
                f.p95, f.p99, f.max, run.frames.size());
    if (run.shots > 0) {
        std::printf("won at %5d (-1: not won), %d bullets, ", run.settledFrame, run.shots);
    } else {
        std::printf("settled at %5d, ", run.settledFrame);
    }
    std::printf("peak live %4d, contact points p95 %.0f max %.0f\n", run.peakLive,
                Percentile(run.contacts, 0.95), Percentile(run.contacts, 1.0));
    std::printf(
        "  %-22s knocked %4d, in holes %4d (%.1f %%), fell out %lld, under the floor %d; woken at the end: "
        "%d fell > 0.5, %d moved > 0.25 (2 s later, all awake: %d fell > 0.5); frames allocate %.2f times "
        "(settled ones %.2f)\n",
        "", run.knocked, run.swallowed, 100.0 * Share(run), run.fellOut, run.belowFloor, run.hanging,
        run.moved, run.creep, run.timedAllocations, run.steadyAllocations);
}

/// The counts of a scenario's runs, summed, as a line a script can add up over seeds.
void PrintChecks(const char* scenario, const std::vector<Run>& runs) {
    int knocked = 0;
    int swallowed = 0;
    int hanging = 0;
    int creep = 0;
    long long lost = 0;
    double contacts = 0;
    for (const Run& run : runs) {
        contacts += Percentile(run.contacts, 0.95);
        knocked += run.knocked;
        swallowed += run.swallowed;
        hanging += run.hanging;
        creep += run.creep;
        lost += run.fellOut + run.belowFloor;
    }
    std::printf(
        "knockdown %s checks: knocked %d in-holes %d hanging %d lost %lld contacts-p95 %.0f creep %d\n",
        scenario, knocked, swallowed, hanging, lost, contacts, creep);
}

void PrintLine(const char* scenario, const std::vector<double>& frames) {
    const Line f = Figures(frames);
    std::printf("knockdown %s: median %.3f p95 %.3f p99 %.3f max %.3f ms", scenario, f.median, f.p95, f.p99,
                f.max);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    bool play = false;
    bool levels = false;
    bool rate = false;
    bool stress = false;
    bool scripted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        play = play || arg == "play";
        levels = levels || arg == "levels";
        rate = rate || arg == "rate";
        stress = stress || arg == "stress";
        scripted = scripted || arg == "scripted";
        gQuick = gQuick || arg == "--quick";
        if (arg == "--bullet-boxes") {
            engine::PhysicsParts parts = engine::PhysicsSystem::Parts();
            parts.boxContacts = false;
            engine::PhysicsSystem::UseParts(parts);
        }
        if (arg == "--seed" && i + 1 < argc)
            gSeed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        if (arg == "--steps" && i + 1 < argc) {
            if (gSteps != nullptr) std::fclose(gSteps);
            gSteps = std::fopen(argv[++i], "w");
            if (gSteps == nullptr) {
                std::fprintf(stderr, "cannot write the steps to %s\n", argv[i]);
                return 2;
            }
        }
        if (arg == "--set" && i + 1 < argc && !AddOverride(argv[++i])) {
            std::fprintf(stderr, "unknown physics setting or value: %s\n", argv[i]);
            return 2;
        }
    }
    gQuick = gQuick || bench_support::QuickMode();
    if (!play && !levels && !rate && !stress && !scripted) play = levels = rate = stress = true;
    const Options options = Sized();

    std::printf(
        "Knock-down scenario: frames of 1/60 s, physics at 1/50 s, one core; seed %u%s\n"
        "  play, levels: the whole game headless (null renderer), the bot playing an authored level; "
        "the world's step timed in the level's frames until the win\n"
        "  rate, stress, scripted: %d x %d cubes (health 10) under a DestructionController on a floor with "
        "six "
        "paying holes\n\n",
        gSeed, gQuick ? "; quick: a check that it runs" : "", options.side, options.side);

    std::vector<knockdown::LevelSize> sizes;
    if (play || levels) sizes = knockdown::SurveyLevels();
    if ((play || levels) && sizes.empty()) {
        std::printf("no authored level could be loaded\n");
        return 1;
    }

    std::vector<double> playFrames;
    std::vector<Run> playRuns;
    if (play) {
        // The largest level by its cubes as loaded (the first of equals); quick: the smallest.
        const auto pick =
            gQuick ? std::min_element(sizes.begin(), sizes.end(),
                                      [](const auto& a, const auto& b) { return a.cubes < b.cubes; })
                   : std::max_element(sizes.begin(), sizes.end(),
                                      [](const auto& a, const auto& b) { return a.cubes < b.cubes; });
        std::printf(
            "play: the bot plays %s (%d cubes, the %s of the %zu levels) until it is won, owning each weapon "
            " "
            "(target p95 <= 2 ms, p99 <= 4 ms)\n",
            pick->scene.c_str(), pick->cubes, gQuick ? "smallest" : "most", sizes.size());
        for (const cubeshot::WeaponType weapon : kOwnedWeapons) {
            const knockdown::LevelPlay level =
                knockdown::PlayLevel(*pick, weapon, gSeed, options.levelFrameLimit, ApplyOverrides);
            const Run run = FromLevel(level);
            PrintRun(cubeshot::WeaponTypeName(weapon).c_str(), run);
            PrintBotLine(level);
            playFrames.insert(playFrames.end(), run.frames.begin(), run.frames.end());
            playRuns.push_back(run);
            if (gQuick) break;
        }
        std::printf("\n");
    }

    std::vector<double> levelsFrames;
    std::vector<Run> levelsRuns;
    if (levels) {
        std::printf(
            "levels: the bot plays each level with the default weapon until it is won  (target p95 <= 2 ms, "
            "p99 <= 4 ms)\n");
        std::printf("  %-8s %6s %7s %7s %7s %7s %7s %6s %6s %7s %5s %8s %5s %7s %6s\n", "level", "cubes",
                    "median", "p95", "p99", "max ms", "frames", "won", "losses", "knocked", "holes",
                    "hanging", "lost", "contact", "errors");
        // Quick: the first level only.
        for (const knockdown::LevelSize& size :
             gQuick ? std::vector<knockdown::LevelSize>{sizes.front()} : sizes) {
            const knockdown::LevelPlay level =
                knockdown::PlayLevel(size, kOwnedWeapons[0], gSeed, options.levelFrameLimit, ApplyOverrides);
            const Run run = FromLevel(level);
            const Line f = Figures(run.frames);
            std::printf("  %-8s %6d %7.3f %7.3f %7.3f %7.3f %7zu %6d %6d %7d %5d %8d %5lld %7.0f %6d\n",
                        size.scene.c_str(), size.cubes, f.median, f.p95, f.p99, f.max, run.frames.size(),
                        level.wonFrame, level.losses, run.knocked, run.swallowed, run.hanging,
                        run.fellOut + run.belowFloor, Percentile(run.contacts, 0.95), level.errors);
            levelsFrames.insert(levelsFrames.end(), run.frames.begin(), run.frames.end());
            levelsRuns.push_back(run);
        }
        std::printf(
            "  (frames: of every try; won: level frames until the win, -1: not won; losses: tries lost to an "
            "empty clip; lost: cubes through the kill plane or under the floor; contact: contact points "
            "p95)\n\n");
    }

    std::vector<double> rateFrames;
    Run rateRun;
    std::vector<double> stressFrames;
    Run stressRun;
    Run plainRun;
    if (rate) {
        std::printf(
            "rate: 5 cubes knocked loose a frame until all have settled  (target p95 <= 3 ms, p99 <= 5 "
            "ms)\n");
        const Run run = KnockDown("rate", 5, Physics::DebrisHandling, options, gQuick ? 200 : 6000);
        PrintRun("debris handling", run);
        rateFrames = run.frames;
        rateRun = run;
        std::printf("\n");
    }
    if (stress) {
        std::printf(
            "stress: 20 cubes knocked loose a frame  (target median <= 2 ms, p95 <= 10 ms and <= 0.4x plain "
            "Bullet's, max <= 16.7 ms)\n");
        stressRun = KnockDown("stress", 20, Physics::DebrisHandling, options, gQuick ? 200 : 6000);
        PrintRun("debris handling", stressRun);
        const int limit =
            stressRun.settledFrame > 0 ? stressRun.settledFrame : static_cast<int>(stressRun.frames.size());
        plainRun = KnockDown("stress", 20, Physics::PlainBullet, options, limit);
        PrintRun("plain Bullet", plainRun);
        // The engine's world classes speed up plain Bullet too; this shows by how much.
        const Run engineWorldRun = KnockDown("stress", 20, Physics::PlainInEngineWorld, options, limit);
        PrintRun("plain, engine's world", engineWorldRun);
        const double p95 = Percentile(stressRun.frames, 0.95);
        std::printf("  p95 against plain Bullet: %.2fx (against plain Bullet in the engine's world: %.2fx)\n",
                    p95 / std::max(1e-9, Percentile(plainRun.frames, 0.95)),
                    p95 / std::max(1e-9, Percentile(engineWorldRun.frames, 0.95)));
        std::printf(
            "  in holes: %.1f %% (the earlier freezing: %.1f %%, plain Bullet in this run: %.1f %%)\n",
            100.0 * Share(stressRun), 100.0 * kEarlierHoleShare, 100.0 * Share(plainRun));
        stressFrames = stressRun.frames;
        std::printf("\n");
    }

    std::vector<double> scriptedFrames;
    std::vector<Run> scriptedRuns;
    if (scripted) {
        std::printf(
            "scripted: a scripted player holds fire on the %d x %d sculpture until it is won  (the play "
            "targets)\n",
            options.side, options.side);
        for (const Weapon& weapon : kWeapons) {
            const Run run = ScriptedPlay(weapon, options);
            PrintRun(weapon.name, run);
            scriptedFrames.insert(scriptedFrames.end(), run.frames.begin(), run.frames.end());
            scriptedRuns.push_back(run);
        }
        std::printf("\n");
    }

    if (play) {
        PrintChecks("play", playRuns);
        PrintLine("play", playFrames);
        std::printf("\n");
    }
    if (levels) {
        PrintChecks("levels", levelsRuns);
        PrintLine("levels", levelsFrames);
        std::printf("\n");
    }
    if (rate) {
        PrintChecks("rate", {rateRun});
        PrintLine("rate", rateFrames);
        std::printf("\n");
    }
    if (stress) {
        PrintChecks("stress", {stressRun});
        PrintLine("stress", stressFrames);
        std::printf(" fell-through %lld hanging %d plain-hanging %d plain-p95 %.3f ms\n",
                    stressRun.fellOut + stressRun.belowFloor, stressRun.hanging, plainRun.hanging,
                    Percentile(plainRun.frames, 0.95));
    }
    if (scripted) {
        PrintChecks("scripted", scriptedRuns);
        PrintLine("scripted", scriptedFrames);
        std::printf("\n");
    }
    if (gSteps != nullptr) std::fclose(gSteps);
    return 0;
}
