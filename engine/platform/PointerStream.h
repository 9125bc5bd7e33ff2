#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One press, move or release of one pointer, in screen pixels with the origin at the
/// bottom-left.
struct PointerEvent {
    enum class Phase : std::uint8_t { Press, Move, Release };
    Phase phase = Phase::Press;
    int pointerId = 0;
    Vector2 position{0.0f};
};

/// Turns touches (the mouse arrives as a touch too) into pointers with small ids: a new touch
/// takes the lowest free id, so the first finger, or the mouse, is pointer 0. Moves of a touch
/// that never pressed, and releases of unknown touches, are dropped.
class PointerStream {
public:
    /// `x`, `y` are SDL's normalised touch coordinates (0 to 1, y from the top); the event is
    /// placed in a `width` × `height` drawable. False when the event was dropped.
    bool Touch(PointerEvent::Phase phase, std::int64_t touchId, std::int64_t fingerId, float x, float y,
               int width, int height, PointerEvent& out);
    int activeCount() const { return static_cast<int>(active_.size()); }

private:
    struct Active {
        std::int64_t touchId = 0;
        std::int64_t fingerId = 0;
        int pointerId = 0;
    };
    std::vector<Active> active_;
};

}  // namespace engine
