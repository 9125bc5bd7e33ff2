#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
    for (int run = 0; run < 60; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) LogForever(path, earlier, run);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = ReadAll(path);
        if (now != earlier) {
            const std::string start =
                (earlier.empty() ? "" : "\n" + earlier) + "\nrun " + std::to_string(run) + "\n";
            ASSERT_TRUE(now.starts_with(start)) << "run " << run << " lost the earlier text";
            ASSERT_TRUE(WholeEntries(std::string_view(now).substr(start.size())))
                << "run " << run << " left a torn entry";
            ++changed;
            // Keep the file small: the next run starts over from this run's start text.
            earlier = now.substr(0, start.size() + EntryNumber(0).size());
            std::ofstream(path, std::ios::binary | std::ios::trunc) << earlier;
        }
    }
    EXPECT_GT(changed, 5);  // enough kills landed after the first entry
}

}  // namespace
