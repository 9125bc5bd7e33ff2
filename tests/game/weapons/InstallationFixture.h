/*
 * Builds the weapon side of a level in code, so that tests can run weapon set-up and upgrades
 * without asset files. `Tables` turns plain lists into upgrade tables, `Bundle` groups three of
 * them for one weapon, and the constructor hands the bundles to the session manager and the weapon
 * templates to the weapon manager. The constructor leaves both managers not yet set up, so a test
 * can change records or tables first and then call SetUpLevel. Recorded levels live in `upgradeDb`
 * under the table ids, where Level looks them up.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "WeaponFixture.h"
#include "engine/render/CameraTargetGroup.h"
#include "game/progression/SkinsController.h"
#include "game/progression/UpgradeData.h"
#include "game/progression/WeaponUpgradeConfig.h"
#include "game/weapons/CameraTargetController.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSessionManager.h"
#include "persistence/UpgradeDb.h"

namespace weapons_test {

/// Upgrade tables built in code: one figure (or damage pair) per level, with prices.
struct Tables {
    // The position in the list is the level, counted from 0. The cost is 100 times the level, so
    // level 0 is free: {{1, 2}, {2, 3}, {3, 4}} gives level 2 a damage of 3 to 4 at a cost of 200.
    // An empty list gives a table without levels.
    static std::shared_ptr<cubeshot::BulletDamageUpgradeData> Damage(
        int id, const std::vector<std::pair<int, int>>& ranges) {
        auto table = std::make_shared<cubeshot::BulletDamageUpgradeData>();
        table->SetId(id);
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            cubeshot::BulletDamageUpgradeLvlData level;
            level.currentLvlCost = 100 * static_cast<int>(i);
            level.minDamage = ranges[i].first;
            level.maxDamage = ranges[i].second;
            table->lvlDatas.emplace(static_cast<int>(i), level);
        }
        return table;
    }
    // Levels count from 0 here too: {1, 2, 3} ends at level 2 with radius 3. The cost is not set
    // and keeps the default of the level's type, as it does in Ammo.
    static std::shared_ptr<cubeshot::BulletRadiusUpgradeData> Radius(int id, const std::vector<int>& radii) {
        auto table = std::make_shared<cubeshot::BulletRadiusUpgradeData>();
        table->SetId(id);
        for (std::size_t i = 0; i < radii.size(); ++i) {
            cubeshot::BulletRadiusUpgradeLvlData level;
            level.radius = radii[i];
            table->upgradeData.emplace(static_cast<int>(i), level);
        }
        return table;
    }
    static std::shared_ptr<cubeshot::WeaponAmmoUpgradeData> Ammo(int id, const std::vector<int>& counts) {
        auto table = std::make_shared<cubeshot::WeaponAmmoUpgradeData>();
        table->SetId(id);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            cubeshot::WeaponAmmoUpgradeLvlData level;
            level.ammo = counts[i];
            table->upgradeLvlDatas.emplace(static_cast<int>(i), level);
        }
        return table;
    }
};

/// A level's weapon side: the player's upgrade record, the camera target, the skin catalogue,
/// the weapon manager with a spawn point and templates, and the session manager with a bundle
/// of tables for the pistol (ids 301-303) and the shotgun (ids 311-313).
class InstallationFixture : public WeaponFixture {
protected:
    // Each table needs an id of its own, because one map in the upgrade record holds the levels of
    // all of them.
    static constexpr int kPistolDamage = 301, kPistolRadius = 302, kPistolAmmo = 303;
    static constexpr int kShotgunDamage = 311, kShotgunRadius = 312, kShotgunAmmo = 313;

    InstallationFixture() {
        upgradeDb = std::make_shared<cubeshot::UpgradeDb>();
        // The fixture keeps a pointer to the same record it registers, so a test can prepare or
        // read levels directly. Registering it here puts it in place before either manager is set
        // up.
        cubeshot::MC::Instance().Add<cubeshot::UpgradeDb>(upgradeDb, cubeshot::SetMode::Force);

        engine::SceneObject* rig = world->CreateObject("CameraTarget");
        group = rig->AddComponent<engine::CameraTargetGroup>();
        group->members.push_back({engine::Ref<engine::Transform>(&rig->GetTransform()), 1.0f, 1.0f});
        rig->AddComponent<cubeshot::CameraTargetController>()->cameraTargetGroup =
            engine::Ref<engine::CameraTargetGroup>(group);

        skins = world->CreateObject("Skins")->AddComponent<cubeshot::SkinsController>();
        skins->Setup();

        upgradeConfig = std::make_shared<cubeshot::WeaponUpgradeConfig>();
        // The tables differ in length on purpose of coverage: the pistol has five damage, three
        // radius and five ammo levels, the shotgun three, two and two. A top level reached in one
        // table therefore says nothing about the others.
        upgradeConfig->upgrades.emplace(
            cubeshot::WeaponType::Pistol,
            Bundle(Tables::Damage(kPistolDamage, {{1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 8}}),
                   Tables::Radius(kPistolRadius, {1, 2, 3}),
                   Tables::Ammo(kPistolAmmo, {10, 12, 15, 20, 25})));
        upgradeConfig->upgrades.emplace(
            cubeshot::WeaponType::Shotgun,
            Bundle(Tables::Damage(kShotgunDamage, {{10, 12}, {20, 24}, {30, 36}}),
                   Tables::Radius(kShotgunRadius, {4, 5}), Tables::Ammo(kShotgunAmmo, {8, 9})));

        engine::SceneObject* level = world->CreateObject("Level");
        engine::SceneObject* spawn = world->CreateObject("WeaponPoint", &level->GetTransform());
        spawn->GetTransform().SetPosition(kWeaponPoint);
        manager = level->AddComponent<cubeshot::WeaponManager>();
        manager->weaponSpawnPoint = engine::Ref<engine::Transform>(&spawn->GetTransform());
        // The manager gets only a ref; the detached tree is owned by `templates` in the base
        // fixture. The focus radii of 4 and 7 differ, so the two weapons can be told apart by
        // them.
        manager->weaponTemplates.emplace(
            cubeshot::WeaponType::Pistol,
            engine::Ref<cubeshot::Weapon>(&WeaponTemplate<cubeshot::Weapon>("Pistol", 4)));
        manager->weaponTemplates.emplace(
            cubeshot::WeaponType::Shotgun,
            engine::Ref<cubeshot::Weapon>(&WeaponTemplate<cubeshot::Shotgun>("Shotgun", 7)));
        session = level->AddComponent<cubeshot::WeaponSessionManager>();
        // Shared with the fixture, so a change made through the fixture's `upgradeConfig` reaches
        // the same object.
        session->upgradeConfig = upgradeConfig;
        session->weaponManager = engine::Ref<cubeshot::WeaponManager>(manager);
    }

    // Runs before the members of this class and its bases are destroyed, so the world's objects go
    // while the tables, the record and the templates still exist.
    ~InstallationFixture() override { world.reset(); }

    static std::shared_ptr<cubeshot::WeaponUpgradeDataConfig> Bundle(
        std::shared_ptr<cubeshot::BulletDamageUpgradeData> damage,
        std::shared_ptr<cubeshot::BulletRadiusUpgradeData> radius,
        std::shared_ptr<cubeshot::WeaponAmmoUpgradeData> ammo) {
        auto bundle = std::make_shared<cubeshot::WeaponUpgradeDataConfig>();
        bundle->damage = std::move(damage);
        bundle->radius = std::move(radius);
        bundle->ammo = std::move(ammo);
        return bundle;
    }

    /// The level's set-up of the two managers.
    void SetUpLevel() {
        // The manager comes first, since the session manager refers to it and should find it
        // already connected to the bus.
        manager->Setup(*bus);
        session->Setup();
    }

    // Returns -1 for a table without a record, which keeps it distinct from a recorded level 0.
    int Level(int tableId) const {
        const auto entry = upgradeDb->upgradeLvlData.find(tableId);
        return entry == upgradeDb->upgradeLvlData.end() ? -1 : entry->second;
    }

    std::shared_ptr<cubeshot::UpgradeDb> upgradeDb;
    std::shared_ptr<cubeshot::WeaponUpgradeConfig> upgradeConfig;
    // These four point at components owned by the world and are invalid once the destructor has
    // reset it.
    engine::CameraTargetGroup* group = nullptr;
    cubeshot::SkinsController* skins = nullptr;
    cubeshot::WeaponManager* manager = nullptr;
    cubeshot::WeaponSessionManager* session = nullptr;
};

}  // namespace weapons_test
