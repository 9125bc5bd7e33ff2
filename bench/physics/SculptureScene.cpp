/*
 * Sets up a wall of kinematic cubes on a tiled floor and times each physics frame while they are
 * knocked loose. KnockDown picks the order and the pushes but leaves each knock to its caller's
 * callback, which can pass the cube and push on to KnockLoose. Loose cubes that drop into a hole
 * are switched off and counted there, and RemovedByHoles adds up those counts. The scene struct
 * holds raw pointers, usable only while the world's objects exist.
 */
#include "SculptureScene.h"

#include <algorithm>
#include <numeric>
#include <random>

#include "bench/support/FrameFigures.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine::bench {

namespace {

constexpr float kPush = 250.0f;  // newtons for one step: about 5 units a second on a 1 kg cube

/// Deactivates every loose body that enters the hole.
class HoleRemover final : public ComponentOf<HoleRemover> {
public:
    int removed = 0;
    void OnTriggerEnter(Collider& other) override {
        Rigidbody* body = other.attachedRigidbody();
        // Floor tiles have no body and intact cubes are kinematic, so neither is counted.
        if (body == nullptr || body->isKinematic()) return;
        other.GetSceneObject().SetActive(false);
        ++removed;
    }
};

SceneObject* AddBox(World& world, const char* name, Transform* parent, const Vector3& position,
                    const Vector3& size, int layer) {
    SceneObject* object = world.CreateObject(name, parent);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    object->AddComponent<BoxCollider>()->SetSize(size);
    return object;
}

}  // namespace

SculptureScene BuildSculptureScene(World& world, const SculptureOptions& options) {
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    physics.IgnoreLayerCollision(options.holeLayer, options.cubeLayer);
    physics.IgnoreLayerCollision(options.holeLayer, options.floorLayer);

    SculptureScene scene;
    const float s = options.cubeSize;

    // Floor tiles of 5 x 5, thick enough that a heavy pile cannot push a cube through; the holes
    // are missing tiles behind the wall, where the knocked cubes land.
    scene.floor = world.CreateObject("Floor");
    const float tile = 5.0f * s;
    const int tilesX = 24;
    const int tilesZ = 12;
    const float x0 = -tile * tilesX / 2;
    const float z0 = -3.0f * tile;
    for (int ix = 0; ix < tilesX; ++ix) {
        for (int iz = 0; iz < tilesZ; ++iz) {
            const Vector3 centre(x0 + (ix + 0.5f) * tile, -0.5f * tile, z0 + (iz + 0.5f) * tile);
            // Six gaps that join in pairs into three openings: with s = 1 they span z 5 to 10, and
            // x -25 to -15, -5 to 5 and 15 to 25.
            const bool hole = iz == 4 && (ix == 7 || ix == 8 || ix == 11 || ix == 12 || ix == 15 || ix == 16);
            if (!hole) {
                AddBox(world, "Tile", &scene.floor->GetTransform(), centre, Vector3(tile),
                       options.floorLayer);
                continue;
            }
            // With s = 1 the volume reaches from y = -5 to y = -1, so an upright cube touches it
            // only once it has sunk wholly below the floor's surface.
            SceneObject* trigger = AddBox(world, "Hole", nullptr, centre - Vector3(0, 0.5f * s, 0),
                                          Vector3(tile, tile - s, tile), options.holeLayer);
            trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
            if (options.holesRemoveBodies) trigger->AddComponent<HoleRemover>();
            scene.holes.push_back(trigger);
        }
    }

    // The wall: unit cubes under a root scaled to the cube size, laid out as the voxelizer does.
    scene.sculpture = world.CreateObject("Sculpture");
    Transform& root = scene.sculpture->GetTransform();
    root.SetLocalScale(Vector3(s));
    // Stands the lowest cubes on the floor: with 50 rows and s = 1 the root is at 25.5 and row 0
    // at local -25, so its centre is at 0.5.
    root.SetPosition(Vector3(0.0f, (options.rows / 2.0f + 0.5f) * s, 0.0f));
    scene.cubes.reserve(static_cast<std::size_t>(options.columns * options.rows));
    // Column by column from the bottom, so cubes[i * rows + j] is column i, row j.
    for (int i = 0; i < options.columns; ++i) {
        for (int j = 0; j < options.rows; ++j) {
            SceneObject* cube = world.CreateObject("Cube", &root);
            cube->SetLayer(options.cubeLayer);
            cube->GetTransform().SetLocalPosition(
                Vector3(-options.columns / 2.0f + i + 0.5f, -options.rows / 2.0f + j, 0.0f));
            auto* body = cube->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
            body->SetConstraints(RigidbodyConstraints::FreezeRotationX |
                                 RigidbodyConstraints::FreezeRotationY);
            cube->AddComponent<BoxCollider>()->SetSize(Vector3(1.0f, 1.0f, 1.0f));
            scene.cubes.push_back(cube);
        }
    }
    return scene;
}

void KnockLoose(SceneObject& cube, int fallLayer, const Vector3& force) {
    cube.SetLayer(fallLayer);
    auto* body = cube.GetComponent<Rigidbody>();
    if (body == nullptr) return;
    // Must precede the push, because a kinematic body does not respond to forces.
    body->SetIsKinematic(false);
    body->AddForce(force - cube.GetTransform().forward(), ForceMode::Force);
}

KnockDownFrames KnockDown(World& world, std::size_t count, int perFrame, int frameLimit, float dt,
                          const std::function<void(std::size_t, const Vector3&)>& knock,
                          const std::function<void(int, double, const PhysicsStats&)>& onFrame) {
    auto& physics = PhysicsSystem::Of(world);
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The fixed seed repeats the same order and pushes in each run with the same standard library,
    // so timings can be compared.
    std::mt19937 random(1234);
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_real_distribution<float> spread(-0.3f, 0.3f);

    KnockDownFrames run;
    std::size_t next = 0;
    for (int frame = 0; frame < frameLimit; ++frame) {
        for (int k = 0; k < perFrame && next < order.size(); ++k, ++next) {
            // Sideways parts of at most 0.3 against 1 keep the push mainly forward, and
            // normalizing makes each one kPush long.
            const Vector3 push = glm::normalize(Vector3(spread(random), spread(random), 1.0f)) * kPush;
            // Runs before StepMs starts its clock, so the cost of knocking is not in the times.
            knock(order[next], push);
        }
        run.times.push_back(bench_support::StepMs(world, dt));
        const PhysicsStats stats = physics.Stats();
        run.peakLive = std::max(run.peakLive, stats.live);
        if (onFrame) onFrame(frame, run.times.back(), stats);
        // Both tests are needed: the live count alone could be zero while cubes still wait to be
        // knocked.
        if (next == order.size() && stats.live == 0) {
            // Counts from 1, so it equals the number of entries in times.
            run.settledFrame = frame + 1;
            break;
        }
    }
    return run;
}

int RemovedByHoles(const SculptureScene& scene) {
    int removed = 0;
    for (SceneObject* hole : scene.holes)
        if (auto* remover = hole->GetComponent<HoleRemover>()) removed += remover->removed;
    return removed;
}

}  // namespace engine::bench
