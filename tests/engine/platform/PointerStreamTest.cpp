/*
 * Feeds touch events with normalised coordinates through a PointerStream and checks the pointer
 * events that come out. One table holds the cases, each with its input touches and an expected
 * result for every touch. Together they fix how ids are handed out and reused, how positions
 * become pixels, and which events are dropped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/PointerStream.h"

namespace {

using engine::PointerEvent;
using Phase = PointerEvent::Phase;

struct Touch {
    Phase phase;
    std::int64_t touch, finger;
    float x, y;  // SDL's normalised coordinates, y from the top
};
struct Expected {
    bool delivered;
    int pointerId;
    float x, y;  // pixels from the bottom-left of a 100×200 drawable
};

// Pixels are x * width and (1 - y) * height after clamping to 0..1. On 100×200, (0.25, 0.25) gives
// 25 and 0.75 * 200 = 150, while (-0.5, 1.5) is clamped to (0, 1) and gives (0, 0). In the finger
// case, finger 3 receives id 0 because finger 1 gave it back while finger 2 still holds 1.
TEST(PointerStreamTest, TouchesBecomePointersWithSmallIdsAndBottomLeftPixels) {
    constexpr std::int64_t kMouse = -1;  // SDL's touch id for the mouse
    const struct {
        const char* name;
        std::vector<Touch> touches;
        std::vector<Expected> expected;
    } cases[] = {
        {"the mouse is pointer 0, y flipped",
         {{Phase::Press, kMouse, 0, 0.25f, 0.25f},
          {Phase::Move, kMouse, 0, 0.5f, 0.5f},
          {Phase::Release, kMouse, 0, 1.0f, 0.0f}},
         {{true, 0, 25, 150}, {true, 0, 50, 100}, {true, 0, 100, 200}}},
        {"a second finger takes the next id, a freed id is reused",
         {{Phase::Press, 7, 1, 0, 0},
          {Phase::Press, 7, 2, 0, 0},
          {Phase::Release, 7, 1, 0, 0},
          {Phase::Press, 7, 3, 0, 0}},
         {{true, 0, 0, 200}, {true, 1, 0, 200}, {true, 0, 0, 200}, {true, 0, 0, 200}}},
        {"moves and releases of a finger that never pressed are dropped",
         {{Phase::Move, 7, 9, 0.5f, 0.5f}, {Phase::Release, 7, 9, 0.5f, 0.5f}},
         {{false, 0, 0, 0}, {false, 0, 0, 0}}},
        {"positions outside the window are clamped to its edge",
         {{Phase::Press, 7, 1, -0.5f, 1.5f}},
         {{true, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stream for each case, so ids start from 0 and no finger stays pressed from the
        // case before.
        engine::PointerStream stream;
        for (std::size_t i = 0; i < c.touches.size(); ++i) {
            const Touch& t = c.touches[i];
            PointerEvent out;
            const bool delivered = stream.Touch(t.phase, t.touch, t.finger, t.x, t.y, 100, 200, out);
            ASSERT_EQ(delivered, c.expected[i].delivered) << "event " << i;
            // The output is not checked for a dropped event, so the zeros in those rows carry no
            // meaning.
            if (!delivered) continue;
            EXPECT_EQ(out.phase, t.phase);
            EXPECT_EQ(out.pointerId, c.expected[i].pointerId) << "event " << i;
            EXPECT_FLOAT_EQ(out.position.x, c.expected[i].x);
            EXPECT_FLOAT_EQ(out.position.y, c.expected[i].y);
        }
    }
}

}  // namespace
