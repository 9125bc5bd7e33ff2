#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformEvent.h"

namespace engine {

/// Haptics without a motor: each impact is counted and logged ("Haptic: medium impact"), and
/// `Played` announces it (the window's marker flashes).
class SimulatedHaptics : public Haptics {
public:
    void PlayImpact(Impact impact) override;

    /// Impacts played so far, in total and of one kind.
    std::int64_t Count() const { return counts_[0] + counts_[1] + counts_[2]; }
    std::int64_t Count(Impact impact) const { return counts_[static_cast<std::size_t>(impact)]; }
    /// Raised with each impact after it was counted.
    PlatformEvent<SimulatedHaptics, Impact> Played;
    /// Turns the log line off (a long automated run).
    void SetLogging(bool enabled) { logging_ = enabled; }

private:
    std::array<std::int64_t, 3> counts_{};
    bool logging_ = true;
};

}  // namespace engine
