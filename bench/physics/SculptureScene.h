#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine::bench {

/// A level-like physics scene: a wall of cubes standing on a floor of tiles with holes, each
/// hole a trigger volume under the floor.
struct SculptureOptions {
    int columns = 50;
    int rows = 50;
    float cubeSize = 1.0f;
    int cubeLayer = 6;  ///< intact cubes (what a shot's ray and blast query look at)
    int fallLayer = 7;  ///< cubes knocked loose
    int floorLayer = 8;
    int holeLayer = 9;  ///< meets only the fall layer
    /// Give each hole a component that deactivates every loose body entering it (what the game's
    /// hole does to a cube). Off when the caller adds its own hole behaviour.
    bool holesRemoveBodies = true;
};

struct SculptureScene {
    SceneObject* sculpture = nullptr;  ///< the wall's root; the cubes are its children, row by row
    std::vector<SceneObject*> cubes;   ///< kinematic, BoxCollider and Rigidbody, rotation frozen on X and Y
    SceneObject* floor = nullptr;      ///< parent of the floor tiles
    std::vector<SceneObject*> holes;   ///< trigger volumes under the gaps of the floor
};

/// Builds the scene into `world` (adding its physics system if needed): the wall is centred on
/// x = 0, stands on the floor at y = 0 and faces the camera at negative z.
SculptureScene BuildSculptureScene(World& world, const SculptureOptions& options = {});

/// What a knocked-loose cube does to its body: the fall layer, dynamic, and a push (continuous
/// force for one physics step).
void KnockLoose(SceneObject& cube, int fallLayer, const Vector3& force);

/// The frames of a run that knocks a sculpture loose.
struct KnockDownFrames {
    std::vector<double> times;  ///< each frame's cost in milliseconds
    int settledFrame = -1;      ///< first frame with no live body left; -1 when it never settled
    int peakLive = 0;
};

/// Knocks `count` cubes loose in a shuffled order, `perFrame` a frame, each by `knock(index,
/// push)` with the push of a shot from the camera's side (away from the viewer, a little aside),
/// and steps `world` a frame of `dt` each time until all are knocked and no body is live, or
/// for `frameLimit` frames. `onFrame`, when set, sees each frame after its step (untimed).
KnockDownFrames KnockDown(World& world, std::size_t count, int perFrame, int frameLimit, float dt,
                          const std::function<void(std::size_t, const Vector3&)>& knock,
                          const std::function<void(int, double, const PhysicsStats&)>& onFrame = {});

/// How many bodies the holes of `scene` have removed (0 when `holesRemoveBodies` was off).
int RemovedByHoles(const SculptureScene& scene);

}  // namespace engine::bench
