#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/IcmpPingFacility.h"
#include "engine/platform/SimulatedPingFacility.h"

namespace {

using engine::NetworkMode;
using engine::SimulatedPingFacility;

/// Steps a clock and the facility's end-of-frame poll by `frames` frames of 1/60 s.
void Frames(engine::Time& time, SimulatedPingFacility& facility, int frames) {
    for (int i = 0; i < frames; ++i) {
        time.BeginFrame(1.0f / 60.0f);
        facility.EndOfFrame();
    }
}

TEST(SimulatedPingFacilityTest, OnlineAnswersWithinAFewFramesNeverInZeroMsAndOfflineNever) {
    engine::Time time;
    SimulatedPingFacility online(time, NetworkMode::Online, 7);
    SimulatedPingFacility offline(time, NetworkMode::Offline, 7);
    std::vector<std::shared_ptr<engine::Ping>> answered;
    std::vector<std::shared_ptr<engine::Ping>> lost;
    for (int i = 0; i < 50; ++i) {
        answered.push_back(online.StartPing("192.0.2.1"));
        lost.push_back(offline.StartPing("192.0.2.1"));
        EXPECT_FALSE(answered.back()->isDone());  // a reply is never seen inside the call
        EXPECT_EQ(answered.back()->time(), -1);
    }
    Frames(time, online, 3);
    Frames(time, offline, 600);
    for (const auto& ping : answered) {
        EXPECT_TRUE(ping->isDone());
        EXPECT_GE(ping->time(), 1);
        EXPECT_LE(ping->time(), 40);
        EXPECT_EQ(ping->ip(), "192.0.2.1");
    }
    for (const auto& ping : lost) {
        EXPECT_FALSE(ping->isDone());
        EXPECT_EQ(ping->time(), -1);
    }
}

TEST(SimulatedPingFacilityTest, FlakyLosesWholeStretchesInAPatternItsSeedFixes) {
    engine::Time time;
    const engine::FlakyStretches stretches;
    // Connection state sampled every second over an hour.
    const auto pattern = [&](std::uint32_t seed) {
        SimulatedPingFacility facility(time, NetworkMode::Flaky, seed);
        std::vector<bool> up;
        for (int second = 0; second < 3600; ++second) up.push_back(facility.IsConnectedAt(second));
        return up;
    };
    const auto a = pattern(3);
    EXPECT_EQ(a, pattern(3));
    EXPECT_NE(a, pattern(4));
    EXPECT_TRUE(a.front());  // starts connected
    // Stretches alternate within their bounds (the first and the last may be cut by the window).
    std::vector<std::pair<bool, int>> runs;
    for (const bool up : a) {
        if (runs.empty() || runs.back().first != up)
            runs.push_back({up, 1});
        else
            ++runs.back().second;
    }
    ASSERT_GE(runs.size(), 40u);
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
        const auto [up, seconds] = runs[i];
        EXPECT_GE(seconds, static_cast<int>(up ? stretches.minUp : stretches.minDown) - 1);
        EXPECT_LE(seconds, static_cast<int>(up ? stretches.maxUp : stretches.maxDown) + 1);
    }

    // A ping is answered exactly when it starts in a connected stretch.
    SimulatedPingFacility facility(time, NetworkMode::Flaky, 3);
    for (int second = 0; second < 300; ++second) {
        const bool up = facility.IsConnectedAt(time.unscaledTime());
        auto ping = facility.StartPing("192.0.2.1");
        Frames(time, facility, 60);
        EXPECT_EQ(ping->isDone(), up) << "at " << second << " s";
    }
}

TEST(SimulatedPingFacilityTest, APingReleasedBeforeItsReplyIsForgotten) {
    engine::Time time;
    SimulatedPingFacility facility(time, NetworkMode::Online, 1);
    const engine::Ping* released = nullptr;
    {
        auto ping = facility.StartPing("192.0.2.1");
        released = ping.get();
    }
    Frames(time, facility, 5);  // past its reply time
    // The next ping takes its place (a game pings for hours) and starts afresh: the reply the
    // released one was due never reaches it.
    auto next = facility.StartPing("192.0.2.2");
    EXPECT_EQ(next.get(), released);
    EXPECT_FALSE(next->isDone());
    EXPECT_EQ(next->time(), -1);
    EXPECT_EQ(next->ip(), "192.0.2.2");
    Frames(time, facility, 5);
    EXPECT_TRUE(next->isDone());
    // One still held is never handed out again.
    auto other = facility.StartPing("192.0.2.3");
    EXPECT_NE(other.get(), next.get());
    EXPECT_EQ(facility.PingCount(), 3);
}

// The real facility is exercised against loopback only.
TEST(IcmpPingFacilityTest, ALoopbackPingIsAnsweredWithATimeOfZeroOrMore) {
    if (const auto available = engine::IcmpPingFacility::Available(); !available)
        GTEST_SKIP() << available.Error();
    engine::IcmpPingFacility facility;
    auto ping = facility.StartPing("127.0.0.1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!ping->isDone() && std::chrono::steady_clock::now() < deadline) {
        facility.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ping->isDone());
    EXPECT_GE(ping->time(), 0);
    EXPECT_LT(ping->time(), 2000);
    EXPECT_EQ(ping->ip(), "127.0.0.1");

    // Not an address: never answered, nothing sent.
    auto bad = facility.StartPing("not-an-address");
    facility.Poll();
    EXPECT_FALSE(bad->isDone());
}

}  // namespace
