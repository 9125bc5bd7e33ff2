#pragma once

namespace cubeshot {

/// Decides how many fixed simulation steps of `kStep` seconds a displayed frame runs, from the
/// real time that passed: as many as are due (so the game keeps real time whatever the display
/// does), at most `kMaxStepsPerFrame` (the rest of a long stall is dropped, so the simulation
/// never runs faster than real time to catch up), and none when the display is early (the
/// host then sleeps: this is the frame-rate cap when there is no vsync).
class FramePacer {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 4;

    /// The steps to run at `now` (seconds, any origin, never decreasing). The first call gives 1.
    int StepsDue(double now);
    /// Seconds from `now` until the next step is due (0 when one is due already).
    double WaitTime(double now) const;

private:
    // A step comes due this much early, so that a sleep ending a little early does not skip
    // a frame and make the next one run two steps.
    static constexpr double kTolerance = 0.002;

    bool started_ = false;
    double last_ = 0.0;
    double accumulated_ = 0.0;
};

}  // namespace cubeshot
