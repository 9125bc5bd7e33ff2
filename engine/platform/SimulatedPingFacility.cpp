/*
 * Simulates ping replies on the game's unscaled clock. A ping's fate is settled when it starts: if
 * the network is up, its slot gets a reply time and EndOfFrame completes it once that time has
 * come; otherwise it stays unanswered. Flaky stretches and latencies draw from one generator, so a
 * repeatable run needs the same calls in the same order.
 */
#include "engine/platform/SimulatedPingFacility.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kMinLatencyMs = 8;
constexpr int kMaxLatencyMs = 40;
}  // namespace

SimulatedPingFacility::SimulatedPingFacility(const Time& time, NetworkMode mode, std::uint32_t seed,
                                             Stretches stretches)
    : time_(time), mode_(mode), random_(seed), stretches_(stretches) {
    // Made with the world, so that not even a game's first ping allocates: a checker sweeps
    // with one ping at a time.
    slots_.reserve(4);
    slots_.push_back({std::make_shared<Ping>(std::string())});
}

bool SimulatedPingFacility::IsConnectedAt(double unscaledTime) {
    switch (mode_) {
        case NetworkMode::Online:
        case NetworkMode::Real:
            return true;
        case NetworkMode::Offline:
            return false;
        case NetworkMode::Flaky:
            break;
    }
    // Stretches are drawn only as far as the asked time and then kept, so an earlier time can
    // still be asked about.
    while (stretchEnds_.empty() || stretchEnds_.back() <= unscaledTime) {
        const bool up = stretchEnds_.size() % 2 == 0;
        const double start = stretchEnds_.empty() ? 0.0 : stretchEnds_.back();
        const float length = up ? random_.Range(stretches_.minUp, stretches_.maxUp)
                                : random_.Range(stretches_.minDown, stretches_.maxDown);
        // The floor keeps the ends rising; with zero lengths the loop would not finish.
        stretchEnds_.push_back(start + std::max(length, 0.001f));
    }
    // With ends at 40 and 65, time 50 finds index 1, a lost stretch; so does time 40, since an end
    // belongs to the next stretch.
    const auto stretch = std::upper_bound(stretchEnds_.begin(), stretchEnds_.end(), unscaledTime);
    return (stretch - stretchEnds_.begin()) % 2 == 0;
}

std::shared_ptr<Ping> SimulatedPingFacility::StartPing(const std::string& address) {
    ++pingCount_;
    // Only this facility holds a slot's ping once its owner has dropped it.
    auto slot = std::find_if(slots_.begin(), slots_.end(),
                             [](const Slot& s) { return !s.inFlight && s.ping.use_count() == 1; });
    if (slot == slots_.end()) {
        slots_.push_back({std::make_shared<Ping>(address)});
        // The push may have moved the slots, so the iterator is taken afresh.
        slot = slots_.end() - 1;
    } else {
        Restart(*slot->ping, address);
    }
    const double now = time_.unscaledTime();
    // A lost ping never goes in flight, so its slot is free again once the caller drops it.
    if (IsConnectedAt(now)) {
        const int milliseconds = random_.Range(kMinLatencyMs, kMaxLatencyMs + 1);
        slot->replyAt = now + milliseconds / 1000.0;
        slot->milliseconds = milliseconds;
        slot->inFlight = true;
    }
    return slot->ping;
}

void SimulatedPingFacility::EndOfFrame() {
    const double now = time_.unscaledTime();
    for (Slot& slot : slots_) {
        if (!slot.inFlight) continue;
        if (slot.ping.use_count() == 1) {
            slot.inFlight = false;  // released before its reply
        } else if (slot.replyAt <= now) {
            Complete(*slot.ping, slot.milliseconds);
            slot.inFlight = false;
        }
    }
}

}  // namespace engine
