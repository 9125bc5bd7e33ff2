#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "tests/support/TempFolder.h"
#include "tools/debug/DebugLogFile.h"

namespace {

using cubeshot::DebugLogFile;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string EntryNumber(int n) {
    // Lengths vary, so that a torn entry cannot pass for a whole one.
    return DebugLogFile::Entry(0, "Log", "entry " + std::to_string(n) + " " + std::string(n % 173, '#'), "");
}

/// A run as the game makes one: the earlier file's text, a header, then entries until killed.
[[noreturn]] void LogForever(const std::filesystem::path& path, const std::string& earlier, int run) {
    DebugLogFile file(path);
    file.Begin((earlier.empty() ? "" : "\n" + earlier) + "\nrun " + std::to_string(run) + "\n");
    for (int n = 0;; ++n) file.Append(EntryNumber(n));
}

/// The earlier file's text as the next run reads it; a run killed before its first entry leaves
/// no file at all.
std::string AsTheNextRunReads(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) return "";
    auto text = DebugLogFile::ReadEarlier(path);
    EXPECT_TRUE(text) << text.Error();
    return text ? text.Value() : "";
}

void Overwrite(const std::filesystem::path& path, std::string_view text) {
    // In place (same inode), as a kill leaves the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

/// True when `text` is whole entries 0, 1, 2... and nothing else.
bool WholeEntries(std::string_view text) {
    for (int n = 0; !text.empty(); ++n) {
        const std::string entry = EntryNumber(n);
        if (!text.starts_with(entry)) return false;
        text.remove_prefix(entry.size());
    }
    return true;
}

TEST(DebugLogFileCrashTest, ARunKilledAtAnyMomentLeavesTheEarlierFileOrItFollowedByWholeEntries) {
    testing_support::TempFolder folder;
    const auto path = folder / "Debugger.txt";
    std::mt19937 random(20261223);
    std::string earlier;
    int changed = 0;
    int repaired = 0;
    // A loaded machine can make the first entry (its flush to disk) outlast the window, so the
    // window widens after every run that ended before it, and runs go on until enough landed.
    std::uint32_t windowMicroseconds = 3000;
    for (int run = 0; run < 60 || (changed <= 5 && run < 1000); ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) LogForever(path, earlier, run);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % windowMicroseconds));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string onDisk = ReadAll(path);
        const std::string now = AsTheNextRunReads(path);
        repaired += now != onDisk;
        if (now != earlier) {
            const std::string start =
                (earlier.empty() ? "" : "\n" + earlier) + "\nrun " + std::to_string(run) + "\n";
            ASSERT_TRUE(now.starts_with(start)) << "run " << run << " lost the earlier text";
            ASSERT_TRUE(WholeEntries(std::string_view(now).substr(start.size())))
                << "run " << run << " left a torn entry";
            ++changed;
            // Keep the file small: the next run starts over from this run's start text.
            earlier = now.substr(0, start.size() + EntryNumber(0).size());
            Overwrite(path, earlier);
        } else {
            windowMicroseconds = std::min(windowMicroseconds * 5 / 4, 200'000u);
        }
    }
    EXPECT_GT(changed, 5);  // enough kills landed after the first entry
    RecordProperty("changed", changed);
    RecordProperty("repaired", repaired);
}

/// A run that wrote `start` and entries 0 to count - 1 and then stopped; returns its text.
std::string WriteRun(const std::filesystem::path& path, const std::string& start, int count) {
    DebugLogFile file(path);
    file.Begin(start);
    std::string text = start;
    for (int n = 0; n < count; ++n) {
        file.Append(EntryNumber(n));
        text += EntryNumber(n);
    }
    EXPECT_EQ(file.pendingBytes(), 0u);
    return text;
}

TEST(DebugLogFileCrashTest, TheNextRunDropsAnAppendCutShortAndKeepsEverythingBeforeIt) {
    testing_support::TempFolder folder;
    const auto path = folder / "Debugger.txt";
    const std::string whole = WriteRun(path, "\nearlier\nrun 1\n", 3);
    const std::size_t lastAt = whole.size() - EntryNumber(2).size();
    const std::string before = whole.substr(0, lastAt);

    for (const std::size_t cut : {lastAt + 1, lastAt + EntryNumber(2).size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        Overwrite(path, whole.substr(0, cut));
        EXPECT_EQ(AsTheNextRunReads(path), before);
        EXPECT_EQ(ReadAll(path), before);  // cut on disk too
        EXPECT_EQ(AsTheNextRunReads(path), before);
    }
    // Killed before the append wrote a byte, or after its last one: nothing to drop.
    for (const std::size_t cut : {lastAt, whole.size()}) {
        Overwrite(path, whole.substr(0, cut));
        EXPECT_EQ(AsTheNextRunReads(path), whole.substr(0, cut));
    }
}

TEST(DebugLogFileCrashTest, WithoutASoundRecordOfTheAppendTheFileIsKeptAsItIs) {
    testing_support::TempFolder folder;
    const auto path = folder / "Debugger.txt";
    const auto record = DebugLogFile::AppendRecordOf(path);
    WriteRun(folder / "Other.txt", "\nother\n", 3);
    const std::string ofAnotherFile = ReadAll(DebugLogFile::AppendRecordOf(folder / "Other.txt"));
    const std::string whole = WriteRun(path, "\nrun 1\n", 3);
    const std::string sound = ReadAll(record);
    ASSERT_FALSE(sound.empty());
    const std::string torn = whole.substr(0, whole.size() - 3);

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a record", "before 10 after 20\n"},
        {"a byte short", sound.substr(0, sound.size() - 1)},
        {"followed by more", sound + "1"},
        {"a record of another file", ofAnotherFile},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        Overwrite(path, torn);
        Overwrite(record, content);
        EXPECT_EQ(AsTheNextRunReads(path), torn);
        EXPECT_EQ(ReadAll(path), torn);
    }
    std::filesystem::remove(record);
    EXPECT_EQ(AsTheNextRunReads(path), torn);
}

TEST(DebugLogFileCrashTest, ANewRunsFileIsNeverCutByTheEarlierRunsRecord) {
    testing_support::TempFolder folder;
    const auto path = folder / "Debugger.txt";
    const std::string first = WriteRun(path, "\nrun 1\n", 3);
    // The new run's start text and first entry end inside the earlier run's last append.
    const std::size_t inside = first.size() - EntryNumber(2).size() / 2;
    const std::string second = WriteRun(path, std::string(inside - EntryNumber(0).size(), 'x'), 1);
    ASSERT_EQ(second.size(), inside);
    EXPECT_EQ(AsTheNextRunReads(path), second);
}

/// Limits the size of files this process writes, as a full disk would; writes past the limit
/// end short and then fail.
class FileSizeLimit {
public:
    FileSizeLimit() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    void Set(std::size_t bytes) const {
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void Lift() const { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

TEST(DebugLogFileCrashTest, AnAppendThatFailedPartwayIsDroppedWholeUnlessItsRestIsWritten) {
    testing_support::TempFolder folder;
    const std::string start = "\nrun 1\n";
    const std::string kept = start + EntryNumber(0) + EntryNumber(1);
    const std::string second = EntryNumber(2);
    FileSizeLimit limit;
    {
        DebugLogFile file(folder / "Debugger.txt");
        file.Begin(start);
        file.Append(EntryNumber(0));
        file.Append(EntryNumber(1));
        limit.Set(kept.size() + 5);
        file.Append(second);  // five bytes of it land
        EXPECT_EQ(file.pendingBytes(), second.size() - 5);
        limit.Set(kept.size() + second.size() + 3);
        file.Append(EntryNumber(3));  // the rest of it and three bytes of the next land
        EXPECT_EQ(ReadAll(folder / "Debugger.txt"), kept + second + EntryNumber(3).substr(0, 3));
        limit.Lift();
    }  // the run ends with text pending
    // The unfinished append began with entry 2.
    EXPECT_EQ(AsTheNextRunReads(folder / "Debugger.txt"), kept);

    {
        DebugLogFile file(folder / "Healed.txt");
        file.Begin(start);
        file.Append(EntryNumber(0));
        file.Append(EntryNumber(1));
        limit.Set(kept.size() + 5);
        file.Append(second);
        limit.Lift();
        file.Append(EntryNumber(3));
        EXPECT_EQ(file.pendingBytes(), 0u);
    }
    EXPECT_EQ(AsTheNextRunReads(folder / "Healed.txt"), kept + second + EntryNumber(3));
}

}  // namespace
