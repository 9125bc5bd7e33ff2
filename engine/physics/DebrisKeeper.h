#pragma once

#include <vector>

#include "engine/physics/Bullet.h"

namespace engine {

class PhysicsBody;
class PhysicsSystem;
class SceneObject;

/// The debris handling of the physics system (see `DebrisSettings`): freezes calm dynamic
/// bodies into static colliders, wakes frozen ones when something near them changes, and takes
/// what fell out of the level away.
/// Every change to the Bullet world happens between steps, never inside one.
class DebrisKeeper {
public:
    explicit DebrisKeeper(PhysicsSystem& system) : system_(system) {}

    /// The frozen bodies in or touching these bounds will wake before the next step, except
    /// those of the rigidbody on object `owner` (0: none), whose own colliders moved.
    void Disturb(const btVector3& min, const btVector3& max, int owner);
    /// Wakes the frozen bodies around every disturbance since the last call.
    void WakeDisturbed();
    /// Before the contact scan: marks the live bodies that move enough to wake frozen ones.
    void MarkDisturbing();
    /// From the contact scan: `a` and `b` have a contact manifold.
    void Touching(PhysicsBody& a, PhysicsBody& b, const btPersistentManifold& manifold);
    /// After the step: wakes the frozen bodies touched by disturbing ones, then freezes the
    /// bodies that have been calm long enough.
    void AfterStep(float dt);
    /// Deactivates the objects of the live bodies below the kill height; returns how many.
    int RemoveFallen();

private:
    struct Box {
        btVector3 min;
        btVector3 max;
        int owner;
    };

    void QueueWake(PhysicsBody& body);
    /// `Touching` for a frozen body and a live one; `sign` is 1 when `frozen` is the manifold's
    /// first body, -1 when it is the second.
    void TouchingFrozen(PhysicsBody& frozen, const PhysicsBody& live, const btPersistentManifold& manifold,
                        btScalar sign);
    void WakePushed(float dt);

    PhysicsSystem& system_;
    std::vector<Box> disturbed_;
    std::vector<PhysicsBody*> wake_;
    std::vector<PhysicsBody*> freeze_;
    std::vector<PhysicsBody*> pushed_;
    std::vector<SceneObject*> fallen_;
};

}  // namespace engine
