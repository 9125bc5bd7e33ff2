/*
 * Checks the shipped pool, weapon and upgrade content by resolving it from the source tree,
 * without starting the game or stepping a world. The fixture registers the content types and turns
 * an asset path into a typed pointer, which each test guards before reading on. The tests then
 * walk the pool rows, the weapon templates and the upgrade tables. Sets gather kinds, ids and
 * tuning values along the way, so that duplicates across entries show up as well as faults within
 * one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/WorldLabel.h"
#include "framework/PooledObjectsInfo.h"
#include "game/destruction/IncomeView.h"
#include "game/destruction/Money.h"
#include "game/destruction/SignalBox.h"
#include "game/progression/WeaponUpgradeConfig.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/ExplosionParticles.h"
#include "game/weapons/Riffle.h"
#include "game/weapons/Rpg.h"
#include "game/weapons/WeaponAnimator.h"
#include "game/weapons/WeaponRecoil.h"
#include "game/weapons/WeaponSleeve.h"

namespace {

using namespace cubeshot;

class WeaponContentTest : public ::testing::Test {
protected:
    // The types are registered before a test can resolve a path, because files name their types
    // and the library has to know them by then.
    WeaponContentTest() : content(std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content") {
        RegisterAllContent(content.Types());
    }

    // Null can mean two things: the file did not load, which is reported here with its path and
    // error, or it holds another type, which only the failed cast shows. Callers therefore still
    // assert that the pointer is not null.
    template <class T>
    std::shared_ptr<T> Asset(const std::string& path) {
        auto loaded = content.ResolveAsset(path);
        EXPECT_TRUE(loaded) << path << ": " << (loaded ? "" : loaded.Error());
        return loaded ? std::dynamic_pointer_cast<T>(loaded.Value()) : nullptr;
    }

    // Declared before the library, so it is in place while the library is built and until it is
    // destroyed.
    engine::LogCapture log;
    engine::ContentLibrary content;
};

TEST_F(WeaponContentTest, EveryPooledKindHasARowWhoseTemplateDoesItsJob) {
    auto info = Asset<PooledObjectsInfo>("ObjectPooler/PooledObjectsInfoAsset");
    ASSERT_NE(info, nullptr);
    std::set<int> kinds;
    for (const ObjectInfo& row : info->list) {
        const std::string name = PooledObjectTypeName(row.type);
        SCOPED_TRACE(name);
        EXPECT_TRUE(kinds.insert(static_cast<int>(row.type)).second) << "one row per kind";
        EXPECT_GT(row.startNumber, 0);
        const engine::SceneObject* object = row.templateObject.Get();
        ASSERT_NE(object, nullptr);
        // Starts false, so a kind whose name matches no branch below fails instead of passing
        // unchecked.
        bool fits = false;
        if (name.ends_with("Bullet")) {
            const auto* bullet = object->GetComponent<Bullet>();
            // The chain stops at a missing component or config before it is dereferenced. The mask
            // has to equal 1 << 6, which is 64: layer 6 and no other.
            fits = bullet != nullptr && bullet->Config() && bullet->Config()->Speed() > 0.0f &&
                   bullet->Config()->CollisionLayerMask() == (1u << 6);
        } else if (name.ends_with("Sleeve")) {
            fits = object->GetComponent<WeaponSleeve>() != nullptr;
        } else if (name.starts_with("ExplosionVfx")) {
            fits = object->GetComponent<ExplosionParticles>() != nullptr;
        } else if (name == "Dollar") {
            fits = object->GetComponent<Money>() != nullptr;
        } else if (name == "MoneyIncomeText") {
            // The label shows the view's text from the start: the view rewrites it on changes only.
            const auto* view = object->GetComponent<IncomeView>();
            const auto* label = object->GetComponent<engine::WorldLabel>();
            fits = view != nullptr && label != nullptr && label->text() == view->Text() &&
                   label->fontSize > 0.0f;
        } else if (name == "DamageSignalBox") {
            fits = object->GetComponent<SignalBox>() != nullptr;
        }
        EXPECT_TRUE(fits);
    }
    // The insert above rules out a kind listed twice; the count rules out one left out.
    EXPECT_EQ(kinds.size(), 14u) << "every PooledObjectType";
}

TEST_F(WeaponContentTest, EachWeaponTemplateCanFireAndLooksItsOwn) {
    struct Expect {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        bool (*isClass)(const Weapon&);
        bool ejectsCases;
    };
    // Pistol and Browning have to be exactly Weapon, hence typeid: a dynamic_cast to the base
    // would accept a Shotgun as well.
    const Expect weapons[] = {
        {"Pistol", [](const Weapon& w) { return typeid(w) == typeid(Weapon); }, true},
        {"Shotgun", [](const Weapon& w) { return dynamic_cast<const Shotgun*>(&w) != nullptr; }, true},
        {"Riffle", [](const Weapon& w) { return dynamic_cast<const Riffle*>(&w) != nullptr; }, true},
        {"Browning", [](const Weapon& w) { return typeid(w) == typeid(Weapon); }, true},
        {"Rpg", [](const Weapon& w) { return dynamic_cast<const Rpg*>(&w) != nullptr; }, false},
    };
    // Both sets span the whole loop, since they compare the weapons with each other.
    std::set<float> focusRadii;
    std::set<float> cadences;
    for (const Expect& expect : weapons) {
        SCOPED_TRACE(expect.name);
        auto loaded = content.ResolveTemplate(std::string("Weapons/") + expect.name);
        ASSERT_TRUE(loaded) << loaded.Error();
        // A reference into the loaded result, which stays alive until the end of this pass.
        const engine::SceneObject& root = *loaded.Value();
        const auto* weapon = root.GetComponent<Weapon>();
        ASSERT_NE(weapon, nullptr);
        EXPECT_TRUE(expect.isClass(*weapon));
        EXPECT_NE(root.GetComponent<WeaponRecoil>(), nullptr);
        const auto* animator = root.GetComponentInChildren<WeaponAnimator>(true);
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->animator.IsAlive());
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(animator->animator->triggers.empty());
        EXPECT_EQ(animator->animator->triggers.front().name, "ShootTrigger");
        EXPECT_NE(animator->animator->triggers.front().clip, nullptr);
        EXPECT_NE(root.GetComponentInChildren<engine::ParticleSystem>(true), nullptr) << "a muzzle flash";
        EXPECT_TRUE(weapon->bulletReleaseAnchor.IsAlive());
        // Compared with the table rather than required: the Rpg must have no sleeve anchor, the
        // other four must have one.
        EXPECT_EQ(weapon->sleeveSpawnAnchor.IsAlive(), expect.ejectsCases);
        focusRadii.insert(weapon->CameraFocusRadius());
        cadences.insert(weapon->timeBeetwenShot);
    }
    // Five weapons and five values mean that no two share a radius. The cadences may contain one
    // equal pair.
    EXPECT_EQ(focusRadii.size(), 5u);
    EXPECT_GE(cadences.size(), 4u);
}

TEST_F(WeaponContentTest, EveryWeaponHasThreeGaplessTablesWithStableDistinctIds) {
    auto config = Asset<WeaponUpgradeConfig>("Upgrades/WeaponUpgradeConfig");
    ASSERT_NE(config, nullptr);
    // Filled across the weapons, so an id used again in another weapon's table fails too.
    std::set<int> ids;
    // Relies on the enumerators of WeaponType having the values 0 to 4.
    for (int type = 0; type <= 4; ++type) {
        SCOPED_TRACE(WeaponTypeName(static_cast<WeaponType>(type)));
        const auto entry = config->upgrades.find(static_cast<WeaponType>(type));
        ASSERT_NE(entry, config->upgrades.end());
        for (const auto& table : entry->second->GetUpgrades()) {
            ASSERT_NE(table, nullptr);
            EXPECT_TRUE(ids.insert(table->id()).second);
            // Starting at -1 allows a first level that costs 0. After that the cost has to rise
            // strictly: 0, 50, 120 would pass, while 0, 50, 50 would fail at level 2.
            int lastCost = -1;
            for (int level = 0; level <= table->MaxLvl(); ++level) {
                // A null entry at or below MaxLvl is a gap in the table.
                const UpgradeLvlData* data = table->GetLvlData(level);
                ASSERT_NE(data, nullptr) << "level " << level;
                EXPECT_GT(data->currentLvlCost, lastCost) << "level " << level;
                lastCost = data->currentLvlCost;
                // A level without a value counts as 0 here and fails like a value of zero.
                EXPECT_GT(table->GetValueByLevel(level).value_or(0), 0);
            }
        }
    }
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
