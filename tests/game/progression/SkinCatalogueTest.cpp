/*
 * Checks how the skins controller turns the player's weapon type and stored skin id into a skin
 * template. Most tests fill the catalogue by hand with skins made by the fixture; the last one
 * loads it from content files and then swaps the player record. The controller finds that record
 * through the process-wide MC registry, so the fixture clears the registry before and after each
 * test.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "TempFolder.h"
#include "WorldFixture.h"
#include "engine/content/ContentLibrary.h"
#include "framework/MC.h"
#include "game/progression/ProgressionContent.h"
#include "game/progression/SkinsController.h"

namespace {

using namespace cubeshot;

constexpr auto kPistol = static_cast<WeaponType>(0);
constexpr auto kShotgun = static_cast<WeaponType>(1);

class SkinCatalogueTest : public testing_support::WorldFixture {
protected:
    SkinCatalogueTest() { MC::ResetInstance(); }
    ~SkinCatalogueTest() override {
        // The world goes first, so its components are destroyed while the registry they were used
        // with still exists.
        world.reset();
        MC::ResetInstance();
    }

    std::shared_ptr<SkinConfig> Skin(WeaponType type, const std::string& id) {
        auto skin = std::make_shared<SkinConfig>();
        skin->weaponType = type;
        skin->id = id;
        // The config receives only a raw pointer, so `templates` keeps the detached object alive
        // for the whole test.
        templates.push_back(engine::SceneObject::CreateDetached("template " + id));
        skin->template_ = templates.back().get();
        return skin;
    }
    SkinsController* Controller() {
        auto* controller = world->CreateObject("Skins")->AddComponent<SkinsController>();
        // The record has to be registered before Setup. It is the same object as `player`, so
        // later changes to `player` reach the controller.
        MC::Instance().Add<PlayerDb>(playerRecord, SetMode::Force);
        controller->Setup();
        return controller;
    }

    std::shared_ptr<PlayerDb> playerRecord = std::make_shared<PlayerDb>();
    // Must stay below `playerRecord`, because members are initialised in the order of declaration.
    PlayerDb& player = *playerRecord;
    std::vector<std::shared_ptr<engine::SceneObject>> templates;
};

// The id "a" exists, but only under the shotgun, while the player still has the default weapon
// type.
TEST_F(SkinCatalogueTest, AWeaponTypeWithoutSkinsHasNoSkinTemplate) {
    auto* controller = Controller();
    controller->skinConfigsData.emplace(kShotgun, std::vector{Skin(kShotgun, "a")});
    player.currentWeaponSkinId = "a";
    EXPECT_FALSE(controller->GetCurrentSkinTemplate().IsAssigned());
}

TEST_F(SkinCatalogueTest, TheStoredIdPicksItsSkinOfTheCurrentType) {
    auto* controller = Controller();
    auto a = Skin(kPistol, "a");
    auto b = Skin(kPistol, "b");
    controller->skinConfigsData.emplace(kPistol, std::vector{a, b});
    player.currentWeaponSkinId = "b";
    EXPECT_EQ(controller->GetCurrentSkinTemplate().Get(), b->Template().Get());
    // An empty id matches neither skin and does not fall back to the first.
    player.currentWeaponSkinId = "";
    EXPECT_FALSE(controller->GetCurrentSkinTemplate().IsAssigned());
    player.currentWeaponSkinId = "B";  // ordinal comparison
    EXPECT_FALSE(controller->GetCurrentSkinTemplate().IsAssigned());
}

// A failed lookup must not clear the id, so "s" is still stored for a later change to the shotgun.
TEST_F(SkinCatalogueTest, AnIdOfAnotherTypesSkinGivesNoneAndStaysStored) {
    auto* controller = Controller();
    controller->skinConfigsData.emplace(kPistol, std::vector{Skin(kPistol, "p")});
    controller->skinConfigsData.emplace(kShotgun, std::vector{Skin(kShotgun, "s")});
    player.currentWeaponType = kPistol;
    player.currentWeaponSkinId = "s";
    EXPECT_FALSE(controller->GetCurrentSkinTemplate().IsAssigned());
    EXPECT_EQ(player.currentWeaponSkinId, "s");
}

TEST_F(SkinCatalogueTest, TheCatalogueLoadsFromContentAndFindsThePlayerRecord) {
    testing_support::TempFolder folder;
    content_test::WriteContent(folder.Path(), "templates/Weapons/PistolGold.json",
                               R"({"name": "PistolGold"})");
    content_test::WriteContent(folder.Path(), "assets/Skins/PistolGold.json",
                               R"({"type": "SkinConfig", "id": 600, "fields": {"weaponType": 0,
                                   "template": {"template": "Weapons/PistolGold"}, "id": "pistol_gold"}})");
    // Key 0 is the weapon type, the same number as in the skin's own file.
    content_test::WriteContent(folder.Path(), "scenes/Start.json", R"({"objects": [{"name": "Skins",
        "components": [{"type": "SkinsController", "fields": {"skinConfigsData": {"values": [
            {"key": 0, "value": ["Skins/PistolGold"]}]}}}]}]})");
    engine::ContentLibrary content(folder.Path());
    // The types must be known to the library before the scene is built from their names.
    RegisterProgressionContent(content.Types());
    auto built = content.BuildScene("Start");
    ASSERT_TRUE(built) << built.Error();
    auto* controller = world->Attach(std::move(built.Value()[0]))->GetComponent<SkinsController>();
    ASSERT_NE(controller, nullptr);

    auto record = std::make_shared<PlayerDb>();
    record->currentWeaponSkinId = "pistol_gold";
    MC::Instance().Add<PlayerDb>(record, SetMode::Force);
    controller->Setup();
    const engine::SceneObject* found = controller->GetCurrentSkinTemplate().Get();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "PistolGold");

    // Records loaded anew replace the old ones, which are freed: the controller reads the new.
    auto reloaded = std::make_shared<PlayerDb>();
    MC::Instance().Add<PlayerDb>(reloaded, SetMode::Force);
    // Drops the test's own hold on the old record, so a controller that had cached it would not
    // pass by luck.
    record.reset();
    // The new record has no matching id yet, so null here shows that the old "pistol_gold" is no
    // longer read.
    EXPECT_EQ(controller->GetCurrentSkinTemplate().Get(), nullptr);
    reloaded->currentWeaponSkinId = "pistol_gold";
    EXPECT_NE(controller->GetCurrentSkinTemplate().Get(), nullptr);
}

}  // namespace
