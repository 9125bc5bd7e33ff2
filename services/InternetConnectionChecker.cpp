#include "services/InternetConnectionChecker.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/MC.h"

namespace cubeshot {

void InternetConnectionChecker::Awake() {
    MC::Instance().Add<InternetConnectionChecker>(this, SetMode::None);
}

void InternetConnectionChecker::BuildWaits() {
    if (waitsBuilt_.built) return;
    waitsBuilt_.built = true;
    waitForSecondsNormal = engine::Seconds{static_cast<float>(updateRate)};
    waitForSecondsForced = engine::Seconds{1.0f};
    waitUntil = engine::Until{[this] {
        if (ping && ping->isDone()) return true;
        timeValue += GetWorld().GetTime().deltaTime();
        return timeoutPing <= timeValue;
    }};
    untilPeriodicIdle_ = engine::Until{[this] { return !isPinging; }};
    untilImmediateIdle_ = engine::Until{[this] { return !ImmediateSweeping(); }};
    sweepAddresses_.reserve(addresses.size());
}

void InternetConnectionChecker::Start() {
    BuildWaits();
    if (onStartPinging) pingRoutine = StartRoutine(PeriodicRoutine(false));
}

void InternetConnectionChecker::StartPinging() {
    BuildWaits();
    // A restart from outside that cuts a sweep short runs the sweep again at once: otherwise
    // activating the checker during a sweep (when the immediate check is refused) would leave no
    // check for `updateRate` seconds.
    const bool interrupted = isPinging && !restartFromSweep_;
    StopPinging();
    pingRoutine = StartRoutine(PeriodicRoutine(interrupted));
}

void InternetConnectionChecker::StopPinging() {
    pingRoutine.Stop();
    // A routine stopped in its sweep never clears the flag itself.
    isPinging = false;
}

void InternetConnectionChecker::ImmediatePing() {
    if (isPinging || immediatePing.IsRunning()) return;
    BuildWaits();
    immediatePing = StartRoutine(ImmediateRoutine());
}

engine::Routine InternetConnectionChecker::PeriodicRoutine(bool sweepFirst) {
    result.assign(addresses.size(), false);
    // The wait of the mode this run of the routine started in: a change of mode restarts it.
    const engine::Seconds wait = mode == PingMode::Normal ? waitForSecondsNormal : waitForSecondsForced;
    for (bool first = true;; first = false) {
        if (!(first && sweepFirst)) {
            engine::Seconds pause = wait;
            co_await pause;
        }
        if (ImmediateSweeping()) {
            engine::Until idle = untilImmediateIdle_;
            co_await idle;
        }
        isPinging = true;
        co_await Sweep();
        isPinging = false;
    }
}

engine::Routine InternetConnectionChecker::ImmediateRoutine() {
    result.assign(addresses.size(), false);
    if (isPinging) {
        engine::Until idle = untilPeriodicIdle_;
        co_await idle;
    }
    immediateSweeping_ = true;
    co_await Sweep();
    immediateSweeping_ = false;
    immediatePing = {};
}

engine::Routine InternetConnectionChecker::Sweep() {
    // The list may have changed since the routine allocated its results.
    result.assign(addresses.size(), false);
    // The addresses as the sweep began, in a list kept from sweep to sweep (no two sweeps run at
    // once), so that a sweep allocates nothing.
    sweepAddresses_.assign(addresses.begin(), addresses.end());
    bool connected = false;
    for (std::size_t i = 0; i < sweepAddresses_.size(); ++i) {
        co_await Pinging(sweepAddresses_[i]);
        const bool replied = CheckPingResult();
        if (i < result.size()) result[i] = replied;
        if (replied) {
            connected = true;
            break;
        }
        if (i + 1 < sweepAddresses_.size()) co_await engine::NextFrame{};
    }
    if (connected)
        HidePopup();
    else
        ShowPopup();
}

engine::Routine InternetConnectionChecker::Pinging(std::string address) {
    auto* facility = GetWorld().GetSystem<engine::PingFacility>();
    ping = facility != nullptr ? facility->StartPing(address) : nullptr;
    timeValue = 0.0f;
    // Awaiting a wait hands its predicate to the scheduler: await a copy, keep the original.
    engine::Until done = waitUntil;
    co_await done;
}

bool InternetConnectionChecker::CheckPingResult() {
    const bool done = ping && ping->isDone();
    const int time = ping ? ping->time() : -1;
    if (debug)
        engine::Log::Info(fmt::format("Address {0} | Status {1} {2}", ping ? ping->ip() : std::string(),
                                      done ? "True" : "False", time));
    ping.reset();
    return done && time >= 0;
}

void InternetConnectionChecker::ShowPopup() {
    if (mode == PingMode::Forced) return;
    mode = PingMode::Forced;
    NoInternetConnection.Raise();
    restartFromSweep_ = true;
    StartPinging();
    restartFromSweep_ = false;
    if (auto* popup = canvas.Get()) popup->SetEnabled(true);
}

void InternetConnectionChecker::HidePopup() {
    if (mode == PingMode::Normal) return;
    mode = PingMode::Normal;
    InternetConnectionRestored.Raise();
    restartFromSweep_ = true;
    StartPinging();
    restartFromSweep_ = false;
    if (auto* popup = canvas.Get()) popup->SetEnabled(false);
}

}  // namespace cubeshot
