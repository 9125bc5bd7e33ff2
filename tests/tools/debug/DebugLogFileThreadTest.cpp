// Built twice: in the sanitizer test build, and alone with ThreadSanitizer (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/debug/DebugLogFile.h"

namespace {

// A missing or empty file both come back as an empty string, so callers that need the file to
// exist must check its text.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file is read before `file` is destroyed, so the text checked is what the appends themselves
// put on disk.
TEST(DebugLogFileThreads, FourThreadsOfAThousandMessagesEachLandOnceAndWhole) {
    testing_support::TempFolder folder;
    cubeshot::DebugLogFile file(folder / "Debugger.txt");
    file.Begin("\nheader\n");
    constexpr int kThreads = 4;
    constexpr int kMessages = 1000;
    // Long enough that a torn write would split a message across another thread's entry.
    const std::string padding(200, '.');

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&file, &padding, t] {
            for (int m = 0; m < kMessages; ++m)
                file.Append(cubeshot::DebugLogFile::Entry(
                    0, "Log", "thread " + std::to_string(t) + " message " + std::to_string(m) + " " + padding,
                    ""));
        });
    for (auto& thread : threads) thread.join();

    const std::string text = ReadAll(folder / "Debugger.txt");
    ASSERT_TRUE(text.starts_with("\nheader\n"));
    // The header "\nheader\n" is 8 characters, so the parse starts at the first entry's blank
    // line.
    std::istringstream lines(text.substr(8));
    std::set<std::string> seen;
    std::string blank, stamp, message, stack;
    int entries = 0;
    // Each entry is four lines: blank, stamp and kind, message, (empty) stack trace.
    while (std::getline(lines, blank)) {
        ASSERT_TRUE(std::getline(lines, stamp) && std::getline(lines, message) && std::getline(lines, stack));
        ASSERT_EQ(blank, "");
        ASSERT_EQ(stamp, cubeshot::DebugLogFile::FormatTime(0) + " Log");
        ASSERT_TRUE(message.ends_with(" " + padding)) << message;
        ASSERT_EQ(stack, "");
        // No repeats here and a total of 4000 below together mean that each message landed exactly
        // once.
        EXPECT_TRUE(seen.insert(message).second) << "twice: " << message;
        ++entries;
    }
    EXPECT_EQ(entries, kThreads * kMessages);
    // A sample by exact text: messages 0, 333, 666 and 999 of each thread.
    for (int t = 0; t < kThreads; ++t)
        for (int m = 0; m < kMessages; m += 333)
            EXPECT_EQ(
                seen.count("thread " + std::to_string(t) + " message " + std::to_string(m) + " " + padding),
                1u);
    EXPECT_EQ(file.pendingBytes(), 0u);
    EXPECT_EQ(file.lastError(), "");
}

// The threads loop until `stopped` is set, which happens only after Stop has returned, so Stop
// always meets threads that have not finished. The text read right after it must equal the text
// read after the joins; an append accepted in between would make the two differ.
TEST(DebugLogFileThreads, AStopWhileThreadsLogEndsTheFileWithWholeEntries) {
    testing_support::TempFolder folder;
    cubeshot::DebugLogFile file(folder / "Debugger.txt");
    file.Begin("\nheader\n");
    const std::string entry = cubeshot::DebugLogFile::Entry(0, "Log", "steady", "");
    std::atomic<bool> stopped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Keep logging well past the stop.
            for (int m = 0; m < 2000 || !stopped.load(); ++m) file.Append(entry);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    file.Stop();
    stopped.store(true);
    const std::string atStop = ReadAll(folder / "Debugger.txt");
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(ReadAll(folder / "Debugger.txt"), atStop);  // nothing after the stop
    // Empty text is allowed because the stop can come before any thread's first append.
    ASSERT_TRUE(atStop.empty() || atStop.starts_with("\nheader\n"));
    if (!atStop.empty()) {
        // All entries are the same 33 bytes, so whole ones leave no remainder: a header and two
        // entries make 74 bytes, and 74 - 8 = 66 = 2 * 33.
        EXPECT_EQ((atStop.size() - 8) % entry.size(), 0u);
    }
}

}  // namespace
