#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PingFacility.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "services/InternetConnectionChecker.h"
#include "services/InternetConnectionController.h"
#include "tests/support/WorldFixture.h"
#include "ui/OverlayController.h"

namespace {

using cubeshot::InternetConnectionChecker;
using cubeshot::InternetConnectionController;
using cubeshot::PingMode;

/// A ping facility the test scripts: an address in `replyMs` answers at the end of the frame
/// the ping started in, with that time; any other never answers. Records each ping's start.
class ScriptedPings final : public engine::PingFacility {
public:
    explicit ScriptedPings(const engine::Time& time) : time_(time) {}
    std::shared_ptr<engine::Ping> StartPing(const std::string& address) override {
        started.push_back({address, time_.time()});
        auto ping = std::make_shared<engine::Ping>(address);
        if (const auto it = replyMs.find(address); it != replyMs.end())
            pending_.push_back({ping, it->second});
        return ping;
    }
    void EndOfFrame() override {
        for (const auto& [weak, ms] : pending_)
            if (auto ping = weak.lock()) Complete(*ping, ms);
        pending_.clear();
    }
    std::vector<std::string> Addresses() const {
        std::vector<std::string> out;
        for (const auto& s : started) out.push_back(s.address);
        return out;
    }

    struct Start {
        std::string address;
        double time;
    };
    std::map<std::string, int> replyMs;
    std::vector<Start> started;

private:
    const engine::Time& time_;
    std::vector<std::pair<std::weak_ptr<engine::Ping>, int>> pending_;
};

class InternetConnectionTest : public testing_support::WorldFixture {
protected:
    InternetConnectionTest() { pings = &world->AddSystem<ScriptedPings>(world->GetTime()); }
    ~InternetConnectionTest() override { cubeshot::MC::ResetInstance(); }

    /// The checker with addresses "a" and "b" and a popup canvas (disabled), not started yet.
    InternetConnectionChecker* MakeChecker(bool onStartPinging = true) {
        auto* popup = world->CreateObject("Popup");
        popup->AddComponent<engine::RectTransform>();
        canvas = popup->AddComponent<engine::Canvas>();
        canvas->SetEnabled(false);
        checker = world->CreateObject("Checker")->AddComponent<InternetConnectionChecker>();
        checker->addresses = {"a", "b"};
        checker->canvas = canvas;
        checker->onStartPinging = onStartPinging;
        checker->NoInternetConnection.Add([this] { ++lost; });
        checker->InternetConnectionRestored.Add([this] { ++restored; });
        return checker;
    }
    /// The bus and the controller (safe time 5 s, a window template), set up.
    InternetConnectionController* MakeController() {
        bus = world->CreateObject("Bus")->AddComponent<cubeshot::GameEventSystem>();
        windowTemplate = world->CreateObject("WindowTemplate");
        controller = world->CreateObject("Connectivity")->AddComponent<InternetConnectionController>();
        controller->safeTime = 5.0f;
        controller->noInternetConnectionWindowTemplate = engine::Ref<engine::SceneObject>(windowTemplate);
        controller->Setup();
        return controller;
    }
    std::size_t Windows() const { return controller->GetTransform().children().size(); }
    /// Starts of pings after game time `after`.
    std::vector<double> StartsAfter(double after) const {
        std::vector<double> out;
        for (const auto& s : pings->started)
            if (s.time > after) out.push_back(s.time);
        return out;
    }

    ScriptedPings* pings = nullptr;
    engine::Canvas* canvas = nullptr;
    InternetConnectionChecker* checker = nullptr;
    cubeshot::GameEventSystem* bus = nullptr;
    engine::SceneObject* windowTemplate = nullptr;
    InternetConnectionController* controller = nullptr;
    int lost = 0;
    int restored = 0;
};

TEST_F(InternetConnectionTest, BothAddressesDownGiveOneEventThePopupOneWindowAndChecksEverySecond) {
    MakeChecker();
    MakeController();
    StepSeconds(1.0f);
    bus->HandleSessionStart();  // before the safe time: nothing
    StepSeconds(5.0f);
    EXPECT_TRUE(pings->started.empty());

    bus->HandleSessionStart();
    StepSeconds(3.2f);  // two timeouts of 1.5 s and the frame between them
    EXPECT_EQ(pings->Addresses(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(checker->Mode(), PingMode::Forced);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(Windows(), 1u);

    const double lostAt = world->GetTime().time();
    StepSeconds(20.0f);
    EXPECT_EQ(lost, 1);  // failed sweeps in a row raise it once
    EXPECT_EQ(Windows(), 1u);
    // Each sweep takes about 3 s (two timeouts) and the next comes 1 s after it.
    const auto starts = StartsAfter(lostAt);
    ASSERT_GE(starts.size(), 8u);
    for (std::size_t i = 2; i < starts.size(); i += 2) {
        const double pause = starts[i] - starts[i - 1];
        EXPECT_GT(pause, 1.5 + 1.0 - 0.05);
        EXPECT_LT(pause, 1.5 + 1.0 + 0.1);
    }
    // Later starts of play activate nothing more.
    const auto count = pings->started.size();
    bus->HandleSessionStart();
    StepFrames();
    EXPECT_EQ(pings->started.size(), count);
}

TEST_F(InternetConnectionTest, WhenTheSecondAddressAnswersAgainTheWindowGoesAndTheSlowRhythmReturns) {
    MakeChecker();
    MakeController();
    StepSeconds(6.0f);
    bus->HandleSessionStart();
    StepSeconds(3.2f);
    ASSERT_EQ(lost, 1);
    ASSERT_EQ(Windows(), 1u);

    pings->replyMs["b"] = 20;
    StepSeconds(5.0f);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(checker->Mode(), PingMode::Normal);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(Windows(), 0u);

    // The sweep that found "b" ended the fast rhythm: the next comes updateRate seconds later.
    const double restoredAt = pings->started.back().time;
    StepSeconds(16.0f);
    const auto starts = StartsAfter(restoredAt);
    ASSERT_GE(starts.size(), 1u);
    EXPECT_NEAR(starts.front() - restoredAt, 15.0, 0.1);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(lost, 1);
}

TEST_F(InternetConnectionTest, AFirstAddressThatAnswersEndsTheSweepAndAZeroMsReplyCountsAsOne) {
    MakeChecker()->debug = true;
    pings->replyMs["a"] = 0;  // a loopback reply takes less than a millisecond
    StepFrames();
    checker->ImmediatePing();
    checker->ImmediatePing();  // a check is running: nothing more
    StepSeconds(2.0f);
    EXPECT_EQ(pings->Addresses(), std::vector<std::string>{"a"});
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(checker->Mode(), PingMode::Normal);
    EXPECT_EQ(checker->result, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Address a | Status True 0"));
}

TEST_F(InternetConnectionTest, AnImmediateCheckBeforeTheCheckerStartedSweepsWithoutFailing) {
    MakeChecker(false);
    checker->ImmediatePing();  // no Start yet: no waits, no result array
    StepSeconds(3.5f);
    EXPECT_EQ(pings->Addresses(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(checker->result, (std::vector<bool>{false, false}));
    EXPECT_EQ(lost, 1);

    // An empty list always counts as disconnected.
    checker->addresses.clear();
    pings->replyMs["a"] = 5;
    checker->ImmediatePing();
    StepFrames(2);
    EXPECT_EQ(checker->Mode(), PingMode::Forced);
    EXPECT_EQ(restored, 0);
}

TEST_F(InternetConnectionTest, ACheckerThatLostTheConnectionBeforeActivationGetsTheWindowOnlyAtTheNextLoss) {
    MakeChecker()->updateRate = 2;
    MakeController();
    StepSeconds(6.0f);  // the periodic sweep at 2 s has already found no reply
    ASSERT_EQ(lost, 1);
    EXPECT_TRUE(canvas->Enabled());
    bus->HandleSessionStart();
    StepSeconds(4.0f);
    EXPECT_EQ(Windows(), 0u);

    pings->replyMs["a"] = 10;
    StepSeconds(8.0f);
    ASSERT_EQ(restored, 1);
    EXPECT_EQ(Windows(), 0u);
    pings->replyMs.clear();
    StepSeconds(6.0f);
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(Windows(), 1u);
}

// Activation in the middle of a periodic sweep: the immediate check is refused and the restart
// cuts the sweep short, so the restarted routine sweeps again at once rather than in 15 s.
TEST_F(InternetConnectionTest, AnActivationDuringAPeriodicSweepStillChecksAtOnce) {
    MakeChecker();
    MakeController();
    StepSeconds(15.5f);
    ASSERT_TRUE(checker->isPinging);
    bus->HandleSessionStart();
    StepSeconds(3.2f);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(Windows(), 1u);
    EXPECT_EQ(pings->Addresses(), (std::vector<std::string>{"a", "a", "b"}));
}

// The window lies in the overlay with the screens, and stays above screens created after it.
TEST_F(InternetConnectionTest, TheWindowIsTheOverlaysLastChildAfterEveryChangeOfState) {
    auto* overlay = world->CreateObject("Overlay")->AddComponent<cubeshot::OverlayController>();
    MakeChecker();
    MakeController();
    StepSeconds(6.0f);
    bus->HandleSessionStart();
    StepSeconds(3.2f);
    auto* window = controller->noInternetConnectionWindow.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTransform().parent(), &overlay->GetTransform());

    world->CreateObject("WinScreen", &overlay->GetTransform());  // a screen built after the window
    bus->HandleChangeGameState(cubeshot::GameState::WinResult);
    EXPECT_EQ(window->GetTransform().GetSiblingIndex(), overlay->GetTransform().childCount() - 1);
    EXPECT_EQ(Windows(), 0u);  // none under the controller itself
}

TEST_F(InternetConnectionTest, WithoutACheckerTheControllerStaysInactive) {
    MakeController();
    StepSeconds(6.0f);
    bus->HandleSessionStart();
    StepFrames();
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "Object of type cubeshot::InternetConnectionChecker was not found in the Mediator."});
    EXPECT_FALSE(controller->isActivate);
    EXPECT_TRUE(pings->started.empty());
}

}  // namespace
