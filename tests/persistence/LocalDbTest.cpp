/*
 * Runs the LocalDb component in a test world against a save file in a temporary folder. Creating
 * the component registers it with MC; InitData then loads or creates the records and registers
 * those too. Application events are sent through the world to see which of them write the file.
 * The MC instance and the SLComponent access point are shared by the whole process, so the fixture
 * sets both up before a test and clears them after it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "WorldFixture.h"
#include "engine/platform/FileIo.h"
#include "framework/MC.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/LocalDb.h"
#include "persistence/SLComponent.h"

namespace {

using namespace cubeshot;

class LocalDbTest : public testing_support::WorldFixture {
protected:
    // The access point must lead to the temporary folder before a test calls InitData, since
    // loading and saving go through it.
    LocalDbTest() {
        MC::ResetInstance();
        SLComponent::Configure({std::make_shared<const engine::DataFolder>(folder.Path()),
                                std::make_shared<engine::PreferenceStore>(folder / "prefs.json")});
    }
    // The world goes first, while the registry and the folder its components use still exist. Left
    // to the base class it would outlive the folder, because members of the derived class are
    // destroyed before the base.
    ~LocalDbTest() override {
        world.reset();
        MC::ResetInstance();
        SLComponent::Replace(nullptr);
    }

    LocalDb* MakeLocalDb() { return world->CreateObject("LocalDb")->AddComponent<LocalDb>(); }
    std::filesystem::path SaveFile() const { return folder / ProjectData::kFileName; }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // test loads it.
    void WriteJsonSave(const std::string& json) const {
        std::ofstream(SaveFile(), std::ios::binary) << BinaryEncryption::EncodeText(json);
    }
    template <class T>
    static T* Registered() {
        // Stays null when nothing of the type is registered, which the tests compare against.
        T* found = nullptr;
        MC::Instance().GetSingleComponent<T>(nullptr, found, false);
        return found;
    }

    testing_support::TempFolder folder;
};

TEST_F(LocalDbTest, FirstStartMakesDefaultsAndRegistersThem) {
    auto* localDb = MakeLocalDb();
    EXPECT_EQ(Registered<LocalDb>(), localDb);
    EXPECT_EQ(Registered<PlayerDb>(), nullptr);  // nothing before InitData
    localDb->InitData();
    auto& data = localDb->ProjectData();
    ASSERT_TRUE(data.levelsDb && data.playerDb && data.upgradeDb && data.rewardedDb && data.tutorialDb);
    EXPECT_EQ(data.levelsDb->currentLevelPrefabIndex, LevelsDb::kNoIndex);
    EXPECT_TRUE(data.levelsDb->canVibrations);
    EXPECT_EQ(data.playerDb->moneyAmount.Value(), 0);
    EXPECT_FALSE(data.tutorialDb->isTutorialCompleted);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "loaded data"));
    EXPECT_EQ(Registered<LevelsDb>(), data.levelsDb.get());
    EXPECT_EQ(Registered<PlayerDb>(), data.playerDb.get());
    EXPECT_EQ(Registered<UpgradeDb>(), data.upgradeDb.get());
    EXPECT_EQ(Registered<RewardedDb>(), data.rewardedDb.get());
    EXPECT_EQ(Registered<TutorialDb>(), data.tutorialDb.get());
}

TEST_F(LocalDbTest, AStoredFileLoadsWithNotStoredFieldsAtTheirDefaults) {
    // The file names currentLevelEarnings although that field is not stored, so its 5 must be
    // ignored and the field stay 0.
    WriteJsonSave(R"({"playerDb":{"moneyAmount":{"value":250},"currentLevelEarnings":5},)"
                  R"("tutorialDb":{"isTutorialCompleted":true}})");
    auto* localDb = MakeLocalDb();
    localDb->InitData();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "loaded data"));
    const auto& data = localDb->ProjectData();
    EXPECT_EQ(data.playerDb->moneyAmount.Value(), 250);
    EXPECT_TRUE(data.tutorialDb->isTutorialCompleted);
    EXPECT_EQ(data.playerDb->currentAmmo.Value(), 0);
    EXPECT_EQ(data.playerDb->defaultAmmo.Value(), 0);
    EXPECT_EQ(data.playerDb->currentLevelEarnings, 0);
    EXPECT_EQ(data.levelsDb->sessionTryAmount, 0);
    EXPECT_TRUE(data.levelsDb->isFirstTrySession);
    EXPECT_TRUE(data.rewardedDb->usedBoosterTypes.empty());  // no rewardedDb member in the file
    EXPECT_EQ(Registered<PlayerDb>(), data.playerDb.get());
}

TEST_F(LocalDbTest, OnlyAPauseSavesAndOnlyOnceTheRecordsAreLoaded) {
    WriteJsonSave(R"({"playerDb":{"moneyAmount":{"value":250}}})");
    const std::string original = engine::ReadWholeFile(SaveFile()).Value();
    auto* localDb = MakeLocalDb();
    world->SendApplicationPause(true);  // before InitData: the player's file must survive
    EXPECT_EQ(engine::ReadWholeFile(SaveFile()).Value(), original);

    localDb->InitData();
    // Memory now holds 300 and the file 250, so an unwanted write on resume or quit would change
    // the bytes compared below.
    localDb->ProjectData().playerDb->moneyAmount.Value(300);
    world->SendApplicationPause(false);
    world->SendApplicationQuit();
    EXPECT_EQ(engine::ReadWholeFile(SaveFile()).Value(), original);
    world->SendApplicationPause(true);
    const auto text = BinaryEncryption::DecodeText(engine::ReadWholeFile(SaveFile()).Value()).Value();
    EXPECT_NE(text.find("\"moneyAmount\":{\"value\":300}"), std::string::npos) << text;
}

TEST_F(LocalDbTest, AnUnreadableSaveStartsTheGameAsNewAndIsKept) {
    // This is not hexadecimal text, so it fails to decode before any JSON is parsed.
    std::ofstream(SaveFile(), std::ios::binary) << "not a save";
    auto* localDb = MakeLocalDb();
    localDb->InitData();
    EXPECT_EQ(localDb->ProjectData().playerDb->moneyAmount.Value(), 0);
    // Loading has already moved the file away, and no defaults are written in its place until the
    // pause below.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    world->SendApplicationPause(true);
    int aside = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // whatever follows the hyphen is left open.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().rfind("engineconfig.slsy.unreadable-", 0) == 0) {
            ++aside;
            EXPECT_EQ(engine::ReadWholeFile(entry.path()).Value(), "not a save");
        }
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));  // the new game's save, beside the old one
}

TEST_F(LocalDbTest, ASecondLocalDbIsRefusedButNewRecordsReplaceTheOld) {
    auto* first = MakeLocalDb();
    first->InitData();
    auto* second = MakeLocalDb();
    EXPECT_EQ(Registered<LocalDb>(), first);
    // The first component stays registered as LocalDb, yet the records of whichever InitData ran
    // last are the ones handed out.
    second->InitData();
    EXPECT_EQ(Registered<PlayerDb>(), second->ProjectData().playerDb.get());
}

}  // namespace
