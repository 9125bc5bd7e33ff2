/*
 * Checks which game and ad events an AnalyticsController turns into reports, and in what form. The
 * fixture puts a recording SDK, a network whose events can be raised by hand, the level and player
 * data and the event bus into a world, then sets the controller up. One table of events with their
 * expected entries serves two tests: on a mobile platform the entries go to the SDK, elsewhere to
 * the log. The data objects stay shared with the fixture, so a test can change level or weapon
 * between events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/AppEnvironment.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/WeaponType.h"
#include "persistence/LevelsDb.h"
#include "persistence/PlayerDb.h"
#include "services/AnalyticsController.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorldFixture.h"

namespace {

using cubeshot::AnalyticsController;
using cubeshot::AnalyticsParams;
using cubeshot::ClickType;
using cubeshot::GameEventSystem;
using cubeshot::RewardedType;
using cubeshot::WeaponType;

/// The analytics SDK seen from outside: every report, with or without its map.
class RecordingSdk final : public engine::AnalyticsSdk {
public:
    // The flag withMap tells a report sent by name alone from one sent with an empty map; the
    // entries would look the same in both.
    struct Report {
        std::string name;
        bool withMap = false;
        AnalyticsParams params;
    };
    // The two overloads differ only in the flag they record, which shows the overload the
    // controller chose.
    void ReportEvent(const std::string& name, const engine::AnalyticsEventParams& params) override {
        reports.push_back({name, true, params});
    }
    void ReportEvent(const std::string& name) override { reports.push_back({name, false, {}}); }
    std::vector<Report> reports;
};

/// An ad network whose impression events the test raises.
class ImpressionNetwork final : public engine::AdNetwork {
public:
    // The load and show calls do nothing and no ad is ever ready, so network events occur only
    // when a test raises them through the methods at the end.
    bool IsInitialized() const override { return true; }
    bool IsShowingAd() const override { return false; }
    void LoadInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    void LoadBanner(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&, const std::string&) override {}
    void ShowRewardedAd(const std::string&, const std::string&) override {}

    void InterstitialDisplayed() { Raise(OnInterstitialDisplayedEvent, "unit", engine::AdInfo{}); }
    void BannerLoaded() { Raise(OnBannerAdLoadedEvent, "unit", engine::AdInfo{}); }
    void RewardReceived() { Raise(OnRewardedAdReceivedRewardEvent, "unit", engine::AdInfo{}); }
    // Has no row in the catalogue; it is there to prove that showing a rewarded ad is not
    // reported, only its reward.
    void RewardedDisplayed() { Raise(OnRewardedAdDisplayedEvent, "unit", engine::AdInfo{}); }
};

class AnalyticsControllerTest : public testing_support::WorldFixture {
protected:
    // Must run first in a test, since the pointers below are null until then. Setup() comes last,
    // when the systems, the data and the bus it works with exist.
    void Build(bool mobile) {
        engine::AppInfo info = engine::AppInfo::Current();
        // Only this flag is changed in a copy of the real application data, so both platforms can
        // be tested on any machine.
        info.isMobilePlatform = mobile;
        world->AddSystem<engine::AppEnvironment>(engine::DataFolder(folder.Path()), info);
        sdk = &world->AddSystem<RecordingSdk>();
        network = &world->AddSystem<ImpressionNetwork>();
        // The values the expected texts of the catalogue are built on, such as Level_12_Start and
        // Gun_Shotgun_Radius.
        levels->currentLevel = 12;
        player->currentWeaponType = WeaponType::Shotgun;
        cubeshot::MC::Instance().Add<cubeshot::LevelsDb>(levels, cubeshot::SetMode::Force);
        cubeshot::MC::Instance().Add<cubeshot::PlayerDb>(player, cubeshot::SetMode::Force);
        bus = world->CreateObject("Bus")->AddComponent<GameEventSystem>();
        controller = world->CreateObject("Analytics")->AddComponent<AnalyticsController>();
        controller->Setup();
    }
    ~AnalyticsControllerTest() override { cubeshot::MC::ResetInstance(); }

    testing_support::TempFolder folder;
    // Kept as shared pointers because MC is given the same objects: a later change made here is
    // what the controller reads.
    std::shared_ptr<cubeshot::LevelsDb> levels = std::make_shared<cubeshot::LevelsDb>();
    std::shared_ptr<cubeshot::PlayerDb> player = std::make_shared<cubeshot::PlayerDb>();
    RecordingSdk* sdk = nullptr;
    ImpressionNetwork* network = nullptr;
    GameEventSystem* bus = nullptr;
    AnalyticsController* controller = nullptr;
};

// One source of an event and what it must produce. The action gets both the bus and the network,
// and a row uses the one its event comes from. The source is only a label that names the row when
// a check fails.
struct CatalogueRow {
    const char* source;
    std::function<void(GameEventSystem&, ImpressionNetwork&)> raise;
    std::string eventName;
    // Compared as a whole, order included. The first entry matters most, as it is the only one
    // printed off a phone.
    AnalyticsParams entries;
};

// The whole catalogue at level 12 with the Shotgun: names, keys, value formats and entry order.
const std::vector<CatalogueRow>& Catalogue() {
    // Built on the first call and shared by both tests. In the upgrade rows the Level_N entry
    // comes from the event's own argument, not from the current level: HandleGunUpgrade("Radius",
    // 4) gives Level_4 although the player is at level 12.
    static const std::vector<CatalogueRow> rows{
        {"LevelStartCallback",
         [](auto& b, auto&) { b.HandleLevelStart(); },
         "Level_Number_Start",
         {{"Level_Number_Start", "Level_12_Start"}}},
        {"LevelCompleteCallback",
         [](auto& b, auto&) { b.HandleLevelComplete(); },
         "Level_Number_Complete",
         {{"Level_Number_Complete", "Level_12_Complete"}}},
        {"SessionStartCallback",
         [](auto& b, auto&) { b.HandleSessionStart(); },
         "Session_Start",
         {{"Session_Start", "Level_12"}}},
        {"SessionCompleteCallback",
         [](auto& b, auto&) { b.HandleSessionComplete(); },
         "Session_Complete",
         {{"Session_Complete", "Level_12"}}},
        {"GunUpgrade",
         [](auto& b, auto&) { b.HandleGunUpgrade("Radius", 4); },
         "Gun_Upgrade",
         {{"Gun_Upgrade", "Gun_Shotgun_Radius"}, {"Level_N", "Level_4"}}},
        {"GunUpgrade_Rewarded",
         [](auto& b, auto&) { b.HandleGunUpgradeRewarded("Damage", 3); },
         "GunUpgrade_Rewarded",
         {{"GunUpgrade_Rewarded", "Gun_Shotgun_Damage"}, {"Level_N", "Level_3"}}},
        {"NewSkinCallback",
         [](auto& b, auto&) { b.HandleNewSkin("gold", "Take"); },
         "New_Skin",
         {{"New_Skin", "Shotgun_gold"}, {"Result", "Take"}}},
        {"BoosterShownCallback",
         [](auto& b, auto&) { b.HandleBoosterShown("AmmoBooster"); },
         "Booster_Shown",
         {{"Booster_Shown", "AmmoBooster"}}},
        {"BoosterActivatedCallback",
         [](auto& b, auto&) { b.HandleBoosterActivated("PriceBooster"); },
         "Booster_Activated",
         {{"Booster_Activated", "PriceBooster"}}},
        {"RewardShownCallback",
         [](auto& b, auto&) { b.HandleRewardShown(RewardedType::RewardMultiplierX3); },
         "Reward_Shown",
         {{"Reward_Shown", "RewardMultiplierX3"}}},
        {"RewardActivatedCallback",
         [](auto& b, auto&) { b.HandleRewardActivated(RewardedType::FillTheClip); },
         "Reward_Activated",
         {{"Reward_Activated", "FillTheClip"}}},
        {"InputClickCallback(RestartLevel)",
         [](auto& b, auto&) { b.HandleClickType(ClickType::RestartLevel); },
         "Restart",
         {{"Restart", "Level_12"}}},
        {"interstitial displayed",
         [](auto&, auto& n) { n.InterstitialDisplayed(); },
         "impression_interstitial",
         {{"impression_interstitial", "impression_interstitial"}}},
        {"banner loaded",
         [](auto&, auto& n) { n.BannerLoaded(); },
         "impression_banner",
         {{"impression_banner", "impression_banner"}}},
        {"rewarded reward received",
         [](auto&, auto& n) { n.RewardReceived(); },
         "impression_rewarded",
         {{"impression_rewarded", "impression_rewarded"}}},
    };
    return rows;
}

// Raises the rows one after another on the same controller, so it also shows that an event leaves
// nothing behind that alters the next one.
TEST_F(AnalyticsControllerTest, OnAPhoneEachSourceSendsItsCatalogueEventWithItsEntriesInOrder) {
    Build(true);
    for (const auto& row : Catalogue()) {
        SCOPED_TRACE(row.source);
        // Cleared for each row so that the size check counts this event alone; two reports for one
        // event fail here.
        sdk->reports.clear();
        row.raise(*bus, *network);
        // Fatal on purpose, because the lines below read element 0.
        ASSERT_EQ(sdk->reports.size(), 1u);
        EXPECT_EQ(sdk->reports[0].name, row.eventName);
        EXPECT_TRUE(sdk->reports[0].withMap);
        EXPECT_EQ(sdk->reports[0].params, row.entries);
        // Every event's first key is its own name.
        EXPECT_EQ(sdk->reports[0].params.front().first, row.eventName);
    }
    // The console line belongs to the other platforms; on a phone the events must leave no info
    // message.
    EXPECT_TRUE(log.Messages(engine::LogLevel::Info).empty());
}

// The same rows as on a phone, but each must give exactly one log line. Further entries are left
// out: the GunUpgrade row prints [Gun_Upgrade, Gun_Shotgun_Radius] and drops its Level_N.
TEST_F(AnalyticsControllerTest, OffAPhoneEachEventIsOneYellowConsoleLineOfItsFirstEntryAndNothingIsSent) {
    Build(false);
    for (const auto& row : Catalogue()) {
        SCOPED_TRACE(row.source);
        // Removes the lines of the previous row and of the setup, since the whole log is compared.
        log.Clear();
        row.raise(*bus, *network);
        const auto& first = row.entries.front();
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"info: <color=#ffff00>[" + first.first + ", " +
                                                        first.second + "]</color>"});
    }
    // Checked after all rows, so a single report sent from this platform fails the test.
    EXPECT_TRUE(sdk->reports.empty());

    log.Clear();
    bus->HandleBoosterShown("X");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"info: <color=#ffff00>[Booster_Shown, X]</color>"});
}

// The counterpart of the catalogue: events that reach the bus or the network but must stay silent.
// RestartLevel is the one click with a row there, so the other three clicks used here must send
// nothing.
TEST_F(AnalyticsControllerTest, OnlyARestartClickAndOnlyTheThreeImpressionsAreReported) {
    Build(true);
    for (const ClickType click : {ClickType::GoToMainMenu, ClickType::StartLevel, ClickType::ContinueLevel})
        bus->HandleClickType(click);
    network->RewardedDisplayed();  // not in the catalogue
    bus->HandleWeaponUpgrade();
    // Close in name to HandleLevelComplete, which is reported; sending both would count one
    // finished level twice.
    bus->HandleLevelCompleteWithResult();
    EXPECT_TRUE(sdk->reports.empty());
}

TEST_F(AnalyticsControllerTest, LevelAndWeaponAreReadAtTheMomentOfTheEvent) {
    Build(true);
    // Changed after Setup(), so a controller that kept the level or weapon from that time would
    // still report Level_12 and Shotgun.
    levels->currentLevel = 3;
    bus->HandleLevelStart();
    player->currentWeaponType = WeaponType::Rpg;
    bus->HandleGunUpgrade("Ammo", 2);
    bus->HandleNewSkin("red", "Lose");
    ASSERT_EQ(sdk->reports.size(), 3u);
    EXPECT_EQ(sdk->reports[0].params, (AnalyticsParams{{"Level_Number_Start", "Level_3_Start"}}));
    // The weapon is the new one, while Level_2 is the upgrade level passed with the event, not the
    // current level 3.
    EXPECT_EQ(sdk->reports[1].params,
              (AnalyticsParams{{"Gun_Upgrade", "Gun_Rpg_Ammo"}, {"Level_N", "Level_2"}}));
    EXPECT_EQ(sdk->reports[2].params, (AnalyticsParams{{"New_Skin", "Rpg_red"}, {"Result", "Lose"}}));
}

TEST_F(AnalyticsControllerTest, AnEventWithoutAMapIsSentByNameAloneAndASecondSetupSubscribesNothingMore) {
    Build(true);
    // A null map selects the overload that takes only a name, instead of sending an empty map.
    controller->SendAnalytics("custom", nullptr);
    ASSERT_EQ(sdk->reports.size(), 1u);
    EXPECT_EQ(sdk->reports[0].name, "custom");
    EXPECT_FALSE(sdk->reports[0].withMap);

    // A second Setup() must not add listeners. If it did, the session start below would be
    // reported twice.
    controller->Setup();
    sdk->reports.clear();
    bus->HandleSessionStart();
    EXPECT_EQ(sdk->reports.size(), 1u);
}

}  // namespace
