#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/PingFacility.h"
#include "engine/ui/Canvas.h"
#include "framework/ISingleComponent.h"
#include "services/ConcurrentEvent.h"
#include "services/PingMode.h"

namespace cubeshot {

/// Watches whether the device can reach the internet: pings `addresses` in order on a timer
/// (a sweep stops at the first reply) and decides after each sweep. A sweep without a reply
/// switches to `Forced`: `NoInternetConnection` is raised, `canvas` enabled and the checks come
/// every second; a sweep with a reply switches back to `Normal`: `InternetConnectionRestored`,
/// canvas disabled, a sweep every `updateRate` seconds. Each event is raised on a change of mode
/// only.
///
/// A ping counts as answered when the facility reports it done with a time of 0 ms or more (a
/// loopback reply takes less than a millisecond); one that is not done within `timeoutPing`
/// seconds counts as failed, and the next address is tried a frame later. An empty list always
/// counts as disconnected. No ping facility in the world: every ping times out.
///
/// The periodic routine and the immediate check never sweep at once: each waits while the other
/// is pinging. Registers itself under its own type (mode None) when created. Main thread; the
/// two events' handler lists may be changed from any thread.
class InternetConnectionChecker final : public engine::ComponentOf<InternetConnectionChecker>,
                                        public ISingleComponent {
public:
    static constexpr const char* kDefaultAddress1 = "1.1.1.1";
    static constexpr const char* kDefaultAddress2 = "8.8.8.8";

    /// Stops the periodic routine if one is recorded, then starts a new one, which first waits
    /// one second (`Forced`) or `updateRate` seconds (`Normal`); when the call cuts a sweep of
    /// the old routine short, the new one sweeps at once instead.
    void StartPinging();
    /// Stops the periodic routine; the handle stays recorded.
    void StopPinging();
    /// Starts one sweep now, unless the periodic routine is pinging or a check is running.
    void ImmediatePing();

    PingMode Mode() const { return mode; }

    void Awake() override;
    void Start() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("canvas", canvas);
        v.Field("onStartPinging", onStartPinging);
        v.Field("addresses", addresses);
        v.Field("debug", debug);
        v.Field("timeoutPing", timeoutPing);
        v.Field("updateRate", updateRate);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    /// The checker's own popup; may be absent.
    engine::Ref<engine::Canvas> canvas;
    bool onStartPinging = true;
    /// Two public DNS resolvers of different operators.
    std::vector<std::string> addresses{kDefaultAddress1, kDefaultAddress2};
    /// Logs each ping's result.
    bool debug = false;
    /// Seconds one ping may take.
    float timeoutPing = 1.5f;
    /// Seconds between sweeps in `Normal` mode.
    int updateRate = 15;
    /// Seconds spent on the current ping.
    float timeValue = 0.0f;
    engine::RoutineHandle pingRoutine;
    engine::RoutineHandle immediatePing;
    PingMode mode = PingMode::Normal;
    engine::Seconds waitForSecondsNormal;
    engine::Seconds waitForSecondsForced;
    engine::Until waitUntil;
    std::shared_ptr<engine::Ping> ping;
    bool isPinging = false;
    /// One entry per address: the latest sweep's replies.
    std::vector<bool> result;

    ConcurrentEvent<InternetConnectionChecker> NoInternetConnection;
    ConcurrentEvent<InternetConnectionChecker> InternetConnectionRestored;

private:
    /// Builds the three waits once (at start, or at the first check that comes before it).
    void BuildWaits();
    /// `sweepFirst`: begin with a sweep instead of the wait (a restart cut a sweep short).
    engine::Routine PeriodicRoutine(bool sweepFirst);
    engine::Routine ImmediateRoutine();
    engine::Routine Sweep();
    engine::Routine Pinging(std::string address);
    bool CheckPingResult();
    void ShowPopup();
    void HidePopup();
    bool ImmediateSweeping() const { return immediateSweeping_ && immediatePing.IsRunning(); }

    /// The waits call back into their checker: a copy builds its own.
    struct WaitsBuilt {
        bool built = false;
        WaitsBuilt() = default;
        WaitsBuilt(const WaitsBuilt&) {}
        WaitsBuilt& operator=(const WaitsBuilt&) { return *this; }
    };
    WaitsBuilt waitsBuilt_;
    std::vector<std::string> sweepAddresses_;
    bool immediateSweeping_ = false;
    /// Set while a sweep's own change of mode restarts the routine.
    bool restartFromSweep_ = false;
    engine::Until untilPeriodicIdle_;
    engine::Until untilImmediateIdle_;
};

}  // namespace cubeshot
