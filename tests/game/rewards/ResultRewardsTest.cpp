/*
 * Follows a result screen's button row from the offer to the closing hand-off. Setup draws a
 * reward, reports it as shown and dresses the reward button; a press runs an ad through the ad
 * controller, and the row then closes with the reward type if it was earned or with None. The
 * shown, activated and closed lists keep offer, grant and close apart. Tests that want ads call
 * BuildAds before pressing, and those that press step frames after Setup, because the buttons wire
 * their widgets only when they start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "InstallationFixture.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/rewards/ButtonsResultController.h"
#include "game/rewards/LevelRewardController.h"
#include "persistence/LevelsDb.h"
#include "services/AdController.h"

namespace {

using namespace cubeshot;
using RT = RewardedType;

/// A level's weapon side with a set-up ad controller on a simulated network, the level's
/// reward controller and the records, plus builders of a result screen's button row.
class ResultRewardsTest : public weapons_test::InstallationFixture {
protected:
    ResultRewardsTest() {
        MC::Instance().Add<LevelsDb>(levels, SetMode::Force);
        rewards = LevelRewardController::Create();
        MC::Instance().Add<LevelRewardController>(rewards, SetMode::Force);
        bus->RewardShownCallback.Subscribe([this](RT type) { shown.push_back(type); });
        bus->RewardActivatedCallback.Subscribe([this](RT type) { activated.push_back(type); });
        // In this state the buttons have no loading to wait for and can be pressed soon after
        // Setup. The test of the delayed appearance sets Prepare instead.
        bus->HandleChangeLevelLoadingState(LevelLoadingState::Run);
    }

    /// An ad network that fills (or fails every display), loaded and ready.
    void BuildAds(bool displayFails = false) {
        // The times fit the steps used in the tests: loading takes 0.1 seconds and is over within
        // the 0.3 stepped below, and an ad of 1 second ends within the usual 1.5.
        engine::SimulatedAdSettings settings;
        settings.initializeDelay = 0.0f;
        settings.loadDelay = 0.1f;
        settings.showDuration = 1.0f;
        // Only the two extremes are used, so that no test outcome depends on chance.
        settings.displayFailureRate = displayFails ? 1.0f : 0.0f;
        network = &world->AddSystem<engine::SimulatedAdNetwork>(*world, settings);
        auto ids = std::make_shared<AdUnitIds>();
        ids->bannerAdUnit = "0123456789abcdef";
        ids->interstitialAdUnit = "1123456789abcdef";
        ids->rewardedAdUnit = "2123456789abcdef";
        auto* object = world->CreateObject("Ads");
        auto* adsManager = object->AddComponent<AdsManager>();
        adsManager->adUnitIds = ids;
        ads = object->AddComponent<AdController>();
        ads->adUnitIds = ids;
        ads->adsManager = adsManager;
        // Comes after the ids and the manager are assigned, as Setup works with both.
        ads->Setup();
        StepSeconds(0.3f);
    }

    engine::Button& Widget(const char* name, engine::SceneObject& parent) {
        return *world->CreateObject(name, &parent.GetTransform())->AddComponent<engine::Button>();
    }

    /// A row like the result screens': the reward button with its views and text, and no thanks.
    ButtonsResultController& Row(
        std::shared_ptr<ButtonsResultConfig> rowConfig = std::make_shared<ButtonsResultConfig>()) {
        engine::SceneObject* row = world->CreateObject("Row");
        engine::Button& rewardWidget = Widget("Reward", *row);
        auto* reward = rewardWidget.GetSceneObject().AddComponent<RewardedButton>();
        reward->button = &rewardWidget;
        // The views start hidden, so an active one was switched on by the row's Setup. There is no
        // view for None, which a row can offer when its list is missing.
        for (RT type : {RT::RewardMultiplierX3, RT::RewardMultiplierX5, RT::FillTheClip}) {
            engine::SceneObject* view = world->CreateObject("View", &rewardWidget.GetTransform());
            view->SetActive(false);
            reward->rewardedTypeViews.emplace(type, view);
        }
        reward->rewardMultiplierText =
            world->CreateObject("Text", &rewardWidget.GetTransform())->AddComponent<engine::Label>();
        engine::Button& noThanksWidget = Widget("NoThanks", *row);
        auto* noThanks = noThanksWidget.GetSceneObject().AddComponent<DefaultButton>();
        noThanks->button = &noThanksWidget;
        auto* controller = row->AddComponent<ButtonsResultController>();
        controller->config = std::move(rowConfig);
        controller->rewardedButton = reward;
        controller->noThanksButton = noThanks;
        // Rows made in one test all report to the same list, and its length shows how often a
        // screen was closed.
        controller->ButtonClickedWithRewardCallback.Subscribe([this](RT type) { closed.push_back(type); });
        return *controller;
    }
    // Fills the Simple rank only. A test of the special list adds that rank to the returned data
    // itself.
    static RewardedTypesData Offer(std::vector<RT> simple) {
        RewardedTypesData data;
        data.emplace(RewardedRank::Simple, std::move(simple));
        return data;
    }
    // Presses the widget behind the button, which takes the same path as a player's press. Nothing
    // listens there until the button has started, so StepFrames has to come first.
    static void Click(const DefaultButton* button) { button->button.Get()->OnPointerClick({}); }

    std::shared_ptr<LevelsDb> levels = std::make_shared<LevelsDb>();
    std::shared_ptr<LevelRewardController> rewards;
    engine::SimulatedAdNetwork* network = nullptr;
    AdController* ads = nullptr;
    std::vector<RT> shown, activated, closed;
};

TEST_F(ResultRewardsTest, X5WithEarningsOf40AddsTwoHundredAfterTheAd) {
    BuildAds();
    playerDb->moneyAmount.Value(140);  // the 40 earned are already in the balance
    playerDb->currentLevelEarnings = 40;
    ButtonsResultController& row = Row();
    row.Setup(Offer({RT::RewardMultiplierX5}));
    StepFrames();  // the buttons wire their widgets when they start

    EXPECT_EQ(shown, std::vector{RT::RewardMultiplierX5});
    EXPECT_EQ(rewards->LastReward(), RT::RewardMultiplierX5);
    EXPECT_EQ(row.rewardedButton->rewardMultiplierText->text(), "x5");
    EXPECT_TRUE(row.rewardedButton->rewardedTypeViews.find(RT::RewardMultiplierX5)->second->ActiveSelf());
    EXPECT_FALSE(row.rewardedButton->rewardedTypeViews.find(RT::RewardMultiplierX3)->second->ActiveSelf());

    Click(row.rewardedButton.Get());
    EXPECT_TRUE(network->IsShowingAd());
    // Closing is held back until the ad has ended, since only then is it known whether the reward
    // was earned.
    EXPECT_TRUE(closed.empty()) << "the screen waits for the ad";
    StepSeconds(1.5f);
    // The earnings are paid five times on top of the balance that already holds them: 140 + 5 × 40
    // = 340.
    EXPECT_EQ(playerDb->moneyAmount.Value(), 340);
    EXPECT_EQ(activated, std::vector{RT::RewardMultiplierX5});
    EXPECT_EQ(closed, std::vector{RT::RewardMultiplierX5});
}

// The fault mended: a refill whose ad failed or was closed early continued the level with a
// full clip. It now grants nothing and closes as no-thanks does.
struct FillCase {
    const char* name;
    bool displayFails;
    /// Close the ad after this many seconds; none: watch it to the end.
    std::optional<float> closeAfter;
    // Whether the ad counts as watched; if not, the row must close with None and leave the clip
    // empty.
    bool earned;
};

class FillTheClipTest : public ResultRewardsTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillTheClipTest, OnlyAWatchedAdRefillsTheClipAndContinues) {
    const FillCase& c = GetParam();
    BuildAds(c.displayFails);
    // Installs a weapon, which fills the clip; the count read next is therefore the full one that
    // a refill has to reach.
    SetUpLevel();
    const std::int32_t full = playerDb->currentAmmo.Value();
    // A full count of 0 would make a refill look the same as no refill, so the test stops here in
    // that case.
    ASSERT_GT(full, 0);
    playerDb->currentAmmo.Value(0);
    ButtonsResultController& row = Row();
    row.Setup(Offer({RT::FillTheClip}));
    StepFrames();
    EXPECT_TRUE(row.rewardedButton->rewardedTypeViews.find(RT::FillTheClip)->second->ActiveSelf());

    Click(row.rewardedButton.Get());
    // Closing at 0.3 seconds cuts off an ad that runs for 1 second, so no reward is earned.
    if (c.closeAfter) {
        StepSeconds(*c.closeAfter);
        network->Close();
    }
    StepSeconds(1.5f);
    // Stops the test unless the row closed exactly once, which also protects the access to the
    // first element below.
    ASSERT_EQ(closed.size(), 1u);
    if (c.earned) {
        EXPECT_EQ(closed[0], RT::FillTheClip);
        EXPECT_EQ(activated, std::vector{RT::FillTheClip});
        EXPECT_EQ(playerDb->currentAmmo.Value(), full);
    } else {
        EXPECT_EQ(closed[0], RT::None);
        EXPECT_TRUE(activated.empty());
        EXPECT_EQ(playerDb->currentAmmo.Value(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FillTheClipTest,
                         testing::Values(FillCase{"Watched", false, std::nullopt, true},
                                         FillCase{"DisplayFailed", true, std::nullopt, false},
                                         FillCase{"ClosedEarly", false, 0.3f, false}),
                         [](const auto& c) { return c.param.name; });

TEST_F(ResultRewardsTest, NoThanksShowsAnInterstitialThenClosesAsNone) {
    BuildAds();
    playerDb->currentLevelEarnings = 40;
    // The balance equals the earnings, so a multiplier granted by mistake would show as more than
    // 40.
    playerDb->moneyAmount.Value(40);
    ButtonsResultController& row = Row();
    row.Setup(Offer({RT::RewardMultiplierX3}));
    StepFrames();
    Click(row.noThanksButton.Get());
    EXPECT_TRUE(network->IsShowingAd());
    EXPECT_TRUE(closed.empty());
    // The row closes only after the interstitial has run its second, not at the press.
    StepSeconds(1.5f);
    EXPECT_EQ(closed, std::vector{RT::None});
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(playerDb->moneyAmount.Value(), 40);
}

TEST_F(ResultRewardsTest, WithoutAnAdControllerEitherPressClosesAtOnceAndGrantsNothing) {
    playerDb->currentLevelEarnings = 40;
    ButtonsResultController& row = Row();
    row.Setup(Offer({RT::FillTheClip}));
    StepFrames();
    Click(row.rewardedButton.Get());
    // With no ad to wait for, each press closes within the call, so two presses leave two entries
    // and neither carries a reward.
    Click(row.noThanksButton.Get());
    EXPECT_EQ(closed, (std::vector{RT::None, RT::None}));
    EXPECT_TRUE(activated.empty());
}

TEST_F(ResultRewardsTest, AScreenWithoutAListOffersNoneAndStillCloses) {
    ButtonsResultController& row = Row();
    row.Setup({});
    StepFrames();
    EXPECT_EQ(row.OfferedReward(), RT::None);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing reward list of rank Simple: offering None"));
    // Even an offer of None is reported as shown, so listeners hear of every screen.
    EXPECT_EQ(shown, std::vector{RT::None});
    Click(row.noThanksButton.Get());
    EXPECT_EQ(closed, std::vector{RT::None});
}

TEST_F(ResultRewardsTest, ThePreviousOfferOfTheLevelSteersTheNextDraw) {
    auto offerConfig = std::make_shared<ButtonsResultConfig>();
    // Each pair is a position in the offered list and its chance. With both at 1 the later row
    // wins, so the first draw gives position 1, the X5; once that is skipped, position 0, the X3,
    // is left.
    offerConfig->rewardIndexChances = {{0, 1.0f}, {1, 1.0f}};  // the last row always wins unless skipped
    Row(offerConfig).Setup(Offer({RT::RewardMultiplierX3, RT::RewardMultiplierX5}));
    EXPECT_EQ(rewards->LastReward(), RT::RewardMultiplierX5);
    // This is a new row with no memory of the first, so the last offer has to come from the
    // level's reward controller that both share.
    Row(offerConfig).Setup(Offer({RT::RewardMultiplierX3, RT::RewardMultiplierX5}));
    EXPECT_EQ(rewards->LastReward(), RT::RewardMultiplierX3) << "X5 was offered last: its row is skipped";
    EXPECT_EQ(shown, (std::vector{RT::RewardMultiplierX5, RT::RewardMultiplierX3}));
}

// The special list after a restart and after a continue, through the level's records.
struct SpecialFlowCase {
    const char* name;
    std::int32_t sessionTryAmount;
    bool isFirstTrySession;
    RT offered;
};

class SpecialRewardFlowTest : public ResultRewardsTest,
                              public testing::WithParamInterface<SpecialFlowCase> {};

// The special list is used only while neither a restart nor a continue has happened. One try more
// in the session, or the first-try flag cleared, is enough on its own to fall back to the simple
// list.
TEST_P(SpecialRewardFlowTest, TheSpecialListIsUsedOnlyWhenEarned) {
    const SpecialFlowCase& c = GetParam();
    levels->currentLevelDestructionProgress.Value(0.6f);
    levels->sessionTryAmount = c.sessionTryAmount;
    levels->isFirstTrySession = c.isFirstTrySession;
    auto offerConfig = std::make_shared<ButtonsResultConfig>();
    offerConfig->specialRewardChanceByPercents = {{0.5f, 0.0f},
                                                  {0.8f, 1.0f}};  // 60 %: only the first row, never
    // Each rank holds a single, different reward, so the offered type tells which list was drawn
    // from.
    RewardedTypesData data = Offer({RT::RewardMultiplierX3});
    data.emplace(RewardedRank::Special, std::vector{RT::RewardMultiplierX5});
    ButtonsResultController& row = Row(offerConfig);
    row.Setup(data);
    // The draw is made inside Setup, so the offer can be read without stepping a frame.
    EXPECT_EQ(row.OfferedReward(), c.offered);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SpecialRewardFlowTest,
                         testing::Values(SpecialFlowCase{"FirstTry", 0, true, RT::RewardMultiplierX5},
                                         SpecialFlowCase{"AfterARestart", 1, true, RT::RewardMultiplierX3},
                                         SpecialFlowCase{"AfterAContinue", 0, false, RT::RewardMultiplierX3}),
                         [](const auto& c) { return c.param.name; });

TEST_F(ResultRewardsTest, WhileTheNextLevelPreparesTheButtonsAppearAfterItLoadsNoThanksLater) {
    auto offerConfig = std::make_shared<ButtonsResultConfig>();
    offerConfig->noThanksAppearanceDelay = 1.0f;
    // Set before the row's Setup, because the state at that moment decides whether the buttons
    // wait.
    bus->HandleChangeLevelLoadingState(LevelLoadingState::Prepare);
    ButtonsResultController& row = Row(offerConfig);
    row.Setup(Offer({RT::RewardMultiplierX3}));
    const engine::SceneObject& reward = row.rewardedButton->GetSceneObject();
    const engine::SceneObject& noThanks = row.noThanksButton->GetSceneObject();
    EXPECT_FALSE(reward.ActiveSelf());
    EXPECT_FALSE(noThanks.ActiveSelf());
    // Twice the no-thanks delay passes here without effect: the delay counts from the end of
    // loading and not from Setup.
    StepSeconds(2.0f);
    EXPECT_FALSE(reward.ActiveSelf());

    bus->HandleChangeLevelLoadingState(LevelLoadingState::Loaded);
    StepFrames();
    EXPECT_TRUE(reward.ActiveSelf());
    EXPECT_FALSE(noThanks.ActiveSelf());
    // The delay is 1 second, so 1.1 is just enough for the second button to follow the first.
    StepSeconds(1.1f);
    EXPECT_TRUE(noThanks.ActiveSelf());
    // The row gives up its listener once the level has loaded, so later loading changes do not
    // reach it.
    EXPECT_EQ(bus->ChangedLevelLoadingStateCallback.ListenerCount(), 0u);
}

TEST_F(ResultRewardsTest, AnAdAnsweredAfterTheScreenDiedGrantsButClosesNothing) {
    BuildAds();
    playerDb->currentLevelEarnings = 10;
    playerDb->moneyAmount.Value(10);
    ButtonsResultController& row = Row();
    row.Setup(Offer({RT::RewardMultiplierX3}));
    StepFrames();
    Click(row.rewardedButton.Get());
    // The row goes while its ad is still running. The answer must then manage without the row,
    // which is needed only for the closing hand-off.
    world->Destroy(&row.GetSceneObject());
    StepSeconds(1.5f);
    // The grant depends on the records and not on the screen: 10 + 3 × 10 = 40 is paid although
    // the row is gone.
    EXPECT_EQ(playerDb->moneyAmount.Value(), 40);
    EXPECT_TRUE(closed.empty());
}

}  // namespace
