#pragma once

#include <cstdint>

namespace engine {

/// The world's clock. All game time is scaled time in seconds.
class Time {
public:
    /// Scaled seconds since the world began (at the start of the current frame's step).
    double time() const { return time_; }
    /// The current frame's scaled duration.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    /// Negative scales are treated as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    /// Values of 0 or less are ignored.
    void SetFixedDeltaTime(float seconds) {
        if (seconds > 0.0f) fixedDeltaTime_ = seconds;
    }
    /// Frames begun so far; the first frame is frame 1.
    std::int64_t frameCount() const { return frameCount_; }

    /// Starts a new frame of `unscaledDt` real seconds.
    void BeginFrame(float unscaledDt) {
        if (unscaledDt < 0.0f) unscaledDt = 0.0f;
        unscaledDeltaTime_ = unscaledDt;
        deltaTime_ = unscaledDt * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDt;
        ++frameCount_;
    }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 1.0f / 50.0f;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
