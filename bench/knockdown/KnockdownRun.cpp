/*
 * Ends a knock-down run by stepping the world to rest, then comparing cube positions before and
 * after a forced wake-up, twice. The first comparison shows what had been resting without support,
 * the second what still slides in a fully awake heap. Both rounds share one list of positions,
 * indexed like the cube list. The knocked, hanging and similar tallies are added to, so they must
 * start at zero.
 */
#include "KnockdownRun.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/destruction/Cube.h"

namespace knockdown {

namespace {

// Skips empty references, cubes without a body and kinematic bodies.
void WakeAll(const std::vector<engine::Ref<cubeshot::Cube>>& cubes) {
    for (const auto& ref : cubes)
        if (const cubeshot::Cube* cube = ref.Get())
            if (engine::Rigidbody* body = cube->Body(); body != nullptr && !body->isKinematic())
                body->WakeUp();
}

}  // namespace

void FinishKnockdown(engine::World& world, const std::vector<engine::Ref<cubeshot::Cube>>& cubes,
                     int settleFrames, float underTheFloor, long long fellOutBefore,
                     KnockdownCounts& counts) {
    constexpr float kFrame = 1.0f / 60.0f;
    auto& physics = engine::PhysicsSystem::Of(world);
    // With `settleFrames` at 0 this loop does nothing, and only the fixed steps below run.
    for (int i = 0; i < settleFrames && physics.Stats().live > 0; ++i) world.Step(kFrame);
    const int steadyFrames = 60;
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    const long long before = Allocations();
    for (int i = 0; i < steadyFrames; ++i) world.Step(kFrame);
    // The cast keeps fractions: 30 allocations over 60 frames give 0.5.
    counts.steadyAllocations = static_cast<double>(Allocations() - before) / steadyFrames;

    std::vector<engine::Vector3> places;
    places.reserve(cubes.size());
    for (const auto& ref : cubes) {
        const cubeshot::Cube* cube = ref.Get();
        // The placeholder for a missing cube keeps `places[i]` matched to `cubes[i]`.
        places.push_back(cube != nullptr ? cube->GetTransform().position() : engine::Vector3(0.0f));
    }
    engine::DebrisSettings off = physics.debrisSettings();
    off.enabled = false;
    physics.SetDebrisSettings(off);
    WakeAll(cubes);
    for (int i = 0; i < 120; ++i) world.Step(kFrame);

    for (std::size_t i = 0; i < cubes.size(); ++i) {
        const cubeshot::Cube* cube = cubes[i].Get();
        if (cube == nullptr) continue;
        // Counted before the active check, so cubes that were switched off still count as knocked.
        counts.knocked += cube->CanHitting() ? 0 : 1;
        if (!cube->GetSceneObject().ActiveSelf()) {
            ++counts.swallowed;
            continue;
        }
        const engine::Vector3 now = cube->GetTransform().position();
        if (now.y < underTheFloor) ++counts.belowFloor;
        // A drop from 3.0 to 2.4 counts as hanging, and below as moved too.
        if (places[i].y - now.y > 0.5f) ++counts.hanging;
        if (glm::length(now - places[i]) > 0.25f) ++counts.moved;
    }
    // With 12 cubes switched off and 3 of them fallen out, `swallowed` ends at 9.
    counts.fellOut = physics.Stats().fellOut - fellOutBefore;
    // The kill plane switches a body off as a hole does; bullets are kinematic, so every body it
    // took is a cube.
    counts.swallowed -= static_cast<int>(counts.fellOut);

    // A fresh baseline keeps the first round's falls out of `creep`.
    for (std::size_t i = 0; i < cubes.size(); ++i)
        if (const cubeshot::Cube* cube = cubes[i].Get()) places[i] = cube->GetTransform().position();
    WakeAll(cubes);
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        const cubeshot::Cube* cube = cubes[i].Get();
        if (cube != nullptr && cube->GetSceneObject().ActiveSelf() &&
            places[i].y - cube->GetTransform().position().y > 0.5f)
            ++counts.creep;
    }
}

}  // namespace knockdown
