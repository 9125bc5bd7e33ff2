/*
 * Remembers each touch from its press to its release, so that later reports of the same touch come
 * out under the same pointer id.
 */
#include "engine/platform/PointerStream.h"

#include <algorithm>

namespace engine {

bool PointerStream::Touch(PointerEvent::Phase phase, std::int64_t touchId, std::int64_t fingerId, float x,
                          float y, int width, int height, PointerEvent& out) {
    const auto found = std::find_if(active_.begin(), active_.end(), [&](const Active& a) {
        return a.touchId == touchId && a.fingerId == fingerId;
    });
    int pointerId = -1;
    if (phase == PointerEvent::Phase::Press) {
        if (found != active_.end()) {
            pointerId = found->pointerId;  // a repeated press: keep its id
        } else {
            // Counts up from 0 until no active touch holds the id: with 0 and 2 taken, the new
            // touch gets 1.
            pointerId = 0;
            while (std::any_of(active_.begin(), active_.end(),
                               [&](const Active& a) { return a.pointerId == pointerId; }))
                ++pointerId;
            active_.push_back({touchId, fingerId, pointerId});
        }
    } else {
        if (found == active_.end()) return false;
        pointerId = found->pointerId;
        if (phase == PointerEvent::Phase::Release) active_.erase(found);
    }
    out.phase = phase;
    out.pointerId = pointerId;
    // Clamps to the drawable and flips y: in 200 × 100, the touch (0.25, 0.2) lands at (50, 80).
    out.position = {std::clamp(x, 0.0f, 1.0f) * static_cast<float>(width),
                    (1.0f - std::clamp(y, 0.0f, 1.0f)) * static_cast<float>(height)};
    return true;
}

}  // namespace engine
