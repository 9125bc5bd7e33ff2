/*
 * Banks elapsed real time and pays it out in whole steps, both methods working from the same
 * balance.
 */
#include "app/game/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace cubeshot {

int FramePacer::StepsDue(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        accumulated_ = 0.0;
        return 1;
    }
    accumulated_ += std::max(now - last_, 0.0);
    last_ = now;
    const int due = static_cast<int>(std::floor((accumulated_ + kTolerance) / kStep));
    if (due > kMaxStepsPerFrame) {
        accumulated_ = 0.0;
        return kMaxStepsPerFrame;
    }
    // Can go below zero: 15 ms banked counts as one step thanks to the tolerance, leaving about
    // -1.7 ms for the next frame to make up.
    accumulated_ -= due * kStep;
    return due;
}

double FramePacer::WaitTime(double now) const {
    if (!started_) return 0.0;
    const double pending = accumulated_ + std::max(now - last_, 0.0);
    return std::max(kStep - kTolerance - pending, 0.0);
}

}  // namespace cubeshot
