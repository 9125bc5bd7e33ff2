/*
 * Runs the simulated ad network and haptics without a screen and checks what they report and when.
 * An EventTrace subscribes to the network and turns its events into text lines stamped with the
 * frame number, and the tests count or compare those lines after stepping the world. Calls that
 * show or close an ad only start something: the resulting events are looked for after a later
 * step, so a test must step before it checks them. One test replays a whole unreliable session
 * from a seed, while the others use short fixed delays to pin down single rules.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedHaptics.h"

namespace {

using engine::SimulatedAdNetwork;
using engine::SimulatedAdSettings;

constexpr const char* kRewarded = "2123456789abcdef";
constexpr const char* kInterstitial = "1123456789abcdef";

/// Writes every event of a network as "frame event" lines.
class EventTrace {
public:
    // The handlers capture this, so a trace must stay at its address and must exist for as long as
    // the network can raise events.
    EventTrace(engine::World& world, SimulatedAdNetwork& network) : world_(world) {
        network.OnRewardedAdLoadFailedEvent.Subscribe([this](std::string, engine::AdErrorInfo e) {
            Add("rewarded load failed " + std::to_string(e.code));
        });
        network.OnRewardedAdFailedToDisplayEvent.Subscribe(
            [this](std::string, engine::AdErrorInfo, engine::AdInfo) { Add("rewarded display failed"); });
        network.OnRewardedAdHiddenEvent.Subscribe(
            [this](std::string, engine::AdInfo) { Add("rewarded hidden"); });
        network.OnRewardedAdReceivedRewardEvent.Subscribe(
            [this](std::string, engine::AdInfo) { Add("rewarded reward"); });
        network.OnInterstitialLoadFailedEvent.Subscribe([this](std::string, engine::AdErrorInfo e) {
            Add("interstitial load failed " + std::to_string(e.code));
        });
        network.OnInterstitialAdFailedToDisplayEvent.Subscribe(
            [this](std::string, engine::AdErrorInfo, engine::AdInfo) { Add("interstitial display failed"); });
        network.OnInterstitialHiddenEvent.Subscribe(
            [this](std::string, engine::AdInfo) { Add("interstitial hidden"); });
        network.OnRewardedAdDisplayedEvent.Subscribe(
            [this](std::string, engine::AdInfo info) { Add("rewarded displayed " + info.placement); });
        network.OnInterstitialDisplayedEvent.Subscribe(
            [this](std::string, engine::AdInfo info) { Add("interstitial displayed " + info.placement); });
        network.OnAdRevenuePaidEvent.Subscribe([this](std::string, engine::AdInfo) { Add("revenue"); });
    }
    std::vector<std::string> lines;
    // Matches text that follows a space, from the event's first word on, so a prefix is enough:
    // "rewarded displayed" also counts "rewarded displayed booster". It does not count "rewarded
    // display failed", which differs after "display".
    std::size_t Count(const std::string& event) const {
        std::size_t n = 0;
        for (const auto& line : lines)
            if (line.find(" " + event) != std::string::npos) ++n;
        return n;
    }

private:
    void Add(const std::string& event) {
        // The frame number makes two traces differ even when the same events come at different
        // times.
        lines.push_back(std::to_string(world_.GetTime().frameCount()) + " " + event);
    }
    engine::World& world_;
};

SimulatedAdSettings FastSettings() {
    SimulatedAdSettings settings;
    settings.initializeDelay = 0.0f;
    // Shorter than the 0.2 s that Build() steps, so a rewarded ad is ready when Build() returns
    // unless a test delays initialisation.
    settings.loadDelay = 0.1f;
    settings.showDuration = 2.0f;
    return settings;
}

/// Ten seconds of a player who asks for an ad whenever one is loaded, on a flaky network.
std::vector<std::string> FlakyRun(std::uint32_t seed) {
    engine::World world(seed);
    SimulatedAdSettings settings;
    settings.initializeDelay = 0.2f;
    settings.loadDelay = 0.2f;
    settings.loadFailureRate = 0.2f;
    settings.fillRate = 0.6f;
    settings.retryDelay = 0.3f;
    settings.displayFailureRate = 0.3f;
    settings.showDuration = 0.5f;
    auto& network = world.AddSystem<SimulatedAdNetwork>(world, settings);
    EventTrace trace(world, network);
    // Each unit is requested once. Later ads in the run depend on the network loading again by
    // itself after a failure or a closed ad.
    network.LoadRewardedAd(kRewarded);
    network.LoadInterstitial(kInterstitial);
    // 600 frames of 1/60 s make the ten seconds.
    for (int frame = 0; frame < 600; ++frame) {
        // Asking while an ad is on screen would add a display failure that has nothing to do with
        // the random failure rate.
        if (!network.IsShowingAd()) {
            if (network.IsRewardedAdReady(kRewarded))
                network.ShowRewardedAd(kRewarded, "upgrade");
            else if (network.IsInterstitialReady(kInterstitial))
                network.ShowInterstitial(kInterstitial, "session_end");
        }
        world.Step(1.0f / 60.0f);
    }
    return trace.lines;
}

TEST(SimulatedAdNetworkTest, ASeededRunGivesTheSameAdsEveryTime) {
    // Whole traces are compared, frame numbers included, so a shift of a single frame between
    // equal seeds fails the test.
    const auto first = FlakyRun(5);
    EXPECT_EQ(first, FlakyRun(5));
    EXPECT_NE(first, FlakyRun(6));
    // The run meets every outcome, so the comparison covers them all.
    const auto has = [&](const std::string& event) {
        for (const auto& line : first)
            if (line.find(event) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("rewarded reward"));
    EXPECT_TRUE(has("rewarded display failed"));
    EXPECT_TRUE(has("load failed 204"));    // no fill
    EXPECT_TRUE(has("load failed -1000"));  // network error
    EXPECT_TRUE(has("interstitial hidden"));
}

class SimulatedAdNetworkShowTest : public testing_support::WorldFixture {
protected:
    SimulatedAdNetwork& Build(SimulatedAdSettings settings) {
        network = &world->AddSystem<SimulatedAdNetwork>(*world, settings);
        // Built in place because the trace's handlers hold its address, and before the load so
        // that no event is missed.
        trace.emplace(*world, *network);
        network->LoadRewardedAd(kRewarded);
        StepSeconds(0.2f);
        return *network;
    }
    // Points at the system added to the world, so it is valid only while the world exists.
    SimulatedAdNetwork* network = nullptr;
    std::optional<EventTrace> trace;
};

TEST_F(SimulatedAdNetworkShowTest, AHeadlessRewardedAdPaysAndClosesAfterItsDuration) {
    Build(FastSettings());
    ASSERT_TRUE(network->IsRewardedAdReady(kRewarded));
    network->ShowRewardedAd(kRewarded, "booster");
    EXPECT_TRUE(trace->lines.empty());  // nothing inside the call
    StepFrames(1);
    EXPECT_EQ(trace->Count("rewarded displayed booster"), 1u);
    EXPECT_EQ(trace->Count("revenue"), 1u);
    // With the one frame before it, this makes about 1.92 s of the 2 s duration, so the ad is
    // still running and unpaid. The next 0.2 s pass the end.
    StepSeconds(1.9f);
    EXPECT_EQ(trace->Count("rewarded reward"), 0u);
    EXPECT_TRUE(network->IsShowingAd());
    StepSeconds(0.2f);
    EXPECT_EQ(trace->Count("rewarded reward"), 1u);
    EXPECT_EQ(trace->Count("rewarded hidden"), 1u);
    EXPECT_FALSE(network->IsShowingAd());
    // The reward comes before the hidden event, and the unit loads again.
    EXPECT_NE(trace->lines[trace->lines.size() - 2].find("reward"), std::string::npos);
    // Longer than the 0.1 s load delay. The test makes no load call of its own here.
    StepSeconds(0.2f);
    EXPECT_TRUE(network->IsRewardedAdReady(kRewarded));
}

TEST_F(SimulatedAdNetworkShowTest, InTheWindowAnAdWaitsForItsCloseButton) {
    auto settings = FastSettings();
    settings.autoClose = false;
    Build(settings);
    network->ShowRewardedAd(kRewarded, "upgrade");
    // One second past the 2 s duration: the reward has been paid, but without auto-close the ad
    // stays up.
    StepSeconds(3.0f);
    EXPECT_EQ(trace->Count("rewarded reward"), 1u);
    EXPECT_EQ(trace->Count("rewarded hidden"), 0u);
    ASSERT_TRUE(network->CurrentAd().has_value());
    // The remaining time stops at exactly zero and does not go on to -1 s.
    EXPECT_EQ(network->CurrentAd()->Remaining(), 0.0f);
    network->Close();
    // Closing takes a frame to be reported, like showing.
    StepFrames(1);
    EXPECT_EQ(trace->Count("rewarded hidden"), 1u);
    EXPECT_FALSE(network->CurrentAd().has_value());
}

TEST_F(SimulatedAdNetworkShowTest, ARewardedAdClosedEarlyPaysNothing) {
    Build(FastSettings());
    network->ShowRewardedAd(kRewarded, "upgrade");
    // Halfway through the 2 s, so closing now comes before the reward is due.
    StepSeconds(1.0f);
    EXPECT_GT(network->CurrentAd()->Remaining(), 0.0f);
    network->Close();
    // Runs past the moment the ad would have ended, to catch a late reward or a second hidden
    // event.
    StepSeconds(3.0f);
    EXPECT_EQ(trace->Count("rewarded reward"), 0u);
    EXPECT_EQ(trace->Count("rewarded hidden"), 1u);
}

TEST_F(SimulatedAdNetworkShowTest, ShowingWithoutALoadedAdFailsToDisplayInTheNextFrame) {
    Build(FastSettings());
    network->ShowInterstitial(kInterstitial, "session_end");  // never loaded
    network->ShowRewardedAd(kRewarded, "upgrade");
    network->ShowRewardedAd(kRewarded, "upgrade");  // the first is on screen
    // Refusals are held back like successes, so a caller never gets a failure event from inside
    // its own show call.
    EXPECT_TRUE(trace->lines.empty());
    StepFrames(1);
    // Of the three calls, one fails for want of a loaded ad, one shows, and one fails because an
    // ad is already up.
    EXPECT_EQ(trace->Count("interstitial display failed"), 1u);
    EXPECT_EQ(trace->Count("rewarded display failed"), 1u);
    EXPECT_EQ(trace->Count("rewarded displayed"), 1u);
}

TEST_F(SimulatedAdNetworkShowTest, NothingIsReadyBeforeInitialisation) {
    auto settings = FastSettings();
    settings.initializeDelay = 1.0f;
    // Build() requests the ad and steps 0.2 s, well inside the 1 s initialisation. The request has
    // to be kept until then rather than be dropped.
    Build(settings);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_FALSE(network->IsRewardedAdReady(kRewarded));
    // This brings the total to 1.4 s, past the 1 s of initialisation plus 0.1 s of loading.
    StepSeconds(1.2f);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_TRUE(network->IsRewardedAdReady(kRewarded));
}

TEST(SimulatedHapticsTest, EachImpactIsCountedLoggedAndHeard) {
    engine::LogCapture log(false);
    engine::SimulatedHaptics haptics;
    int heard = 0;
    haptics.Played.Subscribe([&](engine::Haptics::Impact) { ++heard; });
    haptics.PlayImpact(engine::Haptics::Impact::Medium);
    haptics.PlayImpact(engine::Haptics::Impact::Medium);
    haptics.PlayImpact(engine::Haptics::Impact::Light);
    EXPECT_EQ(haptics.Count(), 3);
    // Two medium impacts and one light one tell the count per impact apart from the total of 3.
    EXPECT_EQ(haptics.Count(engine::Haptics::Impact::Medium), 2);
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Haptic: medium impact"), 2u);
}

}  // namespace
