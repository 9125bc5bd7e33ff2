/*
 * Drives an AdController through whole ad requests in simulated time and counts the answers its
 * callbacks get. The fixture wires a network, an AdsManager and the controller together, steps the
 * world until the units have had time to load, then a test asks for an ad and steps on past its
 * end. Callbacks write into the fixture's shared answers, so a missing or doubled answer shows up
 * as a wrong count. Tests that need an unusual wiring, such as no Setup, no network or a network
 * that fails inside the show call, build the objects themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "framework/MC.h"
#include "services/AdController.h"
#include "services/SimulatedAdConfig.h"

namespace {

using namespace cubeshot;
using Network = engine::SimulatedAdNetwork;

/// Stands for a shop view or a result screen that asks for an ad and may die before it ends.
class Requester : public engine::ComponentOf<Requester> {};

/// Every answer a request got.
struct Answers {
    // One entry per call of the callback, so the size tells how often a request was answered and
    // the value whether a reward was earned.
    std::vector<bool> rewarded;
    int interstitial = 0;
};

// Holds the wiring shared by the tests. MC is reset on both sides of a test because it is a
// process-wide instance, and entries left in it would leak into the next test.
class AdControllerTest : public testing_support::WorldFixture {
protected:
    AdControllerTest() { MC::ResetInstance(); }
    // The world goes first, while MC and the members of this fixture still exist. The callbacks
    // capture the fixture, so one that runs during the teardown still finds its answers.
    ~AdControllerTest() override {
        world.reset();
        MC::ResetInstance();
    }

    /// A network with the given settings, an ad manager and a set-up controller, stepped until
    /// both units have loaded (or failed to).
    AdController& Build(engine::SimulatedAdSettings settings) {
        // The world owns the network; the fixture keeps a plain pointer for later steering.
        // Manager and controller get the same ids object below, so both speak of the same units.
        network = &world->AddSystem<Network>(*world, settings);
        auto ids = std::make_shared<AdUnitIds>();
        ids->bannerAdUnit = "0123456789abcdef";
        ids->interstitialAdUnit = "1123456789abcdef";
        ids->rewardedAdUnit = "2123456789abcdef";
        auto* object = world->CreateObject("Ads");
        auto* manager = object->AddComponent<AdsManager>();
        manager->adUnitIds = ids;
        controller = object->AddComponent<AdController>();
        controller->adUnitIds = ids;
        controller->adsManager = manager;
        // Setup comes after the ids and the manager are assigned and before time moves, so the
        // controller is listening when the first load results arrive.
        controller->Setup();
        // With the default Settings() this is 0 + 0.1 + 0.1 = 0.2 seconds; the last 0.1 is a
        // margin past the load.
        StepSeconds(settings.initializeDelay + settings.loadDelay + 0.1f);
        return *controller;
    }
    // Short, fixed times that the step lengths in the tests rely on: an ad loads in 0.1 seconds
    // and plays for 1 second, so a step of 3 seconds covers a show and the reload after it. Fields
    // not set here keep their defaults.
    static engine::SimulatedAdSettings Settings() {
        engine::SimulatedAdSettings settings;
        settings.initializeDelay = 0.0f;
        settings.loadDelay = 0.1f;
        settings.showDuration = 1.0f;
        return settings;
    }
    // Unguarded ties the callback to no requester, so the answer is recorded whatever objects have
    // died meanwhile. It captures this fixture, which must outlive the request.
    RewardedViewed Rewarded() {
        return RewardedViewed::Unguarded([this](bool earned) { answers.rewarded.push_back(earned); });
    }
    InterstitialViewed Interstitial() {
        return InterstitialViewed::Unguarded([this] { ++answers.interstitial; });
    }
    // Both flags have to be free, since one ad on screen blocks requests of either kind. Needs a
    // controller that is still alive.
    bool Idle() const { return controller->CanRewardedCall() && controller->CanInterstitialCall(); }

    // Stays null in tests that add no simulated network.
    Network* network = nullptr;
    AdController* controller = nullptr;
    Answers answers;
};

// How one rewarded request ends, and the one answer it gets.
struct RewardedCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // characters GoogleTest accepts there, which rules out spaces.
    const char* name;
    float fillRate;
    float displayFailureRate;
    bool initialised;
    /// Close the ad after this many seconds on screen; none: watch it to the end.
    std::optional<float> closeAfter;
    /// The answer is given before TryShowRewarded returns.
    bool answeredAtOnce;
    // The value expected in the single answer, true only for an ad watched to its end.
    bool earned;
};

class AdControllerRewardedTest : public AdControllerTest, public testing::WithParamInterface<RewardedCase> {};

// Asks once, checks the state right after the call, optionally closes the ad, then checks again
// when everything has run out. Counting at both points catches an answer that comes too early as
// well as a second one that comes late.
TEST_P(AdControllerRewardedTest, EachRequestIsAnsweredOnce) {
    const RewardedCase& c = GetParam();
    auto settings = Settings();
    settings.fillRate = c.fillRate;
    settings.displayFailureRate = c.displayFailureRate;
    if (!c.initialised) settings.initializeDelay = 1000.0f;
    Build(settings);

    // True means the request was accepted, not that an ad appears: the NoFill case also returns
    // true and gets its false answer before the call returns.
    EXPECT_TRUE(controller->TryShowRewarded(Rewarded(), AdController::kUpgradePlacement));
    if (c.answeredAtOnce) {
        ASSERT_EQ(answers.rewarded.size(), 1u);
        EXPECT_TRUE(Idle());
    } else {
        EXPECT_TRUE(answers.rewarded.empty());
        EXPECT_FALSE(Idle());
    }
    if (c.closeAfter) {
        // Closing at 0.5 of the 1 second show ends the ad before its reward is due, hence the
        // expected false.
        StepSeconds(*c.closeAfter);
        network->Close();
    }
    StepSeconds(3.0f);  // the ad's end, its hidden event and the next load

    // Fatal on purpose, because the next line reads element 0.
    ASSERT_EQ(answers.rewarded.size(), 1u);
    EXPECT_EQ(answers.rewarded[0], c.earned);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(network->IsShowingAd());
}

// FailedToDisplay is not answered at once: this network reports the failure in a later step, so
// the controller is busy until then. With NoFill there is no ad to wait for and the answer comes
// inside the call.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdControllerRewardedTest,
    testing::Values(RewardedCase{"WatchedToTheEnd", 1.0f, 0.0f, true, std::nullopt, false, true},
                    RewardedCase{"ClosedEarly", 1.0f, 0.0f, true, 0.5f, false, false},
                    RewardedCase{"FailedToDisplay", 1.0f, 1.0f, true, std::nullopt, false, false},
                    RewardedCase{"NoFill", 0.0f, 0.0f, true, std::nullopt, true, false},
                    RewardedCase{"NotInitialised", 1.0f, 0.0f, false, std::nullopt, true, false}),
    [](const testing::TestParamInfo<RewardedCase>& param) { return std::string(param.param.name); });

// An interstitial's callback only says that the game may go on, so it also runs when there was
// nothing to show. The first request plays an ad, the second finds no loaded one, and each adds
// exactly one to the count.
TEST_F(AdControllerTest, AnInterstitialIsAnsweredOnceShownOrNot) {
    auto settings = Settings();
    Build(settings);
    EXPECT_TRUE(controller->TryShowInterstitial(Interstitial()));
    EXPECT_EQ(answers.interstitial, 0);
    settings.fillRate = 0.0f;  // the reload after the show finds nothing
    // Has to happen before the ad ends, since the reload that follows the show must already use
    // the zero fill rate.
    network->SetSettings(settings);
    StepSeconds(3.0f);
    EXPECT_EQ(answers.interstitial, 1);
    EXPECT_TRUE(Idle());

    EXPECT_TRUE(controller->TryShowInterstitial(Interstitial()));
    EXPECT_EQ(answers.interstitial, 2);  // at once
    // Gives a late duplicate answer time to appear; the count must stay at 2.
    StepSeconds(3.0f);
    EXPECT_EQ(answers.interstitial, 2);
}

// A refusal is reported by the return value false alone. The caller must not wait for a callback,
// unlike a request that is accepted but finds no ad, which returns true and is answered.
TEST_F(AdControllerTest, ARequestWhileAnAdIsOnScreenIsRefusedAndNeverAnswered) {
    Build(Settings());
    ASSERT_TRUE(controller->TryShowRewarded(Rewarded(), AdController::kBoosterPlacement));
    bool refusedCalled = false;
    EXPECT_FALSE(controller->TryShowRewarded(RewardedViewed::Unguarded([&](bool) { refusedCalled = true; }),
                                             AdController::kBoosterPlacement));
    EXPECT_FALSE(
        controller->TryShowInterstitial(InterstitialViewed::Unguarded([&] { refusedCalled = true; })));
    StepSeconds(3.0f);
    EXPECT_FALSE(refusedCalled);
    // The two refused requests must not have displaced the first one, which still gets its reward.
    EXPECT_EQ(answers.rewarded, std::vector<bool>{true});
}

TEST_F(AdControllerTest, ALoadFailureWithNothingPendingOnlyResetsTheFlags) {
    auto settings = Settings();
    settings.fillRate = 0.0f;
    Build(settings);
    // Makes the controller busy without any request. Otherwise Idle() would be true from the start
    // and the check below would prove nothing about the load failure freeing it.
    controller->SetCanCallToAd(false);
    StepSeconds(settings.retryDelay + settings.loadDelay + 0.1f);  // the retry fails again
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(answers.rewarded.empty());
    EXPECT_EQ(answers.interstitial, 0);
}

// Covers re-entry: the interstitial's callback asks for a rewarded ad from inside the controller.
// That is accepted only if the controller has freed its flags before it runs the callback, and the
// new request must survive the rest of the first one's handling.
TEST_F(AdControllerTest, AnAnswerMayAskForTheNextAd) {
    Build(Settings());
    bool secondAccepted = false;
    controller->TryShowInterstitial(InterstitialViewed::Unguarded([&] {
        secondAccepted = controller->TryShowRewarded(Rewarded(), AdController::kSessionEndPlacement);
    }));
    StepSeconds(3.0f);  // the interstitial ends; the rewarded unit is still loaded
    EXPECT_TRUE(secondAccepted);
    StepSeconds(3.0f);
    EXPECT_EQ(answers.rewarded, std::vector<bool>{true});
    EXPECT_TRUE(Idle());
}

TEST_F(AdControllerTest, ARequestReplacedAfterPrecacheStillGetsItsAnswer) {
    Build(Settings());
    // This request is pending with its ad on screen when the next one arrives. PrecacheAd frees
    // the flags, so the second request is accepted where it would otherwise be refused.
    controller->TryShowRewarded(Rewarded(), AdController::kSessionEndPlacement);
    controller->PrecacheAd();  // the result screen resets the flags while the ad plays
    // The replaced request gets false; the new one too, at once: the loaded ad is on screen.
    controller->TryShowRewarded(Rewarded(), AdController::kSessionEndPlacement);
    EXPECT_EQ(answers.rewarded, (std::vector<bool>{false, false}));
    StepSeconds(3.0f);
    // The first ad still plays to its end, but its request was already answered, so that result
    // must add no third entry.
    EXPECT_EQ(answers.rewarded.size(), 2u);
}

// Late results reach requesters that died while the ad played.
TEST_F(AdControllerTest, AResultForADestroyedRequesterDoesNothing) {
    Build(Settings());
    auto* requester = world->CreateObject("Shop view")->AddComponent<Requester>();
    bool called = false;
    // Passing the requester binds the callback to its lifetime, in contrast to Unguarded.
    controller->TryShowRewarded(RewardedViewed(requester, [&](bool) { called = true; }),
                                AdController::kUpgradePlacement);
    world->Destroy(&requester->GetSceneObject());
    StepSeconds(3.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Idle());  // the controller is free for the next request

    // The same guard for an object that is no component: the callback holds a weak pointer, and
    // resetting the only shared one expires it while the interstitial plays.
    auto plain = std::make_shared<int>(0);
    controller->TryShowInterstitial(InterstitialViewed(std::weak_ptr<int>(plain), [&] { called = true; }));
    plain.reset();
    StepSeconds(3.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(Idle());
}

TEST_F(AdControllerTest, AControllerDestroyedWithAnAdOnScreenDropsItsRequestWithAWarning) {
    Build(Settings());
    controller->TryShowRewarded(Rewarded(), AdController::kUpgradePlacement);
    // The network is a system of the world and outlives the controller, so the ad plays on. From
    // here the controller pointer must not be used, which is why Idle() is not checked.
    world->Destroy(&controller->GetSceneObject());
    StepSeconds(3.0f);  // the ad ends: its events find no listener
    EXPECT_TRUE(answers.rewarded.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, AdController::kDroppedResultMessage), 1u);
    // A listener left behind would be called on a destroyed controller when the ad is hidden.
    EXPECT_EQ(network->OnRewardedAdHiddenEvent.ListenerCount(), 0u);
}

/// An SDK that reports a failed display inside the show call.
class InstantFailureNetwork : public engine::AdNetwork {
public:
    // Initialised and ready for any unit, so the controller goes on to the show call, where the
    // failure events are raised before the call returns.
    bool IsInitialized() const override { return true; }
    bool IsShowingAd() const override { return false; }
    void LoadInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    void LoadBanner(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return true; }
    bool IsRewardedAdReady(const std::string&) const override { return true; }
    void ShowInterstitial(const std::string& unit, const std::string&) override {
        Raise(OnInterstitialAdFailedToDisplayEvent, unit, engine::AdErrorInfo{}, engine::AdInfo{});
    }
    void ShowRewardedAd(const std::string& unit, const std::string&) override {
        Raise(OnRewardedAdFailedToDisplayEvent, unit, engine::AdErrorInfo{}, engine::AdInfo{});
    }
};

// The failure arrives while the controller is still inside its own show call. The request must
// therefore be stored and the flags set before the network is called; set afterwards, they would
// stay busy with no event left to free them. No time is stepped, so both answers must come within
// the calls.
TEST_F(AdControllerTest, AFailureReportedInsideTheShowCallLeavesTheControllerIdle) {
    world->AddSystem<InstantFailureNetwork>();
    auto* object = world->CreateObject("Ads");
    controller = object->AddComponent<AdController>();
    auto* manager = object->AddComponent<AdsManager>();
    manager->adUnitIds = std::make_shared<AdUnitIds>();
    controller->adsManager = manager;
    controller->Setup();
    controller->TryShowRewarded(Rewarded(), AdController::kUpgradePlacement);
    controller->TryShowInterstitial(Interstitial());
    EXPECT_EQ(answers.rewarded, std::vector<bool>{false});
    EXPECT_EQ(answers.interstitial, 1);
    EXPECT_TRUE(Idle());
}

// Same wiring as Build() but without Setup(), so the controller has not subscribed to the network.
// An ad shown now would end without the controller learning of it.
TEST_F(AdControllerTest, ARequestBeforeSetupFailsAtOnceInsteadOfShowingAnAdNobodyHears) {
    auto settings = Settings();
    network = &world->AddSystem<Network>(*world, settings);
    auto ids = std::make_shared<AdUnitIds>();
    ids->rewardedAdUnit = "2123456789abcdef";
    auto* object = world->CreateObject("Ads");
    auto* manager = object->AddComponent<AdsManager>();
    manager->adUnitIds = ids;
    controller = object->AddComponent<AdController>();
    controller->adUnitIds = ids;
    controller->adsManager = manager;
    StepSeconds(0.3f);
    // Rules out the trivial reason for a failure: the unit is loaded, so the false answer below
    // comes from the missing Setup.
    ASSERT_TRUE(network->IsRewardedAdReady(ids->rewardedAdUnit));
    controller->TryShowRewarded(Rewarded(), AdController::kUpgradePlacement);
    EXPECT_EQ(answers.rewarded, std::vector<bool>{false});
    // Two frames give a show that was started by mistake the time to become visible.
    StepFrames(2);
    EXPECT_FALSE(network->IsShowingAd());
    EXPECT_TRUE(Idle());
}

TEST_F(AdControllerTest, SetupTwiceSubscribesOnce) {
    Build(Settings());
    controller->Setup();
    // With two listeners one reward event would be handled twice.
    EXPECT_EQ(network->OnRewardedAdReceivedRewardEvent.ListenerCount(), 1u);
}

// Neither a network nor unit ids are provided, so Setup() and both requests must cope with their
// absence, answer inside the call and leave the flags free.
TEST_F(AdControllerTest, WithoutANetworkEveryRequestFailsAtOnce) {
    auto* object = world->CreateObject("Ads");
    controller = object->AddComponent<AdController>();
    controller->adsManager = object->AddComponent<AdsManager>();
    controller->Setup();
    controller->TryShowRewarded(Rewarded(), AdController::kUpgradePlacement);
    controller->TryShowInterstitial(Interstitial());
    EXPECT_EQ(answers.rewarded, std::vector<bool>{false});
    EXPECT_EQ(answers.interstitial, 1);
    EXPECT_TRUE(Idle());
}

// A build configured for a network that never fills: every request fails, whatever the host.
TEST_F(AdControllerTest, TheConfiguredSimulationSetsTheNetworkButTheHostKeepsHowAdsClose) {
    auto hostSettings = Settings();
    hostSettings.autoClose = false;  // the window's network
    network = &world->AddSystem<Network>(*world, hostSettings);
    auto config = std::make_shared<SimulatedAdConfig>();
    config->settings.initializeDelay = 0.0f;
    // Differs from the host's 0.1 so that the check below can tell which settings won.
    config->settings.loadDelay = 0.2f;
    config->settings.fillRate = 0.0f;
    config->settings.autoClose = true;  // not the content's to say
    auto ids = std::make_shared<AdUnitIds>();
    ids->rewardedAdUnit = "2123456789abcdef";
    auto* object = world->CreateObject("Ads");
    object->SetActive(false);  // configured before it wakes, as a scene file does
    auto* manager = object->AddComponent<AdsManager>();
    manager->adUnitIds = ids;
    manager->simulation = config;
    object->SetActive(true);
    // Checked without stepping: the settings must be in place as soon as the object wakes, before
    // a load can start with the host's values. Exact comparison works because the values are
    // copied, not computed.
    EXPECT_EQ(network->Settings().fillRate, 0.0f);
    EXPECT_EQ(network->Settings().loadDelay, 0.2f);
    EXPECT_FALSE(network->Settings().autoClose);

    int loadFailures = 0;
    network->OnRewardedAdLoadFailedEvent.Subscribe([&](std::string, engine::AdErrorInfo error) {
        EXPECT_EQ(error.code, engine::AdErrorInfo::kNoFill);
        ++loadFailures;
    });
    // Past the configured load delay of 0.2 seconds, so the first load has failed; a further
    // failure within this time would make the count 2.
    StepSeconds(0.3f);
    EXPECT_EQ(loadFailures, 1);
    EXPECT_FALSE(network->IsRewardedAdReady(ids->rewardedAdUnit));
}

}  // namespace
