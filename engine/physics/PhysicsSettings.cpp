/*
 * Carries a scene's settings component over to the world's physics system and clock. Awake hands
 * the component's own world to Apply, which finishes a whole layer matrix from the listed pairs
 * before it touches the system.
 */
#include "engine/physics/PhysicsSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

}  // namespace

void PhysicsSettings::Apply(World& world) const {
    // A new matrix has every layer colliding, so pairs ignored by earlier settings collide again
    // unless they are listed here too.
    LayerCollisionMatrix matrix;
    for (const LayerPair& pair : ignoredCollisions) {
        if (!ValidLayer(pair.layerA) || !ValidLayer(pair.layerB)) {
            Log::Warning("PhysicsSettings: the ignored collision of layers " + std::to_string(pair.layerA) +
                             " and " + std::to_string(pair.layerB) +
                             " names a layer outside 0 to 31; left out",
                         this);
            continue;
        }
        matrix.SetCollides(pair.layerA, pair.layerB, false);
    }
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    physics.SetLayerMatrix(matrix);
    physics.SetGravity(gravity);
    physics.SetQueriesHitTriggers(queriesHitTriggers);
    if (fixedTimestep > 0.0f) world.GetTime().SetFixedDeltaTime(fixedTimestep);
}

void PhysicsSettings::Awake() {
    Apply(GetWorld());
}

}  // namespace engine
