/*
 * Pins down the save format of ProjectData and what loading does with good, damaged and absent
 * files. Saves and loads go through the SLComponent access point into a temporary folder, and the
 * results are compared with stored sample files, both the hexadecimal text and the JSON inside it.
 * A load has three outcomes: filled records with the file left in place, an empty bundle with no
 * warning when there is no file, or an empty bundle with the bad file renamed and two warnings
 * logged. The captured log is part of the checks, so tests that run several cases must clear it
 * between them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/JsonSaveLoad.h"
#include "persistence/ProjectData.h"
#include "persistence/SLComponent.h"

namespace {

using namespace cubeshot;

// The path is built from the source directory given at compile time, so the tests do not depend on
// the working directory.
std::string TestData(const std::string& name) {
    return engine::ReadWholeFile(std::filesystem::path(CUBESHOT_SOURCE_DIR) / "tests/persistence/data" / name)
        .Value();
}

// Builds the bundle that matches the stored sample files, so a changed value here needs the same
// change in both of them. The fields marked as not stored get values other than their defaults; if
// one leaked into the file, the exact comparison would show it.
ProjectData Sample() {
    ProjectData data;
    data.levelsDb = std::make_shared<LevelsDb>();
    data.levelsDb->currentLevel = 12;
    data.levelsDb->lastLevelPrefabIndex = 3;
    data.levelsDb->canVibrations = false;
    // 0.1 has no exact binary form, so this shows whether the written digits lead back to the same
    // float.
    data.levelsDb->currentLevelDestructionProgress.Value(0.1f);
    data.levelsDb->sessionTryAmount = 4;       // not stored
    data.levelsDb->isFirstTrySession = false;  // not stored
    data.playerDb = std::make_shared<PlayerDb>();
    data.playerDb->currentWeaponType = static_cast<WeaponType>(2);
    data.playerDb->currentWeaponSkinId = "riffle_gold";
    // The second id holds a two-byte and a four-byte UTF-8 character; the latter needs a surrogate
    // pair in the file.
    data.playerDb->usedWeaponSkinsIds = {"riffle_gold", "pistol_\xC3\xA9\xF0\x9F\x98\x80"};
    data.playerDb->moneyAmount.Value(250);
    data.playerDb->currentLevelEarnings = 30;  // not stored
    data.playerDb->currentAmmo.Value(8);       // not stored
    data.playerDb->defaultAmmo.Value(9);       // not stored
    data.upgradeDb = std::make_shared<UpgradeDb>();
    // Key 7 goes in before key 3 on purpose: the container and the file keep insertion order, and
    // sorting would change the saved text.
    data.upgradeDb->upgradeLvlData.emplace(7, 2);
    data.upgradeDb->upgradeLvlData.emplace(3, 1);
    data.upgradeDb->currentWeapon.Value(static_cast<WeaponType>(2));
    data.rewardedDb = std::make_shared<RewardedDb>();
    data.rewardedDb->usedBoosterTypes = {static_cast<BoosterType>(1), static_cast<BoosterType>(3)};
    data.tutorialDb = std::make_shared<TutorialDb>();
    data.tutorialDb->isTutorialCompleted = true;
    return data;
}

class ProjectDataTest : public ::testing::Test {
protected:
    ProjectDataTest() {
        SLComponent::Configure({std::make_shared<const engine::DataFolder>(folder.Path()),
                                std::make_shared<engine::PreferenceStore>(folder / "prefs.json")});
    }
    // Drops the configured system while the folder it points to still exists, as members are
    // destroyed after this body.
    ~ProjectDataTest() override { SLComponent::Replace(nullptr); }

    std::filesystem::path SaveFile() const { return folder / ProjectData::kFileName; }
    // Binary mode and a string with its own length keep NUL bytes and line ends as given, which
    // the malformed cases rely on.
    void WriteSave(const std::string& bytes) const { std::ofstream(SaveFile(), std::ios::binary) << bytes; }
    // Collects files whose name begins with the save's name and the unreadable marker. The rest of
    // the name is not checked, only that such a file exists.
    std::vector<std::filesystem::path> SetAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind("engineconfig.slsy.unreadable-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    testing_support::TempFolder folder;
    engine::LogCapture log;
};

TEST_F(ProjectDataTest, TheSaveFileIsExactlyTheDocumentedText) {
    auto data = Sample();
    ASSERT_TRUE(SLComponent::Instance().TrySave(data));
    // The expected files were made by hand and by a separate UTF-16 / hex conversion.
    const std::string expected = TestData("engineconfig.slsy");
    const std::string written = engine::ReadWholeFile(SaveFile()).Value();
    EXPECT_EQ(written, expected);
    // A UTF-16 code unit is two bytes and a byte two digits, so whole units give a multiple of
    // four.
    EXPECT_EQ(written.size() % 4, 0u);
    EXPECT_EQ(written.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(BinaryEncryption::DecodeText(written).Value(), TestData("engineconfig.json"));
    EXPECT_TRUE(log.Empty());
}

TEST_F(ProjectDataTest, LoadingGivesBackEveryStoredFieldAndDefaultsTheOthers) {
    WriteSave(TestData("engineconfig.slsy"));
    ProjectData data;
    ASSERT_TRUE(SLComponent::Instance().TryLoad(data));
    ASSERT_TRUE(data.levelsDb && data.playerDb && data.upgradeDb && data.rewardedDb && data.tutorialDb);
    EXPECT_EQ(data.levelsDb->currentLevel, 12);
    EXPECT_EQ(data.levelsDb->lastLevelPrefabIndex, 3);
    // Sample leaves this index unset, so the no-index value itself has to survive the trip through
    // the file.
    EXPECT_EQ(data.levelsDb->currentLevelPrefabIndex, LevelsDb::kNoIndex);
    EXPECT_FALSE(data.levelsDb->canVibrations);
    // Compared exactly, not within a tolerance: the decimal text must give back the identical
    // float.
    EXPECT_EQ(data.levelsDb->currentLevelDestructionProgress.Value(), 0.1f);
    EXPECT_EQ(data.levelsDb->sessionTryAmount, 0);
    EXPECT_TRUE(data.levelsDb->isFirstTrySession);
    EXPECT_EQ(data.playerDb->currentWeaponType, static_cast<WeaponType>(2));
    EXPECT_EQ(data.playerDb->currentWeaponSkinId, "riffle_gold");
    EXPECT_EQ(data.playerDb->usedWeaponSkinsIds,
              (std::vector<std::string>{"riffle_gold", "pistol_\xC3\xA9\xF0\x9F\x98\x80"}));
    EXPECT_TRUE(data.playerDb->skippedWeaponSkinsIds.empty());
    EXPECT_EQ(data.playerDb->moneyAmount.Value(), 250);
    EXPECT_EQ(data.playerDb->currentLevelEarnings, 0);
    EXPECT_EQ(data.playerDb->currentAmmo.Value(), 0);
    EXPECT_EQ(data.playerDb->defaultAmmo.Value(), 0);
    EXPECT_EQ(data.upgradeDb->upgradeLvlData.size(), 2u);
    EXPECT_EQ(data.upgradeDb->upgradeLvlData.begin()->first, 7);  // the file's pair order
    EXPECT_EQ(data.upgradeDb->upgradeLvlData.find(3)->second, 1);
    EXPECT_EQ(data.upgradeDb->currentWeapon.Value(), static_cast<WeaponType>(2));
    EXPECT_EQ(data.rewardedDb->usedBoosterTypes.size(), 2u);
    EXPECT_TRUE(data.tutorialDb->isTutorialCompleted);

    // Saving what was loaded writes the same file again.
    ASSERT_TRUE(SLComponent::Instance().TrySave(data));
    EXPECT_EQ(engine::ReadWholeFile(SaveFile()).Value(), TestData("engineconfig.slsy"));
}

TEST_F(ProjectDataTest, NoFileLeavesABundleWithoutRecordsAndLogsNothing) {
    // Starts from a filled bundle, so the empty records afterwards prove that the failed load
    // replaced the caller's data.
    auto data = Sample();
    EXPECT_FALSE(SLComponent::Instance().TryLoad(data));
    EXPECT_FALSE(data.levelsDb || data.playerDb || data.upgradeDb || data.rewardedDb || data.tutorialDb);
    EXPECT_TRUE(log.Empty());
}

TEST_F(ProjectDataTest, AnEmptySkinIdIsWrittenAsAnEmptyString) {
    // The other four records stay null, which must not stop the save.
    ProjectData data;
    data.playerDb = std::make_shared<PlayerDb>();
    ASSERT_TRUE(SLComponent::Instance().TrySave(data));
    const auto text = BinaryEncryption::DecodeText(engine::ReadWholeFile(SaveFile()).Value()).Value();
    EXPECT_NE(text.find("\"currentWeaponSkinId\":\"\""), std::string::npos) << text;
    ProjectData loaded;
    ASSERT_TRUE(SLComponent::Instance().TryLoad(loaded));
    EXPECT_EQ(loaded.playerDb->currentWeaponSkinId, "");
}

std::string Encoded(const std::string& json) {
    return BinaryEncryption::EncodeText(json);
}

std::string Lower(std::string text) {
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // signed char could produce.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One row of the table below. The bytes are a std::string because some cases contain NUL, which
// would end a C string early.
struct SaveCase {
    const char* name;
    std::string bytes;
    bool loads;
    const char* log;  // part of the warning that says why (failures only)
};

// Each row is written as the save file of its own folder and then loaded over a filled bundle.
// Rows that load must leave the file where it is and log no warning. Rows that fail must give an
// empty bundle and move the unchanged bytes to a new name.
TEST_F(ProjectDataTest, MalformedSaveFilesGiveTheirOutcomeAndTheOriginalIsKept) {
    const std::string valid = TestData("engineconfig.slsy");
    // Numeric limits are probed from just outside: 4294967296 is 2 to the 32nd and would become 0
    // if cut to 32 bits, 1e39 fits a double but not a float, and 1e999 fits neither. Cutting one
    // digit leaves an odd length, cutting two leaves half a code unit. Text that UTF-8 cannot
    // carry, such as a lone D800, is spliced in as hex between encoded pieces. FFFE is the
    // byte-order mark U+FEFF with its low byte first, and is accepted.
    const SaveCase cases[] = {
        {"empty file", "", false, "syntax error while parsing value - unexpected end of input"},
        {"odd length", valid.substr(0, valid.size() - 1), false, "is odd"},
        {"half a code unit", valid.substr(0, valid.size() - 2), false, "not whole UTF-16 code units"},
        {"non-hex pair", "7B00ZZ00", false, "\"ZZ\" at position 4 is not two hexadecimal digits"},
        {"line break after the hex", valid + "\n", false, "is odd"},
        {"lowercase hex", Lower(valid), true, ""},
        {"unpaired surrogate", Encoded("{\"a\":\"") + "00D8" + Encoded("\"}"), false, "not valid UTF-16"},
        {"truncated JSON", Encoded(TestData("engineconfig.json").substr(0, 100)), false, "syntax error"},
        {"not an object", Encoded("[]"), false, "$: expected an object (cubeshot::ProjectData)"},
        {"record of the wrong type", Encoded(R"({"levelsDb":5})"), false,
         "$.levelsDb: expected an object (cubeshot::LevelsDb), got the number 5"},
        {"member of the wrong type", Encoded(R"({"levelsDb":{"currentLevel":"5"}})"), false,
         "$.levelsDb.currentLevel: expected a whole number from -2147483648 to 2147483647"},
        {"list of the wrong type", Encoded(R"({"playerDb":{"usedWeaponSkinsIds":"a"}})"), false,
         "$.playerDb.usedWeaponSkinsIds: expected an array"},
        {"observable without its object", Encoded(R"({"playerDb":{"moneyAmount":250}})"), false,
         "$.playerDb.moneyAmount: expected an object"},
        {"missing members", Encoded(R"({"playerDb":{"moneyAmount":{"value":3}}})"), true, ""},
        {"no members at all", Encoded("{}"), true, ""},
        {"unknown members", Encoded(R"({"extra":[1,{"x":2}],"levelsDb":{"bogus":true,"currentLevel":4}})"),
         true, ""},
        {"huge integer", Encoded(R"({"levelsDb":{"currentLevel":99999999999}})"), false,
         "$.levelsDb.currentLevel: expected a whole number"},
        {"integer beyond every range", Encoded(R"({"levelsDb":{"currentLevel":1e999}})"), false,
         "number overflow"},
        {"float beyond a float",
         Encoded(R"({"levelsDb":{"currentLevelDestructionProgress":{"value":1e39}}})"), false,
         "expected a number within the range of a float"},
        {"NaN", Encoded(R"({"levelsDb":{"currentLevelDestructionProgress":{"value":NaN}}})"), false,
         "syntax error"},
        {"fraction for an integer", Encoded(R"({"playerDb":{"currentWeaponType":1.5}})"), false,
         "expected an enumeration value"},
        {"enumeration beyond 32 bits", Encoded(R"({"playerDb":{"currentWeaponType":4294967296}})"), false,
         "expected an enumeration value"},
        {"duplicate member",
         Encoded(R"({"tutorialDb":{"isTutorialCompleted":true,"isTutorialCompleted":false}})"), false,
         "duplicate member \"isTutorialCompleted\""},
        {"NUL after the JSON", Encoded("{}") + "0000", false, "NUL character"},
        {"deep nesting", Encoded(std::string(100000, '[') + std::string(100000, ']')), false,
         "nesting deeper"},
        {"byte-order mark", "FFFE" + Encoded(R"({"tutorialDb":{"isTutorialCompleted":true}})"), true, ""},
        {"binary garbage", std::string("\xFF\xFE\x00\x01\x80", 5), false, "not hexadecimal text"},
    };
    for (const auto& c : cases) {
        // A folder per case keeps files set aside by earlier cases out of the count below. The
        // access point has to be configured again each time to follow it.
        testing_support::TempFolder caseFolder;
        SLComponent::Configure({std::make_shared<const engine::DataFolder>(caseFolder.Path()),
                                std::make_shared<engine::PreferenceStore>(caseFolder / "prefs.json")});
        const auto file = caseFolder / ProjectData::kFileName;
        std::ofstream(file, std::ios::binary) << c.bytes;
        // The capture belongs to the fixture and spans the loop, so without this the warnings of
        // earlier cases would be counted again.
        log.Clear();
        auto data = Sample();
        const bool loaded = SLComponent::Instance().TryLoad(data);
        EXPECT_EQ(loaded, c.loads) << c.name;
        const auto warnings = log.Messages(engine::LogLevel::Warning);
        if (c.loads) {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(warnings.empty()) << c.name << ": " << warnings.front();
            // Records missing from the JSON are created as well: even an empty object yields all
            // five.
            EXPECT_TRUE(data.levelsDb && data.playerDb && data.upgradeDb && data.rewardedDb &&
                        data.tutorialDb);
            EXPECT_TRUE(std::filesystem::exists(file)) << c.name;
            continue;
        }
        EXPECT_FALSE(data.levelsDb) << c.name;  // a fresh bundle: the caller creates defaults
        // The first warning gives the reason and the second the new location. This must stop the
        // test on a mismatch because both are indexed below.
        ASSERT_EQ(warnings.size(), 2u) << c.name;
        EXPECT_NE(warnings[0].find(c.log), std::string::npos) << c.name << ": " << warnings[0];
        // The original is moved aside, byte for byte, and the warning says where.
        EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(caseFolder.Path()))
            if (entry.path().filename().string().rfind("engineconfig.slsy.unreadable-", 0) == 0)
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u) << c.name;
        // Compares with the bytes of the case, so a file re-encoded or cut while being moved would
        // be noticed.
        EXPECT_EQ(engine::ReadWholeFile(aside[0]).Value(), c.bytes) << c.name;
        EXPECT_NE(warnings[1].find("it was moved to '" + aside[0].string() + "'"), std::string::npos)
            << c.name << ": " << warnings[1];
    }
}

TEST_F(ProjectDataTest, AnOversizedFileIsSetAsideUnread) {
    // Four digits make one code unit, so the file is that much over the limit while still being
    // plain hexadecimal text.
    WriteSave(std::string(JsonSaveLoad::kMaxFileBytes + 4, 'A'));
    ProjectData data;
    EXPECT_FALSE(SLComponent::Instance().TryLoad(data));
    EXPECT_EQ(SetAside().size(), 1u);
}

// Damages the valid file in 300 random ways and checks what must hold for any content, without
// predicting which edits still load.
TEST_F(ProjectDataTest, AnyByteSequenceLoadsOrIsSetAsideWithoutCrashing) {
    const std::string valid = TestData("engineconfig.slsy");
    // The fixed seed gives the same edits on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        std::string bytes = valid;
        // One to four edits are stacked, since damage in several places can pass one check and
        // fail a later one.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = "0123456789ABCDEF"[random() % 16];
                    break;
                case 1:
                    bytes[at] = static_cast<char>(random() % 256);
                    break;
                case 2:
                    // Removes one to eight characters; erase stops at the end of the string by
                    // itself. Lengths that are not a multiple of four shift the remaining digits
                    // out of step.
                    bytes.erase(at, 1 + random() % 8);
                    break;
                default:
                    // Cuts the text off here, which leaves nothing when the position is 0.
                    bytes.resize(at);
            }
            // An empty string ends the edits, because the next position would be taken modulo
            // zero. The empty file is still tried.
            if (bytes.empty()) break;
        }
        WriteSave(bytes);
        ProjectData data;
        const bool loaded = SLComponent::Instance().TryLoad(data);
        // The file stays under its name exactly when it was loaded, and the next line ties the
        // presence of records to the same result.
        EXPECT_EQ(std::filesystem::exists(SaveFile()), loaded);
        EXPECT_EQ(loaded, static_cast<bool>(data.levelsDb));
        // The list was gathered before the first removal, so no directory is changed while it is
        // being walked. Clearing it keeps 300 rounds from filling the folder.
        for (const auto& aside : SetAside()) std::filesystem::remove(aside);
    }
}

}  // namespace
