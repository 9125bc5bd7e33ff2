#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/platform/Haptics.h"

namespace engine {

/// Haptics without a motor: each impact is counted and logged ("Haptic: medium impact"), and an
/// optional listener (the window's marker) hears it.
class SimulatedHaptics : public Haptics {
public:
    void PlayImpact(Impact impact) override;

    /// Impacts played so far, in total and of one kind.
    std::int64_t Count() const { return counts_[0] + counts_[1] + counts_[2]; }
    std::int64_t Count(Impact impact) const { return counts_[static_cast<std::size_t>(impact)]; }
    /// Called with each impact after it was counted; empty: nobody listens.
    void SetListener(std::function<void(Impact)> listener) { listener_ = std::move(listener); }
    /// Turns the log line off (a long automated run).
    void SetLogging(bool enabled) { logging_ = enabled; }

private:
    std::array<std::int64_t, 3> counts_{};
    std::function<void(Impact)> listener_;
    bool logging_ = true;
};

}  // namespace engine
