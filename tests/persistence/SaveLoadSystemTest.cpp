/*
 * Tests SaveLoadSystem with small record types over each storage kind: JSON file, XML file,
 * preferences holding one JSON text, and preferences with one key per field. A record lists its
 * stored fields in Fields and names its storage in GetDataAttribute, and the system works from
 * those two. Typed test suites repeat the same checks for several declarations, grouped by what
 * the kinds have in common. The remaining tests cover files that cannot be read, leftovers of
 * interrupted saves and the messages logged.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cfloat>
#include <chrono>
#include <fstream>
#include <future>
#include <limits>

#include "FileFaults.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "persistence/SLComponent.h"
#include "persistence/SaveLoadSystem.h"

namespace {

using namespace cubeshot;

// Stored by its number, so Angry appears as 1 in the saved text.
enum class Mood : std::int32_t { Calm = 0, Angry = 1 };

struct Nested {
    int depth = 1;
    void Fields(engine::FieldVisitor& v) { v.Field("depth", depth); }
};

// Serves as the template argument of Settings, so that each storage declaration becomes a type of
// its own.
enum Declaration { kJson, kPrefsJson, kPrefsFields, kXml, kNone };

// The fields are the same for every declaration; only GetDataAttribute differs. The initial values
// matter, because the tests recognise a fresh record by them, for example volume 5.
template <Declaration D>
struct Settings {
    int volume = 5;
    bool music = true;
    std::string name = "player";
    float gain = 0.5f;
    Mood mood = Mood::Calm;
    Nested nested;
    std::vector<int> list;
    // Left out of Fields on purpose, to show what a load does to a member the storage does not
    // know.
    int notStored = 11;

    // The order of these calls is the order of the members in the JSON text, which one test
    // compares literally.
    void Fields(engine::FieldVisitor& v) {
        v.Field("volume", volume);
        v.Field("music", music);
        v.Field("name", name);
        v.Field("gain", gain);
        v.Field("mood", mood);
        v.Field("nested", nested);
        v.Field("list", list);
    }
    static DataAttribute GetDataAttribute() {
        switch (D) {
            case kJson:
                return DataAttribute("settings.json");
            case kPrefsJson:
                return DataAttribute("settings", SaveLoadType::Preferences, EncryptionType::Binary);
            case kPrefsFields:
                return DataAttribute("settings", SaveLoadType::Preferences, EncryptionType::None,
                                     PreferencesMode::Preferences);
            case kXml:
                return DataAttribute("settings.xml", SaveLoadType::Xml, EncryptionType::Binary);
            default:
                // The number 7 is cast to the enumeration to get a storage kind the system does
                // not offer.
                return DataAttribute("never", static_cast<SaveLoadType>(7));
        }
    }
};

// Has fields but no GetDataAttribute, so the system cannot tell where to put it.
struct Undeclared {
    int value = 0;
    void Fields(engine::FieldVisitor& v) { v.Field("value", value); }
};

class SaveLoadSystemTest : public ::testing::Test {
protected:
    // The initialisers use the folder and then the store, so the members must stay declared in
    // that order.
    SaveLoadSystemTest()
        : store(std::make_shared<engine::PreferenceStore>(folder / "prefs.json")),
          system(SaveLoadEnvironment{std::make_shared<const engine::DataFolder>(folder.Path()), store}) {}

    template <class T>
    static void Change(T& s) {
        // Gives every field, stored or not, a value other than its initial one, so that a field
        // lost on the way shows as its default. The list is not in ascending order, so sorting
        // would show too.
        s.volume = -7;
        s.music = false;
        s.name = "named";
        s.gain = 0.1f;
        s.mood = Mood::Angry;
        s.nested.depth = 4;
        s.list = {3, 1};
        s.notStored = 99;
    }

    testing_support::TempFolder folder;
    std::shared_ptr<engine::PreferenceStore> store;
    SaveLoadSystem system;
    engine::LogCapture log;
};

// The constructor number equals the count of arguments given. Values left out become JSON storage,
// no encryption and the preferences mode that stores one JSON text.
TEST_F(SaveLoadSystemTest, DataAttributeConstructorsFillTheDocumentedValues) {
    const DataAttribute one("a");
    EXPECT_EQ(one.SaveLoadType(), SaveLoadType::Json);
    EXPECT_EQ(one.EncryptionType(), EncryptionType::None);
    EXPECT_EQ(one.PreferencesMode(), PreferencesMode::PreferencesToJson);
    EXPECT_EQ(one.ConstructorID(), 1);
    EXPECT_EQ(DataAttribute("a", SaveLoadType::Xml).ConstructorID(), 2);
    const DataAttribute three("a", SaveLoadType::Json, EncryptionType::Binary);
    EXPECT_EQ(three.PreferencesMode(), PreferencesMode::PreferencesToJson);
    EXPECT_EQ(three.ConstructorID(), 3);
    const DataAttribute four("a", SaveLoadType::Preferences, EncryptionType::None,
                             PreferencesMode::Preferences);
    EXPECT_EQ(four.PreferencesMode(), PreferencesMode::Preferences);
    EXPECT_EQ(four.ConstructorID(), 4);
}

TEST_F(SaveLoadSystemTest, ATypeWithoutDeclarationWarnsOnEveryCall) {
    Undeclared record;
    EXPECT_FALSE(system.TrySave(record));
    EXPECT_FALSE(system.TryLoad(record));
    EXPECT_FALSE(system.TrySave(record));
    // Three calls give three warnings, so the message is not suppressed after the first one for a
    // type.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "The attribute was not found."), 3u);
}

TEST_F(SaveLoadSystemTest, AnUnavailableStorageKindFailsSilently) {
    Settings<kNone> record;
    EXPECT_FALSE(system.TrySave(record));
    EXPECT_FALSE(system.TryLoad(record));
    EXPECT_TRUE(log.Empty());
}

// The per-field preferences are left out here because their enumerations, nested records and lists
// do not read back.
template <class T>
class StorageKinds : public SaveLoadSystemTest {};
using Kinds = ::testing::Types<Settings<kJson>, Settings<kPrefsJson>, Settings<kXml>>;
TYPED_TEST_SUITE(StorageKinds, Kinds);

TYPED_TEST(StorageKinds, RoundTripKeepsStoredFieldsAndDefaultsTheRest) {
    TypeParam saved;
    this->Change(saved);
    ASSERT_TRUE(this->system.TrySave(saved));
    TypeParam loaded;
    // Neither the saved 99 nor the initial 11, so the check below can tell a replaced record from
    // a kept one.
    loaded.notStored = 42;
    ASSERT_TRUE(this->system.TryLoad(loaded));
    EXPECT_EQ(loaded.volume, -7);
    EXPECT_FALSE(loaded.music);
    EXPECT_EQ(loaded.name, "named");
    EXPECT_EQ(loaded.gain, 0.1f);
    EXPECT_EQ(loaded.mood, Mood::Angry);
    EXPECT_EQ(loaded.nested.depth, 4);
    EXPECT_EQ(loaded.list, (std::vector<int>{3, 1}));
    EXPECT_EQ(loaded.notStored, 11);  // a new record replaced the caller's
    EXPECT_TRUE(this->log.Empty()) << this->log.Lines()[0];
}

template <class T>
class AllKinds : public SaveLoadSystemTest {};
using EveryKind =
    ::testing::Types<Settings<kJson>, Settings<kPrefsJson>, Settings<kPrefsFields>, Settings<kXml>>;
TYPED_TEST_SUITE(AllKinds, EveryKind);

TYPED_TEST(AllKinds, EveryFiniteFloatReadsBack) {
    // The extremes need enough digits in the text and a parser that does not treat a tiny value as
    // an underflow error; denorm_min is the smallest positive float.
    for (const float gain : {FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min(), FLT_MIN}) {
        TypeParam saved;
        saved.gain = gain;
        ASSERT_TRUE(this->system.TrySave(saved));
        TypeParam loaded;
        this->system.TryLoad(loaded);
        EXPECT_EQ(loaded.gain, gain);
    }
    // The log cannot be required to be empty, as the per-field kind warns about the types it
    // cannot convert back. Only lines about this field count.
    for (const auto& line : this->log.Lines()) EXPECT_EQ(line.find("gain"), std::string::npos) << line;
}

TYPED_TEST(AllKinds, EveryTextReadsBackAsWritten) {
    // Blanks, line ends of every kind (XML readers turn a written carriage return into a line
    // feed unless it is escaped), markup characters and text beyond ASCII.
    for (const std::string name : {" ", "\n", "a\rb", "a\r\nb", "\r", "\ttab ", "<a>&amp;\"'", "é😀"}) {
        TypeParam saved;
        saved.name = name;
        ASSERT_TRUE(this->system.TrySave(saved));
        TypeParam loaded;
        ASSERT_TRUE(this->system.TryLoad(loaded));
        EXPECT_EQ(loaded.name, name);
        // Read and saved again, the text stays the same.
        ASSERT_TRUE(this->system.TrySave(loaded));
        TypeParam again;
        ASSERT_TRUE(this->system.TryLoad(again));
        EXPECT_EQ(again.name, name);
    }
    // The path with its closing quote picks out messages about this key and passes over the
    // expected ones for other fields.
    for (const auto& line : this->log.Lines())
        EXPECT_EQ(line.find("/settings/name'"), std::string::npos) << line;
}

// Limited to the kinds that own a file, since these tests tamper with that file directly.
template <class T>
class FileKinds : public SaveLoadSystemTest {
protected:
    std::filesystem::path File() const { return this->folder / T::GetDataAttribute().FileName(); }
    /// How many files of the folder hold exactly `bytes`.
    int CopiesOf(const std::string& bytes) const {
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(this->folder.Path())) {
            const auto held = engine::ReadWholeFile(entry.path());
            // A file that cannot be read has no value to compare and counts as 0; a match adds 1.
            copies += held && held.Value() == bytes;
        }
        return copies;
    }
    /// Whether a warning names `file`.
    bool Warned(const std::filesystem::path& file) const {
        // Both quotes are part of the search, so a longer name beginning with this path, such as
        // that of a file set aside, does not count.
        for (const auto& warning : this->log.Messages(engine::LogLevel::Warning))
            if (warning.find("'" + file.string() + "'") != std::string::npos) return true;
        return false;
    }
};
using Files = ::testing::Types<Settings<kJson>, Settings<kXml>>;
TYPED_TEST_SUITE(FileKinds, Files);

TYPED_TEST(FileKinds, ASaveThatMayNotBeOpenedIsNeverOverwritten) {
    // The changed values give this file other bytes than a save of defaults, so the copy count
    // below cannot mistake one for the other.
    TypeParam saved;
    this->Change(saved);
    ASSERT_TRUE(this->system.TrySave(saved));
    const std::string original = engine::ReadWholeFile(this->File()).Value();
    {
        // The scope limits how long the permissions are enforced; the reads that follow it need
        // normal access again.
        testing_support::PermissionsEnforced enforced;
        if (!enforced.DenyReading(this->File())) GTEST_SKIP() << "file permissions cannot be enforced here";
        TypeParam loaded;
        EXPECT_FALSE(this->system.TryLoad(loaded));
        EXPECT_EQ(loaded.volume, 5);
        // The result is ignored on purpose. Refusing and writing beside the original are both
        // fine, as long as the old bytes survive somewhere.
        this->system.TrySave(loaded);  // the next pause
    }
    // Makes whatever is in the folder readable again, under whichever name the original now has,
    // so that its content can be compared.
    for (const auto& entry : std::filesystem::directory_iterator(this->folder.Path()))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(this->CopiesOf(original), 1);
    EXPECT_TRUE(this->Warned(this->File()));
}

TYPED_TEST(FileKinds, AFifoAsTheSaveIsSetAsideWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(this->File().c_str(), 0644), 0);
    // Opening a FIFO for reading normally waits until someone opens it for writing. The load runs
    // on another thread so that such a wait becomes a failure after ten seconds and not a hang.
    auto load = std::async(std::launch::async, [this] {
        TypeParam loaded;
        return this->system.TryLoad(loaded);
    });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(::open(this->File().c_str(), O_WRONLY | O_NONBLOCK));  // lets the blocked open return
        // Waits before leaving, because the destructor of a future from std::async blocks until
        // its task ends, and the task uses this fixture.
        load.wait();
        FAIL() << "opening the save waited for a writer";
    }
    EXPECT_FALSE(load.get());
    EXPECT_TRUE(this->Warned(this->File()));
    int fifos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(this->folder.Path()))
        fifos += entry.is_fifo();
    EXPECT_EQ(fifos, 1);  // kept, under another name
    TypeParam saved;
    this->Change(saved);
    // With the FIFO out of the way, the name is free and an ordinary save and load work again.
    ASSERT_TRUE(this->system.TrySave(saved));
    TypeParam loaded;
    EXPECT_TRUE(this->system.TryLoad(loaded));
    EXPECT_EQ(loaded.volume, -7);
}

TEST_F(SaveLoadSystemTest, StartingRemovesTheTemporariesOfInterruptedSaves) {
    std::ofstream(folder / "engineconfig.slsy.tmp") << "half a save";
    // The link's target does not exist, so a check that follows links would take this entry for
    // missing and leave it behind.
    std::filesystem::create_symlink(folder / "elsewhere", folder / "prefs.json.tmp");
    std::filesystem::create_directory(folder / "settings.xml.tmp");
    std::ofstream(folder / "settings.json") << "{}";
    // The clean-up happens in the constructor, so a second system is built on the same folder. The
    // fixture's own was created before these files and has not seen them.
    SaveLoadSystem restarted(
        SaveLoadEnvironment{std::make_shared<const engine::DataFolder>(folder.Path()), store});
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    // Only names ending in .tmp go, whether file, link or directory; the finished save beside them
    // stays.
    EXPECT_EQ(left, std::vector<std::string>{"settings.json"});
}

TEST_F(SaveLoadSystemTest, JsonFileHoldsTheCompactTextAndAMissingFileGivesAFreshRecord) {
    Settings<kJson> record;
    Change(record);
    ASSERT_TRUE(system.TrySave(record));
    EXPECT_EQ(
        engine::ReadWholeFile(folder / "settings.json").Value(),
        R"({"volume":-7,"music":false,"name":"named","gain":0.1,"mood":1,"nested":{"depth":4},"list":[3,1]})");
    // The record still holds its changed values, so volume 5 after the failed load shows that it
    // was replaced.
    std::filesystem::remove(folder / "settings.json");
    EXPECT_FALSE(system.TryLoad(record));
    EXPECT_EQ(record.volume, 5);
    EXPECT_TRUE(log.Empty());
}

TEST_F(SaveLoadSystemTest, PerFieldPreferencesConvertOnlyBasicKinds) {
    Settings<kPrefsFields> saved;
    Change(saved);
    ASSERT_TRUE(system.TrySave(saved));
    // Each key joins the kind of the value, the declared name and the field. Booleans are written
    // with a capital letter.
    EXPECT_EQ(store->GetString("int32/settings/volume"), "-7");
    EXPECT_EQ(store->GetString("bool/settings/music"), "False");
    EXPECT_EQ(store->GetString("float/settings/gain"), "0.1");
    EXPECT_EQ(store->GetString("enum/settings/mood"), "1");

    Settings<kPrefsFields> loaded;
    EXPECT_TRUE(system.TryLoad(loaded));
    EXPECT_EQ(loaded.volume, -7);
    EXPECT_FALSE(loaded.music);
    EXPECT_EQ(loaded.name, "named");
    EXPECT_EQ(loaded.gain, 0.1f);
    // Enumerations, records and lists do not convert back: logged, left unchanged.
    EXPECT_EQ(loaded.mood, Mood::Calm);
    EXPECT_EQ(loaded.nested.depth, 1);
    EXPECT_TRUE(loaded.list.empty());
    // One warning each for mood, nested and list; the load as a whole still succeeds.
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 3u);

    log.Clear();
    // Text that is no number costs only its own field. The record is updated in place in this
    // mode, so volume keeps the -7 of the load before and does not return to 5.
    store->SetString("int32/settings/volume", "loud");
    EXPECT_TRUE(system.TryLoad(loaded));
    EXPECT_EQ(loaded.volume, -7);
    EXPECT_NE(log.Messages(engine::LogLevel::Warning).at(0).find("\"loud\""), std::string::npos);
}

TEST_F(SaveLoadSystemTest, UndecodablePreferenceTextFailsTheLoad) {
    Settings<kPrefsJson> record;
    record.volume = 1;
    EXPECT_FALSE(system.TryLoad(record));  // no key
    EXPECT_EQ(record.volume, 5);
    store->SetString("settings", "XYZ");
    // Set again so that the second failure, too, must be seen to replace the record.
    record.volume = 1;
    EXPECT_FALSE(system.TryLoad(record));
    EXPECT_EQ(record.volume, 5);
    // The single warning belongs to the undecodable text; the missing key before it counts as
    // normal and logs nothing.
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(SaveLoadSystemTest, AnUnreadableXmlFileIsKeptAside) {
    Settings<kXml> record;
    ASSERT_TRUE(system.TrySave(record));
    const std::string encoded = engine::ReadWholeFile(folder / "settings.xml").Value();
    // The encoded XML may contain line feeds between the hexadecimal digits, unlike the JSON save,
    // so they are allowed here.
    EXPECT_EQ(encoded.find_first_not_of("0123456789ABCDEF\n"), std::string::npos);
    std::ofstream(folder / "settings.xml", std::ios::binary) << "not hex";
    EXPECT_FALSE(system.TryLoad(record));
    EXPECT_FALSE(std::filesystem::exists(folder / "settings.xml"));
    const auto warnings = log.Messages(engine::LogLevel::Warning);
    // One warning says why the load failed, the next where the file went.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("it was moved to '"), std::string::npos) << warnings[1];
}

TEST_F(SaveLoadSystemTest, TheAccessPointCanBeConfigured) {
    SLComponent::Configure({std::make_shared<const engine::DataFolder>(folder.Path()), store});
    Settings<kJson> record;
    EXPECT_TRUE(SLComponent::Instance().TrySave(record));
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.json"));
    // This fixture does not reset the shared access point itself, so the test must do it before
    // the folder disappears.
    SLComponent::Replace(nullptr);
}

}  // namespace
