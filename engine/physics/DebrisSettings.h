#pragma once

namespace engine {

/// How the physics system keeps loose debris cheap.
///
/// Bullet only sleeps whole islands, so a pile with a few moving cubes keeps every cube of it
/// awake, and it pays per contact. Instead each dynamic body that has stayed slow for
/// `calmTime` while something holds it up is parked as a static collider ("frozen"); a slow body
/// that nothing holds up (wedged, or sliding along a wall) is parked after `unheldCalmTime`.
/// Bullet's extra damping of slow bodies ends the creep of a settling heap in the meantime.
///
/// Frozen bodies behave as rubble: debris landing on them or striking them from the side does
/// not wake them. They come back to life when something under them changes: a live body below
/// one moves faster than `wakeSpeed` or has moved `wakeDistance` since it last woke its
/// neighbours, a body near them is removed or changes kind, or the game pushes them.
///
/// Anything simulated that falls below `killHeight` has left the level (through a gap, over an
/// edge): its object is deactivated, so that it neither falls for ever nor keeps a level from
/// settling.
struct DebrisSettings {
    bool enabled = true;
    float calmLinearSpeed = 1.0f;   ///< world units per second
    float calmAngularSpeed = 2.0f;  ///< radians per second
    float calmTime = 0.15f;         ///< seconds slow, while held up, before a body is frozen
    float unheldCalmTime = 1.0f;    ///< seconds slow before a body is frozen whatever holds it
    /// A contact holds a body up when its normal is within this angle of straight up (degrees).
    float supportAngle = 60.0f;
    /// A body sunk deeper than this into anything it touches (world units) is not frozen there.
    float maxSinking = 0.1f;
    /// Bullet's extra damping, for held-up debris only (a body let go at rest must fall freely):
    /// below both speeds a body keeps `creepDamping` of its velocity each step.
    float creepLinearSpeed = 0.5f;   ///< world units per second
    float creepAngularSpeed = 1.0f;  ///< radians per second
    float creepDamping = 0.005f;
    float wakeSpeed = 1.0f;      ///< world units per second
    float wakeDistance = 0.05f;  ///< world units
    float wakeMargin = 0.05f;    ///< added around a removed or changed body when looking for frozen ones
    /// Below this height (world units, centre of the body) a dynamic body has left the world.
    /// Applies whether or not the rest of the handling is enabled.
    float killHeight = -100.0f;
};

}  // namespace engine
