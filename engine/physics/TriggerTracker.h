#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class PhysicsBody;

/// A trigger contact that began or ended in a physics step, delivered after the step.
struct TriggerEvent {
    bool enter = true;
    Ref<Collider> trigger;
    Ref<Collider> other;
};

/// Keeps which colliders are inside which triggers, from one physics step to the next.
///
/// Each step the system reports every trigger pair Bullet has a contact manifold for, with
/// whether the volumes overlap; a recorded pair without a manifold has come apart. Pairs are
/// ordered by body registration, so notifications come in the same order on every run.
class TriggerTracker {
public:
    void BeginStep() { seen_.clear(); }
    /// `a` or `b` is a trigger; both are in the simulation.
    void Observe(PhysicsBody& a, PhysicsBody& b, bool overlapping);
    /// Appends the exits, then the enters, of this step to `out`.
    void EndStep(std::vector<TriggerEvent>& out);
    /// Drops the pairs of a body that leaves the simulation, without notifications.
    void Forget(const PhysicsBody& body);
    std::size_t PairCount() const { return inside_.size(); }

private:
    struct Pair {
        std::uint64_t key = 0;
        PhysicsBody* trigger = nullptr;
        PhysicsBody* other = nullptr;
        bool overlapping = false;
    };

    std::vector<Pair> inside_;  ///< sorted by key
    std::vector<Pair> seen_;
    std::vector<Pair> next_;
    std::vector<const Pair*> enters_;
};

}  // namespace engine
