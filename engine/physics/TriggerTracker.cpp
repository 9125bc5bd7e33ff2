/*
 * Turns the overlaps reported in a step into enter and exit events by merging two key-sorted
 * lists: pairs seen now and pairs already inside. `BeginStep` must empty the seen list before
 * `Observe` fills it; `EndStep` then merges and keeps the result for the next step.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"

namespace engine {

void TriggerTracker::Observe(PhysicsBody& a, PhysicsBody& b, bool overlapping) {
    PhysicsBody* trigger = a.IsTrigger() ? &a : &b;
    PhysicsBody* other = trigger == &a ? &b : &a;
    // The trigger's id fills the high half: trigger 2 with other 5 gives 0x0000000200000005, so
    // pairs sort by trigger first.
    const std::uint64_t key = (static_cast<std::uint64_t>(trigger->id) << 32) | other->id;
    seen_.push_back(Pair{key, trigger, other, overlapping});
}

void TriggerTracker::EndStep(std::vector<TriggerEvent>& out) {
    const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(seen_.begin(), seen_.end(), byKey);
    next_.clear();
    enters_.clear();
    std::size_t s = 0;
    std::size_t i = 0;
    while (s < seen_.size() || i < inside_.size()) {
        if (i == inside_.size() || (s < seen_.size() && seen_[s].key < inside_[i].key)) {
            // Not inside before: a new overlap enters. Several manifolds of one pair count once.
            const Pair& seen = seen_[s];
            bool overlapping = false;
            const std::uint64_t key = seen.key;
            for (; s < seen_.size() && seen_[s].key == key; ++s)
                overlapping = overlapping || seen_[s].overlapping;
            if (overlapping) {
                next_.push_back(seen);
                // Points into `seen_`, which must not change until the enters are appended below.
                enters_.push_back(&seen);
            }
            continue;
        }
        // Triggers never sleep: a pair Bullet no longer has a manifold for has come apart.
        const Pair& recorded = inside_[i++];
        bool stays = false;
        for (; s < seen_.size() && seen_[s].key == recorded.key; ++s) stays = stays || seen_[s].overlapping;
        if (stays) {
            next_.push_back(recorded);
        } else {
            out.push_back(TriggerEvent{false, recorded.trigger->collider, recorded.other->collider});
        }
    }
    for (const Pair* enter : enters_)
        out.push_back(TriggerEvent{true, enter->trigger->collider, enter->other->collider});
    // `next_` was filled in key order, so `inside_` stays sorted as the next merge requires.
    inside_.swap(next_);
}

// Both lists hold raw body pointers, so both are purged; erasing keeps the remaining order.
void TriggerTracker::Forget(const PhysicsBody& body) {
    std::erase_if(inside_, [&](const Pair& pair) { return pair.trigger == &body || pair.other == &body; });
    std::erase_if(seen_, [&](const Pair& pair) { return pair.trigger == &body || pair.other == &body; });
}

}  // namespace engine
