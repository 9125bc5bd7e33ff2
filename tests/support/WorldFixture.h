#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

/// A headless world stepped at a fixed 1/60 s with a seeded generator, and a capture of the
/// log, so tests can assert exact lines.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    WorldFixture() : log(false), world(std::make_unique<engine::World>(12345u)) {}

    /// Steps `frames` frames of 1/60 s.
    void StepFrames(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    /// Steps until `seconds` of game time have passed (rounded up to whole frames).
    void StepSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.999f);
        StepFrames(frames);
    }

    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
