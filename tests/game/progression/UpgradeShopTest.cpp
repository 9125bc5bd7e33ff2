/*
 * Runs the main menu's shop over real records and a real controller. The view controller makes a
 * button per entry; each button chooses its view from the money, the tutorial flag, the track's
 * level and whether its last step was free, and a press travels through the controller back into
 * the records. Tests change a record and read the button again straight away, as an open shop
 * follows the money by itself. An entry needs its table and that table's stored level before the
 * shop opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/UpgradeButton.h"
#include "game/progression/UpgradeController.h"
#include "game/progression/UpgradeViewController.h"
#include "game/progression/UpgradesConfig.h"
#include "game/progression/WeaponPurchaseEntity.h"
#include "game/progression/WeaponUiConfigSetter.h"
#include "game/progression/WeaponUpgradeEntity.h"
#include "persistence/PlayerDb.h"
#include "persistence/TutorialDb.h"
#include "persistence/UpgradeDb.h"
#include "ui/CurrencyArea.h"

namespace {

using namespace cubeshot;

/// A damage table of `entries` levels, every step priced 100.
std::shared_ptr<BulletDamageUpgradeData> Table(int id, int entries) {
    auto table = std::make_shared<BulletDamageUpgradeData>();
    table->SetId(id);
    for (int i = 0; i < entries; ++i) {
        BulletDamageUpgradeLvlData level;
        // The price of a step is kept in the entry it leads to: a track at level 0 shows 100, from
        // entry 1, so entry 0 costs nothing.
        level.currentLvlCost = i == 0 ? 0 : 100;
        level.minDamage = level.maxDamage = i + 1;
        table->lvlDatas.emplace(i, level);
    }
    return table;
}

/// The shop of the main menu over real records, a real upgrade controller and a button template
/// with the three view objects, as the content's template has them.
class UpgradeShopTest : public testing_support::GameFixture {
protected:
    UpgradeShopTest() {
        // Done by default, because before the tutorial a button never offers an ad; the tests of
        // that case clear it.
        tutorial->isTutorialCompleted = true;
        damage->upgradeName = "DAMAGE";
        damage->SetUpgrade(pistolDamage);
        // The level needs a stored value, as the controller gives no data for a table missing from
        // this map.
        upgrades->upgradeLvlData[pistolDamage->id()] = 0;
        controller = UpgradeController::Create();
        controller->Init({pistolDamage, nullptr, nullptr});

        auto* root = world->CreateObject("UpgradeButton");
        auto* widget = root->AddComponent<engine::Button>();
        buttonTemplate = root->AddComponent<UpgradeButton>();
        buttonTemplate->button = widget;
        auto* price = world->CreateObject("Price", &root->GetTransform());
        buttonTemplate->priceCurrencyArea = price->AddComponent<CurrencyArea>();
        buttonTemplate->priceCurrencyArea->currencyText = price->AddComponent<engine::Label>();
        // Each type gets an object of its own, since Seen counts the active ones and matches them
        // to the button's type.
        for (const auto type :
             {UpgradeButtonType::Purchase, UpgradeButtonType::Rewarded, UpgradeButtonType::Max})
            buttonTemplate->viewObjectsByButtonType.emplace(
                type, engine::Ref<engine::SceneObject>(world->CreateObject("View", &root->GetTransform())));
    }

    /// Opens the shop with `entries` (the damage entry alone by default).
    UpgradeViewController& OpenShop(std::vector<std::shared_ptr<UpgradeEntityConfig>> entries = {}) {
        auto config = std::make_shared<UpgradesConfig>();
        config->configs =
            entries.empty() ? std::vector<std::shared_ptr<UpgradeEntityConfig>>{damage} : entries;
        auto* shop = world->CreateObject("Shop")->AddComponent<UpgradeViewController>();
        // Config and template have to be in place before Setup, which has made the buttons by the
        // time it returns.
        shop->upgradesConfig = config;
        shop->upgradeButtonTemplate = buttonTemplate;
        shop->Setup();
        return *shop;
    }

    // Hides the base fixture's method because the constructor initialised the controller before
    // any test asked for the ads. Init has to run again, or a rewarded press would find no
    // network.
    testing_support::ScriptedAdNetwork& Ads() {
        auto& network = GameFixture::Ads();
        controller->Init({pistolDamage, nullptr, nullptr});  // finds the ads now
        return network;
    }

    /// The button's state as the player sees it: its view and whether a press acts.
    struct View {
        UpgradeButtonType type;
        bool clickable;
        bool operator==(const View&) const = default;
    };
    // Checks that exactly one view object is active and that it fits the reported type, then
    // returns the state. A comparison with Seen therefore covers the visible objects as well as
    // the button's own word.
    static View Seen(const UpgradeButton& button) {
        int shown = 0;
        for (const auto& [type, object] : button.viewObjectsByButtonType) {
            if (object.Get()->ActiveSelf()) {
                ++shown;
                EXPECT_EQ(type, button.ButtonType()) << "the view object of the state is the one shown";
            }
        }
        EXPECT_EQ(shown, 1);
        return {button.ButtonType(), button.IsClickable()};
    }
    UpgradeButton& Button(UpgradeViewController& shop, std::size_t index = 0) {
        return *shop.Buttons().at(index).Get();
    }

    std::shared_ptr<PlayerDb> player = Record<PlayerDb>();
    std::shared_ptr<TutorialDb> tutorial = Record<TutorialDb>();
    std::shared_ptr<UpgradeDb> upgrades = Record<UpgradeDb>();
    std::shared_ptr<BulletDamageUpgradeData> pistolDamage = Table(401, 10);
    std::shared_ptr<WeaponUpgradeEntity> damage = std::make_shared<WeaponUpgradeEntity>();
    std::shared_ptr<UpgradeController> controller;
    UpgradeButton* buttonTemplate = nullptr;
};

// After the tutorial the price appears only when the money exceeds it: 100 for a price of 100
// still offers the ad, 101 shows the price. Before the tutorial the price always shows, and there
// 100 is enough to press it while 50 is not.
TEST_F(UpgradeShopTest, ATrackButtonShowsItsPriceOnlyAboveItAndNeverOffersAnAdBeforeTheTutorial) {
    struct Case {
        int money;
        bool tutorialCompleted;
        View expected;
    };
    // Price 100. The rewarded view keeps the widget's clickability (a fresh button's: true).
    for (const Case& c : {Case{99, true, {UpgradeButtonType::Rewarded, true}},
                          Case{100, true, {UpgradeButtonType::Rewarded, true}},
                          Case{101, true, {UpgradeButtonType::Purchase, true}},
                          Case{50, false, {UpgradeButtonType::Purchase, false}},
                          Case{100, false, {UpgradeButtonType::Purchase, true}}}) {
        SCOPED_TRACE(testing::Message() << c.money << " tutorial " << c.tutorialCompleted);
        player->moneyAmount.Value(c.money);
        tutorial->isTutorialCompleted = c.tutorialCompleted;
        UpgradeViewController& shop = OpenShop();
        EXPECT_EQ(Seen(Button(shop)), c.expected);
        if (c.expected.type == UpgradeButtonType::Purchase) {
            EXPECT_EQ(Button(shop).priceCurrencyArea->currencyText->text(), "100");
        }
        // Each case opens its own shop, so the old one is removed and given frames to go before
        // the next case changes the records.
        world->Destroy(&shop.GetSceneObject());
        StepFrames();
    }
}

TEST_F(UpgradeShopTest, AFreeStepMakesTheButtonShowItsPriceUntilAPaidStepOnIt) {
    auto& network = Ads();
    // Below the price of 100, so the button starts with the ad offer.
    player->moneyAmount.Value(50);
    UpgradeViewController& shop = OpenShop();
    UpgradeButton& button = Button(shop);
    ASSERT_EQ(Seen(button), (View{UpgradeButtonType::Rewarded, true}));

    ASSERT_TRUE(shop.Press(button));
    EXPECT_EQ(network.placement, "upgrade");
    network.Finish(true);
    EXPECT_EQ(upgrades->upgradeLvlData[401], 1);
    EXPECT_EQ(player->moneyAmount.Value(), 50);
    EXPECT_EQ(Seen(button), (View{UpgradeButtonType::Purchase, false})) << "the price, unaffordable";
    // Money changes while the shop is open and the button is looked at anew. 80 would normally
    // bring the ad offer, but the free step just taken holds it back.
    player->moneyAmount.Value(80);
    EXPECT_EQ(Seen(button), (View{UpgradeButtonType::Purchase, false})) << "no second ad in a row";

    // Above the price, so the press is a purchase: 150 - 100 leaves 50, and at 50 without the flag
    // the ad offer returns.
    player->moneyAmount.Value(150);
    ASSERT_TRUE(shop.Press(button));
    EXPECT_EQ(player->moneyAmount.Value(), 50);
    EXPECT_EQ(upgrades->upgradeLvlData[401], 2);
    EXPECT_FALSE(button.WasRewarded());
    EXPECT_EQ(Seen(button).type, UpgradeButtonType::Rewarded) << "the paid step cleared the flag";

    network.ready = false;  // a failed ad leaves the button as it was, the flag set
    // Press returns true although no level is gained, so its result says that the press was
    // accepted and not that a step was made.
    ASSERT_TRUE(shop.Press(button));
    EXPECT_EQ(upgrades->upgradeLvlData[401], 2);
    EXPECT_TRUE(button.WasRewarded());
}

TEST_F(UpgradeShopTest, AThreeEntryTableSellsOneStepAndThenShowsTheMaximum) {
    // With entries 0, 1 and 2 the only step on sale is from 0 to 1. At level 1 the button already
    // shows the maximum and Press refuses.
    auto small = Table(402, 3);
    damage->SetUpgrade(small);
    upgrades->upgradeLvlData[402] = 0;
    player->moneyAmount.Value(500);
    UpgradeViewController& shop = OpenShop();
    UpgradeButton& button = Button(shop);
    EXPECT_EQ(Seen(button), (View{UpgradeButtonType::Purchase, true}));
    ASSERT_TRUE(shop.Press(button));
    EXPECT_EQ(upgrades->upgradeLvlData[402], 1);
    EXPECT_EQ(player->moneyAmount.Value(), 400);
    EXPECT_EQ(Seen(button), (View{UpgradeButtonType::Max, false}))
        << "entry 2, the table's last, is never sold";
    EXPECT_FALSE(shop.Press(button));
}

TEST_F(UpgradeShopTest, BuyingAWeaponRepointsAMaximumTrackAtTheNewWeaponsFirstStep) {
    // Pistol's damage table is at its top; the Shotgun's was created at level 0 (as installing it does).
    auto pistol = std::make_shared<WeaponUpgradeDataConfig>();
    pistol->damage = Table(403, 3);
    auto shotgun = std::make_shared<WeaponUpgradeDataConfig>();
    shotgun->damage = Table(404, 10);
    // Level 1 is the top of a three-entry table, so the Pistol's track starts at its maximum.
    upgrades->upgradeLvlData[403] = 1;
    upgrades->upgradeLvlData[404] = 0;
    auto* setter = world->CreateObject("Setter")->AddComponent<WeaponUiConfigSetter>();
    setter->weaponUpgradeConfig = std::make_shared<WeaponUpgradeConfig>();
    setter->weaponUpgradeConfig->upgrades.emplace(WeaponType::Pistol, pistol);
    setter->weaponUpgradeConfig->upgrades.emplace(WeaponType::Shotgun, shotgun);
    setter->damageUpgrade = damage;
    // Runs before the shop opens, so the damage entry already points at the current weapon's table
    // when the buttons are made. The same setter moves it to the Shotgun's table after the
    // purchase.
    setter->Setup();
    auto weapon = std::make_shared<WeaponPurchaseEntity>();
    weapon->weaponCost.emplace(WeaponType::Shotgun, 300);
    weapon->weaponCost.emplace(WeaponType::Riffle, 900);
    std::vector<std::string> raised;
    bus->GunUpgrade.Subscribe(
        [&](std::string name, int level) { raised.push_back(name + std::to_string(level)); });
    weapon->upgradeName = "GUN";

    player->moneyAmount.Value(250);
    UpgradeViewController& shop = OpenShop({damage, weapon});
    EXPECT_EQ(Seen(Button(shop, 0)), (View{UpgradeButtonType::Max, false}));
    EXPECT_EQ(Seen(Button(shop, 1)), (View{UpgradeButtonType::Purchase, false})) << "never an ad offer";

    // Chosen to leave 401 - 300 = 101, just above the 100 of the Shotgun's first damage step. With
    // one less, that button would offer an ad and not its price.
    player->moneyAmount.Value(401);
    ASSERT_TRUE(shop.Press(Button(shop, 1)));
    EXPECT_EQ(upgrades->currentWeapon.Value(), WeaponType::Shotgun);
    EXPECT_EQ(player->moneyAmount.Value(), 101);
    EXPECT_EQ(raised, std::vector<std::string>{"GUN0"});
    // No one touched this button: the weapon purchase alone took it from the maximum to a price.
    EXPECT_EQ(Seen(Button(shop, 0)), (View{UpgradeButtonType::Purchase, true})) << "Shotgun damage, step 1";
    EXPECT_EQ(Button(shop, 0).priceCurrencyArea->currencyText->text(), "100");

    // maxWeapon (Riffle by default), and weapons past it that a save may hold from a configuration
    // that sold more: the end of the track, nothing sold, nothing stepped.
    for (const WeaponType held : {WeaponType::Riffle, WeaponType::Browning, WeaponType::Rpg}) {
        upgrades->currentWeapon.Value(held);
        EXPECT_FALSE(weapon->CanBeUpgraded()) << WeaponTypeName(held);
        EXPECT_EQ(weapon->GetCost(), 0) << WeaponTypeName(held);
        // Called without asking CanBeUpgraded first, to show that the entry itself refuses to step
        // past the end of the track.
        weapon->Upgrade();
        EXPECT_EQ(upgrades->currentWeapon.Value(), held);
    }
}

}  // namespace
