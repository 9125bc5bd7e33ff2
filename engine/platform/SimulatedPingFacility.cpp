#include "engine/platform/SimulatedPingFacility.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kMinLatencyMs = 8;
constexpr int kMaxLatencyMs = 40;
}  // namespace

SimulatedPingFacility::SimulatedPingFacility(const Time& time, NetworkMode mode, std::uint32_t seed,
                                             Stretches stretches)
    : time_(time), mode_(mode), random_(seed), stretches_(stretches) {}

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
    while (stretchEnds_.empty() || stretchEnds_.back() <= unscaledTime) {
        const bool up = stretchEnds_.size() % 2 == 0;
        const double start = stretchEnds_.empty() ? 0.0 : stretchEnds_.back();
        const float length = up ? random_.Range(stretches_.minUp, stretches_.maxUp)
                                : random_.Range(stretches_.minDown, stretches_.maxDown);
        stretchEnds_.push_back(start + std::max(length, 0.001f));
    }
    const auto stretch = std::upper_bound(stretchEnds_.begin(), stretchEnds_.end(), unscaledTime);
    return (stretch - stretchEnds_.begin()) % 2 == 0;
}

std::shared_ptr<Ping> SimulatedPingFacility::StartPing(const std::string& address) {
    ++pingCount_;
    auto ping = std::make_shared<Ping>(address);
    const double now = time_.unscaledTime();
    if (IsConnectedAt(now)) {
        const int milliseconds = random_.Range(kMinLatencyMs, kMaxLatencyMs + 1);
        inFlight_.push_back({ping, now + milliseconds / 1000.0, milliseconds});
    }
    return ping;
}

void SimulatedPingFacility::EndOfFrame() {
    const double now = time_.unscaledTime();
    std::erase_if(inFlight_, [&](const InFlight& flight) {
        const auto ping = flight.ping.lock();
        if (!ping) return true;  // released before its reply
        if (flight.replyAt > now) return false;
        Complete(*ping, flight.milliseconds);
        return true;
    });
}

}  // namespace engine
