#pragma once

namespace engine {

/// How the physics system keeps loose debris cheap.
///
/// Bullet only sleeps whole islands, so a pile with a few moving cubes keeps every cube of it
/// awake. Instead each dynamic body that has stayed calm for `calmTime` is parked as a static
/// collider ("frozen"), and frozen bodies come back to life when something near them changes:
/// a live body touching them moves faster than `wakeSpeed` or has moved `wakeDistance` since it
/// last woke its neighbours, live bodies lean on them harder than they could hold if live
/// (`pushFriction`), a body near them is removed or changes kind, a frozen body they rest on wakes
/// (so a column falls layer by layer instead of standing in the air), or the game pushes them.
///
/// Anything simulated that falls below `killHeight` has left the level (over an edge, through a
/// gap): its object is deactivated, so that it neither falls for ever nor keeps a level from
/// settling.
struct DebrisSettings {
    bool enabled = true;
    float calmLinearSpeed = 0.1f;   ///< world units per second
    float calmAngularSpeed = 0.2f;  ///< radians per second
    float calmTime = 0.5f;          ///< seconds of calm before a body is frozen
    float wakeSpeed = 1.0f;         ///< world units per second
    float wakeDistance = 0.05f;     ///< world units
    float wakeMargin = 0.05f;       ///< added around a removed or changed body when looking for frozen ones
    /// A frozen body wakes when live bodies push it sideways, in one step, harder than this
    /// friction coefficient times its weight and the load they put on it: live, it would give
    /// way, and only as a static collider does it hold them (a heap left leaning on it) (0: never).
    float pushFriction = 0.3f;

    // What each contact costs: unlike the rest, these apply to every body, not only to debris.
    int solverIterations = 6;  ///< the usual game-engine default; Bullet's own 10 cost more per contact
    bool splitImpulse = true;  ///< penetration resolved apart from the velocities (no pop-out speed)
    float leastSquaresResidual = 0.0f;  ///< a solver pass may stop early below this residual (0: never)
    /// The engine's contact solver (ContactSolver.h) instead of Bullet's: friction that holds a
    /// heap at rest, and fewer rows for resting faces.
    bool ownSolver = true;
    /// Below this sliding speed (world units per second) a contact's friction is solved at the
    /// centre of its points (see ContactSolver).
    float centralFrictionSpeed = 0.03f;

    /// Below this height (world units, centre of the body) a dynamic body has left the world.
    /// Applies whether or not the rest of the handling is enabled.
    float killHeight = -100.0f;
};

}  // namespace engine
