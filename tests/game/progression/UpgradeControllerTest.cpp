/*
 * Exercises the controller that reads level data from the stored records and carries out shop
 * steps. HandleUpgrade pays a purchase from the player's money at once, while the rewarded and max
 * types show an ad and wait for its answer; after that the step, the bus event and the caller's
 * callback all happen or none does. A counting entry takes the place of a real one, so the tests
 * see the controller's effect alone. Some tests replace a record midway, since the controller must
 * use the one registered at the time of the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/UpgradeController.h"
#include "persistence/PlayerDb.h"
#include "persistence/UpgradeDb.h"

namespace {

using namespace cubeshot;

/// A shop entry that counts its steps.
class CountingEntry final : public UpgradeEntityConfig {
public:
    explicit CountingEntry(int price) : cost(price) { upgradeName = "Damage"; }
    std::shared_ptr<engine::Texture2D> Icon() const override { return nullptr; }
    std::int32_t GetCost() const override { return cost; }
    // One above the step counter, so the first step, from 0 to 1, is announced on the bus as level
    // 2.
    std::int32_t GetCurrentLevel() const override { return level + 1; }
    void Upgrade() override { ++level; }
    // Fixed to true, so that only price, balance and ad outcome decide whether a step happens.
    bool CanBeUpgraded() const override { return true; }

    int cost = 0;
    int level = 0;
};

class UpgradeControllerTest : public testing_support::GameFixture {
protected:
    UpgradeControllerTest() {
        bus->GunUpgrade.Subscribe([this](std::string name, int level) {
            events.push_back({"GunUpgrade", name, level});
        });
        bus->GunUpgrade_Rewarded.Subscribe([this](std::string name, int level) {
            events.push_back({"GunUpgrade_Rewarded", name, level});
        });

        damage = std::make_shared<BulletDamageUpgradeData>();
        damage->SetId(301);
        // Entry i holds the minimum damage i, so a test can tell from that value which entry was
        // read.
        for (int i = 0; i < 5; ++i) {
            BulletDamageUpgradeLvlData level;
            level.currentLvlCost = 100 * i;
            level.minDamage = i;
            level.maxDamage = 2 * i;
            damage->lvlDatas.emplace(i, level);
        }
    }

    // Each call makes a new controller that takes the registry's place, and the returned pointer
    // is what keeps it alive. Hold on to it in a test that waits for an ad; a temporary is enough
    // where the call finishes at once.
    std::shared_ptr<UpgradeController> Controller() {
        auto controller = UpgradeController::Create();
        controller->Init({damage, nullptr, nullptr});
        return controller;
    }

    struct Raised {
        std::string event;
        std::string name;
        int level;
        bool operator==(const Raised&) const = default;
    };

    std::shared_ptr<PlayerDb> player = Record<PlayerDb>();
    std::shared_ptr<UpgradeDb> upgrades = Record<UpgradeDb>();
    std::vector<Raised> events;
    std::shared_ptr<BulletDamageUpgradeData> damage;
};

TEST_F(UpgradeControllerTest, AStoredLevelBeyondTheTableReadsItsLastEntry) {
    EXPECT_EQ(damage->MaxLvl(), 4);
    // Five entries give a highest index of 4, so a stored 7 is read as 4 and not looked up past
    // the end.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{0, 0}, {3, 3}, {4, 4}, {7, 4}}) {
        upgrades->upgradeLvlData[301] = stored;
        const UpgradeLvlData* data = nullptr;
        // The temporary controller is gone before the data is read. That works because the entry
        // lives in the table, which the fixture holds.
        ASSERT_TRUE(Controller()->TryGetLvlData<BulletDamageUpgradeData>(data)) << stored;
        EXPECT_EQ(static_cast<const BulletDamageUpgradeLvlData*>(data)->minDamage, expected) << stored;
    }
}

TEST_F(UpgradeControllerTest, ATableMissingFromTheLevelMapOrTheBundleGivesNoData) {
    // Starts as a valid pointer on purpose: the null check below then proves that the failed read
    // cleared it.
    const UpgradeLvlData* data = damage->GetLvlData(0);
    EXPECT_FALSE(Controller()->TryGetLvlData<BulletDamageUpgradeData>(data));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Missing upgrade lvl data"), 1u);
    upgrades->upgradeLvlData[301] = 0;
    // The controller was given no radius table, which is a normal setup and not an error, so the
    // message count stays at the one from the missing stored level.
    EXPECT_FALSE(Controller()->TryGetLvlData<BulletRadiusUpgradeData>(data)) << "no radius table";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Missing upgrade lvl data"), 1u) << "no message for that";
}

TEST_F(UpgradeControllerTest, APurchaseAfterTheRecordsWereLoadedAnewPaysFromTheNewOnes) {
    auto controller = Controller();
    // The reset comes before the new Record, so the controller created above is left with nothing
    // but the registry to find the money in.
    player.reset();  // a second load frees the old record and registers a new one
    const auto reloaded = Record<PlayerDb>();
    reloaded->moneyAmount.Value(300);
    auto entry = std::make_shared<CountingEntry>(120);
    controller->HandleUpgrade(entry, UpgradeButtonType::Purchase);
    EXPECT_EQ(reloaded->moneyAmount.Value(), 180);
    EXPECT_EQ(entry->level, 1);
}

TEST_F(UpgradeControllerTest, ALevelReadAfterTheRecordsWereLoadedAnewComesFromTheNewOnes) {
    upgrades->upgradeLvlData[301] = 1;
    auto controller = Controller();
    upgrades.reset();  // a second load frees the old record and registers a new one
    const auto reloaded = Record<UpgradeDb>();
    reloaded->upgradeLvlData[301] = 3;
    const UpgradeLvlData* data = nullptr;
    ASSERT_TRUE(controller->TryGetLvlData<BulletDamageUpgradeData>(data));
    // The old record held 1 and the new one 3, so a minimum damage of 1 would mean the level had
    // been kept from Init.
    EXPECT_EQ(static_cast<const BulletDamageUpgradeLvlData*>(data)->minDamage, 3);
}

TEST_F(UpgradeControllerTest, APurchasePaysTheCoveredPriceAndIsRefusedOtherwise) {
    struct Case {
        int balance;
        int price;
        int balanceAfter;
        int levelAfter;
    };
    // The balance lies above, exactly at and below the price. At 120 for 120 the purchase goes
    // through and leaves 0; at 100 nothing is taken and the callback stays silent.
    for (const Case& c : {Case{500, 120, 380, 1}, Case{120, 120, 0, 1}, Case{100, 120, 100, 0}}) {
        SCOPED_TRACE(c.balance);
        events.clear();
        player->moneyAmount.Value(c.balance);
        auto entry = std::make_shared<CountingEntry>(c.price);
        int called = 0;
        Controller()->HandleUpgrade(entry, UpgradeButtonType::Purchase, [&] { ++called; });
        EXPECT_EQ(player->moneyAmount.Value(), c.balanceAfter);
        EXPECT_EQ(entry->level, c.levelAfter);
        EXPECT_EQ(called, c.levelAfter);
        if (c.levelAfter == 1) {
            EXPECT_EQ(events, (std::vector<Raised>{{"GunUpgrade", "Damage", 2}}));
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST_F(UpgradeControllerTest, ARewardedUpgradeIsPaidOnlyForAnAdWatchedToTheEnd) {
    // The network is set up before any controller is made, because a controller looks for the ads
    // in Init.
    auto& network = Ads();
    player->moneyAmount.Value(50);
    for (const auto type : {UpgradeButtonType::Rewarded, UpgradeButtonType::Max}) {
        for (const bool watched : {true, false}) {
            events.clear();
            auto entry = std::make_shared<CountingEntry>(120);
            int called = 0;
            // Kept in a variable until Finish is called, since an answer reaches nothing once its
            // controller is freed.
            auto controller = Controller();
            controller->HandleUpgrade(entry, type, [&] { ++called; });
            ASSERT_TRUE(network.showing);
            EXPECT_EQ(network.placement, "upgrade");
            network.Finish(watched);
            // The balance of 50 is below the price of 120 and must stay as it is: the ad pays for
            // the step, for both button types.
            EXPECT_EQ(player->moneyAmount.Value(), 50);
            EXPECT_EQ(entry->level, watched ? 1 : 0);
            EXPECT_EQ(called, watched ? 1 : 0);
            const std::vector<Raised> expected =
                watched ? std::vector<Raised>{{"GunUpgrade_Rewarded", "Damage", 2}} : std::vector<Raised>{};
            EXPECT_EQ(events, expected);
        }
    }
}

TEST_F(UpgradeControllerTest, AnAnswerAfterTheControllerWasReplacedReachesNothing) {
    auto& network = Ads();
    auto entry = std::make_shared<CountingEntry>(120);
    int called = 0;
    auto controller = Controller();
    controller->HandleUpgrade(entry, UpgradeButtonType::Rewarded, [&] { ++called; });
    auto replacement = Controller();  // the registry now holds the new one
    controller.reset();               // the old one is freed
    UpgradeController* found = nullptr;
    ASSERT_TRUE(MC::Instance().GetSingleComponent(bus, found, false));
    EXPECT_EQ(found, replacement.get());
    // The ad was watched to the end, so only the controller's death can stop the reward. The
    // waiting answer must neither use the freed controller nor pass to its replacement.
    network.Finish(true);
    EXPECT_EQ(entry->level, 0);
    EXPECT_EQ(called, 0);
}

TEST_F(UpgradeControllerTest, WithNoAdReadyTheRewardedPathChangesNothing) {
    Ads().ready = false;
    auto entry = std::make_shared<CountingEntry>(120);
    Controller()->HandleUpgrade(entry, UpgradeButtonType::Rewarded);
    EXPECT_EQ(entry->level, 0);
    EXPECT_TRUE(events.empty());
}

}  // namespace
