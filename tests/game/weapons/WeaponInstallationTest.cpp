/*
 * Checks which weapon a level installs, with which stats, skin and clip, and what happens when an
 * upgrade, a purchase, a temporary weapon, newly loaded records or a reset comes during play.
 * State put into the fixture's records before SetUpLevel counts as stored. Later changes act
 * through the bus, the manager, the session or an observable value. Results are read back mostly
 * from the manager and the player record. The parameterised suite at the end swaps weapons with
 * the trigger held and released.
 */
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "InstallationFixture.h"

namespace weapons_test {
namespace {

using cubeshot::WeaponConfig;
using cubeshot::WeaponType;

using WeaponInstallationTest = InstallationFixture;

TEST_F(WeaponInstallationTest, TheOwnedWeaponIsInstalledAtTheStoredLevelsCappedAtEachTable) {
    upgradeDb->upgradeLvlData.emplace(kPistolDamage, 2);
    upgradeDb->upgradeLvlData.emplace(kPistolAmmo, 9);  // beyond the table's last level (4)
    SetUpLevel();
    const cubeshot::Weapon* weapon = manager->CurrentWeapon();
    ASSERT_NE(weapon, nullptr);
    // The values are type, lowest damage, highest damage, radius and ammunition. Damage level 2
    // gives 3 to 4, the absent radius entry counts as level 0 and gives 1, and ammunition level 9
    // is read as level 4, which gives 25.
    EXPECT_EQ(weapon->Config(), (WeaponConfig{WeaponType::Pistol, 3, 4, 1, 25}));
    EXPECT_EQ(Level(kPistolRadius), 0) << "missing entries start at level 0";
    EXPECT_EQ(Level(kPistolAmmo), 9) << "stored levels are never changed";
    EXPECT_EQ(playerDb->currentAmmo.Value(), 25);
    EXPECT_EQ(playerDb->defaultAmmo.Value(), 25);
    // This radius comes from the installed weapon object and is separate from the bullet radius of
    // 1 in its configuration.
    EXPECT_EQ(group->members.front().radius, 4.0f) << "the weapon's focus radius";
    EXPECT_EQ(&weapon->GetTransform().parent()->GetSceneObject(), &manager->WeaponPoint()->GetSceneObject());
    ASSERT_NE(session->CurrentUpgradeController(), nullptr);
}

TEST_F(WeaponInstallationTest, ABoughtLevelReinstallsAtOnceAndTheOldWeaponHearsNothingMore) {
    SetUpLevel();
    // A Ref can still be asked whether its object lives after the frame has destroyed it; a raw
    // pointer could not.
    const engine::Ref<cubeshot::Weapon> old(manager->CurrentWeapon());
    // Writing the map tells nobody, so the bus event below has to follow. Ammunition level 1
    // raises the full clip from 10 to 12.
    upgradeDb->upgradeLvlData[kPistolAmmo] = 1;
    bus->HandleWeaponUpgrade();
    ASSERT_TRUE(old.IsAlive()) << "its object goes at the end of the frame";
    EXPECT_NE(manager->CurrentWeapon(), old.Get());
    EXPECT_EQ(playerDb->currentAmmo.Value(), 12) << "the display shows the new full count";
    // Old and new weapon both exist at this point. If the old one still listened, a second bullet
    // would fly and the count could drop by two.
    bus->HandlePlayerShoot();  // the same frame: only the new weapon fires
    EXPECT_EQ(playerDb->currentAmmo.Value(), 11);
    EXPECT_EQ(FlyingBullets(), 1);
    StepFrames();
    EXPECT_FALSE(old.IsAlive());
}

TEST_F(WeaponInstallationTest, BuyingTheNextWeaponDropsTheSkinAndUsesTheDefaultTemplate) {
    // A focus radius of 9 instead of the plain pistol's 4 lets the test tell the skin's template
    // from the default one, besides the name.
    auto& gold = WeaponTemplate<cubeshot::Weapon>("PistolGold", 9);
    auto skin = std::make_shared<cubeshot::SkinConfig>();
    skin->weaponType = WeaponType::Pistol;
    skin->id = "gold";
    skin->template_ = engine::Ref<engine::SceneObject>(&gold.GetSceneObject());
    skins->skinConfigsData.emplace(WeaponType::Pistol, std::vector{skin});
    playerDb->currentWeaponSkinId = "gold";
    playerDb->usedWeaponSkinsIds = {"gold"};
    SetUpLevel();
    EXPECT_EQ(manager->CurrentWeapon()->GetSceneObject().name(), "PistolGold(Clone)")
        << "a stored skin is used";
    EXPECT_EQ(group->members.front().radius, 9.0f);

    // Assigning the observable value is enough to install the weapon; unlike a bought level it
    // needs no bus event.
    upgradeDb->currentWeapon.Value(WeaponType::Shotgun);
    const cubeshot::Weapon* weapon = manager->CurrentWeapon();
    EXPECT_EQ(weapon->GetSceneObject().name(), "Shotgun(Clone)");
    // No shotgun level is stored, so each number is the level 0 entry of its table.
    EXPECT_EQ(weapon->Config(), (WeaponConfig{WeaponType::Shotgun, 10, 12, 4, 8}));
    EXPECT_EQ(playerDb->currentWeaponType, WeaponType::Shotgun);
    EXPECT_TRUE(playerDb->currentWeaponSkinId.empty());
    EXPECT_TRUE(playerDb->usedWeaponSkinsIds.empty());
}

TEST_F(WeaponInstallationTest, ATemporaryWeaponCarries100RoundsAndGivesBackTheExactCount) {
    upgradeDb->upgradeLvlData.emplace(kPistolDamage, 4);  // beyond the shotgun's damage table (2)
    upgradeDb->upgradeLvlData.emplace(kPistolRadius, 1);
    SetUpLevel();
    bus->HandlePlayerShoot();
    bus->HandlePlayerShoot();  // 10 - 2 = 8 rounds left
    ASSERT_EQ(playerDb->currentAmmo.Value(), 8);

    // The temporary shotgun takes over the pistol's levels. Damage level 4 is cut to the shotgun's
    // last level, 2, and gives 30 to 36; radius level 1 gives 5 instead of 4. The 100 rounds are
    // the fixed load of a temporary weapon.
    const auto temp = session->GetWeaponConfigByType(WeaponType::Shotgun);
    ASSERT_TRUE(temp.has_value());
    EXPECT_EQ(*temp, (WeaponConfig{WeaponType::Shotgun, 30, 36, 5, 100}))
        << "capped at the target's last levels";
    manager->SetTempWeapon(WeaponType::Shotgun, *temp, {});
    EXPECT_EQ(manager->CurrentWeapon()->GetSceneObject().name(), "Shotgun(Clone)");
    EXPECT_EQ(playerDb->currentAmmo.Value(), 100);
    // The record goes on naming the owned weapon, so a borrowed one is not stored as the player's
    // own.
    EXPECT_EQ(playerDb->currentWeaponType, WeaponType::Pistol);
    bus->HandlePlayerShoot();
    EXPECT_EQ(playerDb->currentAmmo.Value(), 99);

    manager->ResetTempWeapon({});
    EXPECT_EQ(manager->CurrentWeapon()->GetSceneObject().name(), "Pistol(Clone)");
    EXPECT_EQ(manager->CurrentWeapon()->Config(), (WeaponConfig{WeaponType::Pistol, 5, 8, 2, 10}));
    // The 8 rounds left before the swap come back, neither the shotgun's 99 nor a refill to 10.
    // The default count below still shows the full clip.
    EXPECT_EQ(playerDb->currentAmmo.Value(), 8) << "not a full clip";
    EXPECT_EQ(playerDb->defaultAmmo.Value(), 10);
}

TEST_F(WeaponInstallationTest, RecordsLoadedAnewAreTheOnesPlayedWithAndTheOldOnesDoNotDangle) {
    SetUpLevel();
    bus->HandlePlayerShoot();
    ASSERT_EQ(playerDb->currentAmmo.Value(), 9);
    // A second load registers new records and frees the old ones.
    auto player = std::make_shared<cubeshot::PlayerDb>();
    // Five differs from the old record's 9 and from a full clip of 10, so the 4 expected after one
    // shot can only come from this record.
    player->currentAmmo.Value(5);
    auto upgrades = std::make_shared<cubeshot::UpgradeDb>();
    upgrades->upgradeLvlData.emplace(kPistolDamage, 1);  // the shotgun's level 1 for a temporary one
    cubeshot::MC::Instance().Add<cubeshot::PlayerDb>(player, cubeshot::SetMode::Force);
    cubeshot::MC::Instance().Add<cubeshot::UpgradeDb>(upgrades, cubeshot::SetMode::Force);
    // The fixture's own pointers must go too, or they would keep the old records alive and hide a
    // stale reference.
    playerDb.reset();
    upgradeDb.reset();

    bus->HandlePlayerShoot();
    EXPECT_EQ(player->currentAmmo.Value(), 4) << "the weapon spends the new record's clip";
    const auto temp = session->GetWeaponConfigByType(WeaponType::Shotgun);
    ASSERT_TRUE(temp.has_value());
    // Level 1 gives 20, between 10 at level 0 and 30 at level 2, so the old record without levels
    // could not produce it.
    EXPECT_EQ(temp->damageMin, 20) << "the new record's levels";
    manager->SetTempWeapon(WeaponType::Shotgun, *temp, {});
    manager->ResetTempWeapon({});
    EXPECT_EQ(player->currentAmmo.Value(), 4) << "the clip given back is the new record's";

    session->Setup();  // listens to the new record's weapon, not to the freed one
    upgrades->currentWeapon.Value(WeaponType::Shotgun);
    EXPECT_EQ(manager->CurrentWeapon()->GetSceneObject().name(), "Shotgun(Clone)");
    EXPECT_EQ(player->currentWeaponType, WeaponType::Shotgun);
}

TEST_F(WeaponInstallationTest, MissingTablesAbandonTheInstallationWithTheirMessage) {
    SetUpLevel();
    const cubeshot::Weapon* before = manager->CurrentWeapon();
    // Only the radius table is taken away; the shotgun's entry and its other tables remain. The
    // installation must notice this before it removes the pistol, which is why the same object is
    // expected below.
    upgradeConfig->upgrades.find(WeaponType::Shotgun)->second->radius.reset();
    upgradeDb->currentWeapon.Value(WeaponType::Shotgun);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing bullet radius upgrade config on Shotgun"));
    EXPECT_EQ(manager->CurrentWeapon(), before) << "the installed weapon stays";
}

TEST_F(WeaponInstallationTest, AResetReleasesTheTriggerRefillsAndTurnsBack) {
    SetUpLevel();
    cubeshot::Weapon* weapon = manager->CurrentWeapon();
    // Taken before the press, because a press during play already turns the weapon towards its
    // target.
    const auto rotation = weapon->GetTransform().rotation();
    bus->OnShootStarted(kWeaponPoint + engine::Vector3{5.0f, 5.0f, 10.0f});
    bus->HandlePlayerShoot();
    ASSERT_TRUE(weapon->IsShooting());
    session->Reset();
    EXPECT_FALSE(weapon->IsShooting());
    EXPECT_EQ(playerDb->currentAmmo.Value(), 10);
    EXPECT_EQ(weapon->GetTransform().rotation(), rotation);
}

// Each way a weapon is replaced in the middle of a level, with the finger down or up: the press
// that started the shooting came before the replacement.
enum class Replacement { TemporaryWeapon, TemporaryWeaponEnds, UpgradeBought };

// Runs one test body over the three replacements, each with the finger down and up, so six cases
// in all.
class WeaponReplacedMidLevelTest : public InstallationFixture,
                                   public testing::WithParamInterface<std::tuple<Replacement, bool>> {
protected:
    // Puts another weapon object in place. TemporaryWeaponEnds swaps twice, to the shotgun and
    // back, and so ends with a new pistol. A failing ASSERT leaves only this helper, not the
    // calling test; the caller's own check that the weapon changed then fails as well.
    void Replace(Replacement replacement) {
        if (replacement == Replacement::UpgradeBought) {
            upgradeDb->upgradeLvlData[kPistolAmmo] = 1;
            bus->HandleWeaponUpgrade();
            return;
        }
        const auto temp = session->GetWeaponConfigByType(WeaponType::Shotgun);
        ASSERT_TRUE(temp.has_value());
        manager->SetTempWeapon(WeaponType::Shotgun, *temp, {});
        if (replacement == Replacement::TemporaryWeaponEnds) manager->ResetTempWeapon({});
    }
};

TEST_P(WeaponReplacedMidLevelTest, TheNewWeaponShootsWhileTheFingerStaysDownWhereTheOldOneAimed) {
    const auto [replacement, held] = GetParam();
    SetUpLevel();
    bus->OnShootStarted(kWeaponPoint + engine::Vector3{5.0f, 5.0f, 10.0f});
    // Read after the press, so this is the turned rotation the new weapon has to take over.
    const auto aim = manager->CurrentWeapon()->GetTransform().rotation();
    if (!held) bus->OnShootStopped(kWeaponPoint + engine::Vector3{5.0f, 5.0f, 10.0f});
    // Kept for comparison only. No frame is stepped before the check, so the replaced object still
    // holds its address and the new weapon cannot have the same one.
    const cubeshot::Weapon* before = manager->CurrentWeapon();
    Replace(replacement);
    const cubeshot::Weapon* weapon = manager->CurrentWeapon();
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(weapon, before);
    EXPECT_EQ(weapon->IsShooting(), held);
    if (!held) return;
    EXPECT_EQ(weapon->GetTransform().rotation(), aim);
    bus->OnShootStopped(kWeaponPoint);  // the finger lifts: the new weapon hears it
    EXPECT_FALSE(weapon->IsShooting());
}

// The enum value is the index into kNames, so both must keep the same order. UpgradeBought with
// true becomes "UpgradeBoughtFingerDown"; GoogleTest needs the names to be unique.
std::string ReplacementName(const testing::TestParamInfo<std::tuple<Replacement, bool>>& param) {
    constexpr const char* kNames[] = {"TemporaryWeapon", "TemporaryWeaponEnds", "UpgradeBought"};
    return std::string(kNames[static_cast<int>(std::get<0>(param.param))]) +
           (std::get<1>(param.param) ? "FingerDown" : "FingerUp");
}

INSTANTIATE_TEST_SUITE_P(Replacements, WeaponReplacedMidLevelTest,
                         testing::Combine(testing::Values(Replacement::TemporaryWeapon,
                                                          Replacement::TemporaryWeaponEnds,
                                                          Replacement::UpgradeBought),
                                          testing::Bool()),
                         ReplacementName);

}  // namespace
}  // namespace weapons_test
