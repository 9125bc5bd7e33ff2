#pragma once

namespace engine {

/// How the physics system keeps loose debris cheap.
///
/// Bullet only sleeps whole islands, so a pile with a few moving cubes keeps every cube of it
/// awake. Instead each dynamic body that has stayed calm for `calmTime` is parked as a static
/// collider ("frozen"), and frozen bodies come back to life when something near them changes:
/// a live body touching them moves faster than `wakeSpeed` or has moved `wakeDistance` since it
/// last woke its neighbours, a body near them is removed or changes kind, or the game pushes them.
struct DebrisSettings {
    bool enabled = true;
    float calmLinearSpeed = 0.1f;   ///< world units per second
    float calmAngularSpeed = 0.2f;  ///< radians per second
    float calmTime = 0.5f;          ///< seconds of calm before a body is frozen
    float wakeSpeed = 1.0f;         ///< world units per second
    float wakeDistance = 0.05f;     ///< world units
    float wakeMargin = 0.05f;       ///< added around a removed or changed body when looking for frozen ones
};

}  // namespace engine
