#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

/// Two layers whose colliders neither collide nor meet as trigger and body.
struct LayerPair {
    int layerA = 0;
    int layerB = 0;

    void Fields(FieldVisitor& v) {
        v.Field("layerA", layerA);
        v.Field("layerB", layerB);
    }
};

/// A scene's physics settings, applied to the world's physics system when the object is created:
/// gravity, the fixed step, whether queries report triggers, and the layer collision matrix
/// (every layer collides with every layer except the pairs listed in `ignoredCollisions`).
///
/// The settings stay in force after the object is gone, until other settings are applied.
class PhysicsSettings final : public ComponentOf<PhysicsSettings> {
public:
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float fixedTimestep = 1.0f / 50.0f;  ///< seconds; 0 or less keeps the world's
    bool queriesHitTriggers = true;
    std::vector<LayerPair> ignoredCollisions;

    void Fields(FieldVisitor& v) {
        v.Field("gravity", gravity);
        v.Field("fixedTimestep", fixedTimestep);
        v.Field("queriesHitTriggers", queriesHitTriggers);
        v.Field("ignoredCollisions", ignoredCollisions);
    }

    /// Sets `world`'s physics up as described. A pair naming a layer outside 0 to 31 is left
    /// out with a warning.
    void Apply(World& world) const;

    void Awake() override;
};

}  // namespace engine
