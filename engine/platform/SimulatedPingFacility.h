#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PingFacility.h"

namespace engine {

/// Lengths in seconds of the flaky network's connected (up) and lost (down) stretches.
struct FlakyStretches {
    float minUp = 30.0f;
    float maxUp = 90.0f;
    float minDown = 20.0f;
    float maxDown = 45.0f;
};

/// The ping facility of tests and default runs: no packet leaves the process.
///
/// `Online` answers every ping after 8 to 40 ms of unscaled game time (never 0 ms, as no real
/// reply over a network takes 0 ms). `Offline` answers none. `Flaky` alternates stretches of
/// connection (30 to 90 s) and of loss (20 to 45 s), starting connected, with lengths drawn
/// from its own generator seeded by `seed` (the world's generator is not touched, so a game run
/// plays the same with any network mode); a ping is answered when it starts in a connected
/// stretch, so whole sweeps of pings are lost together. Times are the world's, so a seeded run
/// repeats exactly.
class SimulatedPingFacility final : public PingFacility {
public:
    using Stretches = FlakyStretches;

    SimulatedPingFacility(const Time& time, NetworkMode mode, std::uint32_t seed = 1,
                          Stretches stretches = {});

    std::shared_ptr<Ping> StartPing(const std::string& address) override;
    void EndOfFrame() override;

    NetworkMode mode() const { return mode_; }
    /// True when a ping started at `unscaledTime` seconds would be answered.
    bool IsConnectedAt(double unscaledTime);
    /// Pings started so far.
    std::int64_t PingCount() const { return pingCount_; }

private:
    /// A ping handed out, kept for reuse once its owner has dropped it: a checker pings every
    /// few seconds for the whole game, and a steady game allocates nothing.
    struct Slot {
        std::shared_ptr<Ping> ping;
        double replyAt = 0.0;
        int milliseconds = 0;
        bool inFlight = false;
    };

    const Time& time_;
    NetworkMode mode_;
    Random random_;
    Stretches stretches_;
    /// End times of the alternating stretches drawn so far: even indices end connected ones.
    std::vector<double> stretchEnds_;
    std::vector<Slot> slots_;
    std::int64_t pingCount_ = 0;
};

}  // namespace engine
