/*
 * Checks how saves and preferences are kept on disk, using real files in temporary folders. Atomic
 * writes go through a temporary name beside the target, reading accepts regular files up to a size
 * limit, and a damaged file is moved aside under a fresh name instead of being overwritten. The
 * preference store and the application environment build on those rules, so their tests look at
 * the files left behind as well as at the values. Several cases plant links, folders or FIFOs
 * where a file is expected, to prove that nothing hangs and that no neighbouring file is changed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEnvironment.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/PreferenceStore.h"

namespace {

using testing_support::TempFolder;

void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // bytes are on file when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so sorting is what makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileIoTest, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const auto file = folder / "save.dat";
    ASSERT_TRUE(engine::WriteFileAtomically(file, "old").IsOk());
    // The second write meets an existing target, which it has to replace without an error.
    ASSERT_TRUE(engine::WriteFileAtomically(file, "new content").IsOk());
    EXPECT_EQ(engine::ReadWholeFile(file).Value(), "new content");
    EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"save.dat"});
}

TEST(FileIoTest, AtomicWriteIntoAMissingFolderFailsWithTheReason) {
    TempFolder folder;
    const auto status = engine::WriteFileAtomically(folder / "no-such-folder" / "save.dat", "x");
    ASSERT_FALSE(status.IsOk());
    EXPECT_NE(status.Error().find("No such file or directory"), std::string::npos) << status.Error();
}

TEST(FileIoTest, ReadingRefusesMissingOversizedAndNonRegularFiles) {
    TempFolder folder;
    EXPECT_FALSE(engine::ReadWholeFile(folder / "missing"));
    WriteRaw(folder / "big", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
    const auto big = engine::ReadWholeFile(folder / "big", 99);
    ASSERT_FALSE(big);
    EXPECT_NE(big.Error().find("larger than 99 bytes"), std::string::npos);
    EXPECT_TRUE(engine::ReadWholeFile(folder / "big", 100));
    // A folder can be opened on POSIX, so it has to be refused by its type.
    EXPECT_FALSE(engine::ReadWholeFile(folder.Path()));
}

TEST(FileIoTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    TempFolder folder;
    const auto fifo = folder / "save.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for reading normally blocks until a writer appears. Running the read on
    // another thread lets the test time out instead of hanging.
    auto read = std::async(std::launch::async, [&fifo] { return engine::ReadWholeFile(fifo); });
    // The reader must be released before failing, because the future returned by std::async waits
    // for its thread when it is destroyed.
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets the blocked open return
        read.wait();
        FAIL() << "opening the FIFO waited for a writer";
    }
    const auto result = read.get();
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("is not a regular file"), std::string::npos) << result.Error();
}

/// What the atomic writer may find at its temporary file's name, left by an earlier run.
enum class Leftover { File, LinkToAFile, DanglingLink, EmptyFolder, FullFolder };

TEST(FileIoTest, AtomicWriteIsNeitherRedirectedNorBlockedByALeftoverTemporary) {
    for (const auto leftover : {Leftover::File, Leftover::LinkToAFile, Leftover::DanglingLink,
                                Leftover::EmptyFolder, Leftover::FullFolder}) {
        SCOPED_TRACE(static_cast<int>(leftover));
        TempFolder folder;
        const auto file = folder / "engineconfig.slsy";
        // The name the writer itself uses for its temporary. The test depends on that, since a
        // leftover under another name would not be in its way.
        const auto temporary = folder / "engineconfig.slsy.tmp";
        const auto victim = folder / "victim";
        // Writing through a planted link would change this file, so its unchanged content proves
        // that the link was not followed.
        WriteRaw(victim, "someone else's");
        switch (leftover) {
            case Leftover::File:
                WriteRaw(temporary, "half a save");
                break;
            case Leftover::LinkToAFile:
                std::filesystem::create_symlink(victim, temporary);
                break;
            case Leftover::DanglingLink:
                // Opening this link for writing in the ordinary way would create "nowhere", which
                // is checked for below.
                std::filesystem::create_symlink(folder / "nowhere", temporary);
                break;
            case Leftover::EmptyFolder:
                std::filesystem::create_directory(temporary);
                break;
            case Leftover::FullFolder:
                std::filesystem::create_directory(temporary);
                // A folder with something in it cannot be removed by a plain rmdir, so this case
                // asks more of the writer than the empty one.
                WriteRaw(temporary / "inside", "x");
                break;
        }
        ASSERT_TRUE(engine::WriteFileAtomically(file, "the save").IsOk());
        // The second write shows that the first left the temporary name usable again.
        ASSERT_TRUE(engine::WriteFileAtomically(file, "the next save").IsOk());
        EXPECT_EQ(engine::ReadWholeFile(file).Value(), "the next save");
        EXPECT_EQ(engine::ReadWholeFile(victim).Value(), "someone else's");
        EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
        // symlink_status looks at the name itself. A plain exists() follows links and would report
        // a remaining dangling link as absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
    }
}

TEST(FileIoTest, MovingAsideNeverReusesAName) {
    TempFolder folder;
    const auto file = folder / "engineconfig.slsy";
    WriteRaw(file, "first");
    const auto first = engine::MoveAside(file);
    WriteRaw(file, "second");
    // The second move follows at once from the same original name, so the new name has to be
    // unique even for moves made in quick succession.
    const auto second = engine::MoveAside(file);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Value(), second.Value());
    // rfind with position 0 tests only the start of the name, so whatever follows the prefix is
    // left open.
    EXPECT_EQ(first.Value().filename().string().rfind("engineconfig.slsy.unreadable-", 0), 0u);
    EXPECT_EQ(engine::ReadWholeFile(first.Value()).Value(), "first");
    EXPECT_EQ(engine::ReadWholeFile(second.Value()).Value(), "second");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(DataFolderTest, OnlyPlainFileNamesResolve) {
    const engine::DataFolder folder("/data");
    EXPECT_EQ(folder.PathOf("engineconfig.slsy").Value(), std::filesystem::path("/data/engineconfig.slsy"));
    // The backslash is refused too, although POSIX allows it in a file name.
    for (const char* bad : {"", ".", "..", "../escape", "a/b", "/etc/passwd", "a\\b"})
        EXPECT_FALSE(folder.PathOf(bad)) << bad;
    // The explicit length keeps the zero byte in the string. As a plain literal it would end at
    // the "a", which is a valid name.
    EXPECT_FALSE(folder.PathOf(std::string("a\0b", 3)));
}

TEST(DataFolderTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    TempFolder folder;
    WriteRaw(folder / "engineconfig.slsy", "kept");
    WriteRaw(folder / "engineconfig.slsy.tmp", "half a save");
    WriteRaw(folder / "outside", "kept");
    // Removing this entry must delete the link and leave its target, "outside", as it was.
    std::filesystem::create_symlink(folder / "outside", folder / "preferences.json.tmp");
    std::filesystem::create_directory(folder / "empty.tmp");
    std::filesystem::create_directory(folder / "full.tmp");
    WriteRaw(folder / "full.tmp" / "inside", "kept");
    engine::DataFolder(folder.Path()).RemoveLeftoverTemporaries();
    // Six entries become three: the file, the link and the empty folder ending in .tmp go, while
    // the folder with content stays.
    EXPECT_EQ(FileNames(folder.Path()),
              (std::vector<std::string>{"engineconfig.slsy", "full.tmp", "outside"}));
    EXPECT_EQ(engine::ReadWholeFile(folder / "outside").Value(), "kept");
}

TEST(PreferenceStoreTest, ValuesSurviveAReopen) {
    TempFolder folder;
    const auto file = folder / engine::PreferenceStore::kFileName;
    {
        engine::PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("LaunchDate"));
        EXPECT_EQ(store.GetString("LaunchDate", "none"), "none");
        store.SetString("LaunchDate", "12/22/2026 21:00:00");
        store.SetString("other", "1");
        store.SetString("other", "2");
        // Deleting a key that was never set must do no harm to the others.
        store.DeleteKey("missing");
    }
    engine::PreferenceStore reopened(file);
    EXPECT_TRUE(reopened.HasKey("LaunchDate"));
    EXPECT_EQ(reopened.GetString("LaunchDate"), "12/22/2026 21:00:00");
    EXPECT_EQ(reopened.GetString("other"), "2");
    reopened.DeleteKey("other");
    // A separate store reads the file while the first is still open, so the deletion must already
    // be on disk and not wait for the destructor.
    EXPECT_FALSE(engine::PreferenceStore(file).HasKey("other"));
}

TEST(PreferenceStoreTest, AnUnreadableFileIsMovedAsideWithAWarning) {
    TempFolder folder;
    const auto file = folder / engine::PreferenceStore::kFileName;
    // JSON cut off in the middle of an array, as an interrupted write could leave it.
    WriteRaw(file, "{\"entries\": [");
    // Capturing has to begin before the store is built, since the warning is logged while it opens
    // the file.
    engine::LogCapture log;
    engine::PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("x"));
    const auto warnings = log.Messages(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not be read"), std::string::npos);
    EXPECT_NE(warnings[0].find("it was moved to '" + file.string() + ".unreadable-"), std::string::npos)
        << warnings[0];
    // The damaged file no longer holds the name, so this write creates a new one beside it.
    store.SetString("x", "y");
    EXPECT_EQ(FileNames(folder.Path()).size(), 2u);  // the new store and the original, kept
}

TEST(PreferenceStoreTest, AFifoAsTheFileIsMovedAsideWithoutWaitingForAWriter) {
    TempFolder folder;
    const auto file = folder / engine::PreferenceStore::kFileName;
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    engine::LogCapture log;
    // The store is built on another thread for the same reason as in the FIFO read test, and
    // handed back through a pointer.
    auto open =
        std::async(std::launch::async, [&file] { return std::make_unique<engine::PreferenceStore>(file); });
    if (open.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));  // lets the blocked open return
        open.wait();
        FAIL() << "opening the preferences waited for a writer";
    }
    const auto store = open.get();
    const auto warnings = log.Messages(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'" + file.string() + "'"), std::string::npos) << warnings[0];
    store->SetString("x", "y");
    // The name now belongs to an ordinary file. Had the FIFO stayed in place, the saved value
    // would have had nowhere to persist.
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(FileNames(folder.Path()).size(), 2u);  // the new store and the FIFO, kept aside
}

TEST(AppEnvironmentTest, CreatesTheDataFolderAndCarriesTheBuildStrings) {
    TempFolder folder;
    // Neither folder level exists yet, so the environment has to create both before the
    // preferences can be written.
    engine::AppEnvironment environment(engine::DataFolder(folder / "nested" / "data"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "nested" / "data"));
    environment.Preferences().SetString("k", "v");
    EXPECT_TRUE(std::filesystem::exists(folder / "nested" / "data" / engine::PreferenceStore::kFileName));
    const auto& info = environment.Info();
    // The expected version is a macro set outside this code, so the test follows the build and
    // needs no edit when the number changes.
    EXPECT_EQ(info.version, CUBESHOT_VERSION);
    EXPECT_FALSE(info.productName.empty());
    EXPECT_FALSE(info.buildId.empty());
    EXPECT_FALSE(info.engineVersion.empty());
}

}  // namespace
