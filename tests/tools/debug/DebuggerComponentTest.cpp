/*
 * Checks how the logging component turns log messages into Debugger.txt over one or more runs.
 * StartRun stands for a fresh launch: it resets the shared state and builds a new world over the
 * same folder, so a test can call it twice to see how earlier text is carried over. Messages then
 * go through the engine's log, and the tests compare the whole file with its times masked.
 * Failures are provoked by changing permissions on the file or folder, which must be put back
 * before the results are read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/AppEnvironment.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorldFixture.h"
#include "tools/debug/DebugLogFile.h"
#include "tools/debug/DebuggerComponent.h"

namespace {

using cubeshot::DebuggerComponent;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every local date and time ("MM/dd/yyyy HH:mm:ss") as "<time>", so that whole files can be
/// compared.
std::string WithoutTimes(const std::string& text) {
    // A '0' in the shape stands for any digit; the other characters must match exactly.
    constexpr std::string_view kShape = "00/00/0000 00:00:00";
    // Reads 19 characters from `at` without a bounds check, so the caller must first make sure
    // that many remain.
    auto matches = [&](std::size_t at) {
        for (std::size_t i = 0; i < kShape.size(); ++i) {
            const char c = text[at + i];
            if (kShape[i] == '0' ? (c < '0' || c > '9') : c != kShape[i]) return false;
        }
        return true;
    };
    std::string out;
    std::size_t i = 0;
    // A match is replaced and skipped whole, otherwise one character is copied: "\n01/05/2026
    // 17:04:09 Log" becomes "\n<time> Log".
    while (i < text.size()) {
        if (i + kShape.size() <= text.size() && matches(i)) {
            out += "<time>";
            i += kShape.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Built from the AppInfo in StartRun, with company and product names joined without a space; the
// two must change together.
constexpr const char* kHeader = "\nCubeshotStudio desktop 0.1.0v\nabc123 engine-1 <time>\n";

class DebuggerComponentTest : public ::testing::Test {
protected:
    DebuggerComponentTest() { DebuggerComponent::ResetShared(); }
    // The world is destroyed before the shared state is reset, and the reset keeps one test's
    // state from reaching the next.
    ~DebuggerComponentTest() override {
        world.reset();
        DebuggerComponent::ResetShared();
    }

    /// A new run: a world over the same data folder with the component started.
    DebuggerComponent* StartRun(bool keepOldVersion = true) {
        DebuggerComponent::ResetShared();
        world = std::make_unique<engine::World>(1u);
        engine::AppInfo info{"Cubeshot", "Studio", "desktop", "0.1.0", "abc123", "engine-1"};
        world->AddSystem<engine::AppEnvironment>(engine::DataFolder(folder.Path()), info);
        auto* object = world->CreateObject("Debugger");
        // The object stays inactive while the component is added, so that `keepOldVersion` is set
        // before activation and the first step.
        object->SetActive(false);
        auto* component = object->AddComponent<DebuggerComponent>();
        component->keepOldVersion = keepOldVersion;
        object->SetActive(true);
        world->Step(1.0f / 60.0f);
        return component;
    }
    std::string File() const { return ReadAll(folder / "Debugger.txt"); }

    testing_support::TempFolder folder;
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
};

TEST_F(DebuggerComponentTest, FirstRunHoldsAnEmptyLineTheHeaderAndOneBlockPerMessage) {
    auto* component = StartRun();
    EXPECT_TRUE(component->state);
    EXPECT_EQ(component->path, (folder / "Debugger.txt").string());
    EXPECT_FALSE(std::filesystem::exists(folder / "Debugger.txt"));  // untouched until a message

    engine::Log::Info("first");
    engine::Log::Warning("second");
    engine::Log::Error("third");
    EXPECT_EQ(WithoutTimes(File()), std::string(kHeader) +
                                        "\n<time> Log\nfirst\n\n"
                                        "\n<time> Warning\nsecond\n\n"
                                        "\n<time> Error\nthird\n\n");
}

// Earlier text is nested, not appended to: the new file is an empty line, the whole first file,
// then the second run's header and entries.
TEST_F(DebuggerComponentTest, SecondRunHoldsTheFirstRunsTextUnderItsOwnHeader) {
    StartRun();
    engine::Log::Info("run one");
    const std::string first = File();

    StartRun();
    EXPECT_EQ(File(), first);  // the earlier file stays until the new run's first message
    engine::Log::Info("run two");
    EXPECT_EQ(File().substr(0, first.size() + 1), "\n" + first);
    EXPECT_EQ(WithoutTimes(File()), "\n" + WithoutTimes(first) + kHeader + "\n<time> Log\nrun two\n\n");
}

TEST_F(DebuggerComponentTest, WithoutKeepOldVersionTheFirstMessageOverwritesTheFile) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // run starts.
    std::ofstream(folder / "Debugger.txt") << "earlier runs";
    StartRun(false);
    EXPECT_EQ(File(), "earlier runs");
    engine::Log::Info("fresh");
    EXPECT_EQ(WithoutTimes(File()), std::string(kHeader) + "\n<time> Log\nfresh\n\n");
}

TEST_F(DebuggerComponentTest, AnEarlierFileThatCannotBeReadIsSetAsideNotOverwritten) {
    testing_support::PermissionsEnforced enforced;
    std::ofstream(folder / "Debugger.txt") << "earlier runs";
    ASSERT_TRUE(testing_support::PermissionsEnforced::DenyReading(folder / "Debugger.txt"));
    StartRun();
    engine::Log::Info("fresh");
    EXPECT_EQ(WithoutTimes(File()), std::string(kHeader) + "\n<time> Log\nfresh\n\n");
    int kept = 0;
    // The name's ending is not fixed, so the file set aside is found by its prefix; it must be
    // made readable again before its text can be compared.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().starts_with("Debugger.txt.unreadable-")) {
            ::chmod(entry.path().c_str(), 0600);
            EXPECT_EQ(ReadAll(entry.path()), "earlier runs");
            ++kept;
        }
    EXPECT_EQ(kept, 1);
}

// The pause ends logging for the rest of the run: neither the resume nor the quit adds anything,
// and only the message from before the pause is in the file.
TEST_F(DebuggerComponentTest, NothingIsWrittenAfterAPauseAndResumingDoesNotResubscribe) {
    StartRun();
    engine::Log::Info("before");
    world->SendApplicationPause(true);
    engine::Log::Info("while paused");
    world->SendApplicationPause(false);
    engine::Log::Info("after resuming");
    world->SendApplicationQuit();
    EXPECT_EQ(WithoutTimes(File()), std::string(kHeader) + "\n<time> Log\nbefore\n\n");
}

TEST_F(DebuggerComponentTest, MessagesFromFourThreadsEachReachTheFileOnce) {
    StartRun();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int m = 0; m < 1000; ++m)
                engine::Log::Info("t" + std::to_string(t) + " m" + std::to_string(m));
        });
    for (auto& thread : threads) thread.join();
    const std::string text = File();
    for (int t = 0; t < 4; ++t)
        for (int m = 0; m < 1000; m += 97) {
            // The newlines keep "t0 m1" from matching inside "t0 m10".
            const std::string line = "\nt" + std::to_string(t) + " m" + std::to_string(m) + "\n";
            const auto at = text.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            // Searching again from one past the first hit finds a second copy if there is one.
            EXPECT_EQ(text.find(line, at + 1), std::string::npos) << line;
        }
    EXPECT_EQ(log.Entries().size(), 4000u);
}

// No message is logged before the folder is locked, so the file does not exist yet and its
// creation is what fails. The failed text stays pending and goes out ahead of the next message,
// with the header still first.
TEST_F(DebuggerComponentTest, AWriteFailureIsCaughtLogsNothingAndIsHealedByTheNextMessage) {
    testing_support::PermissionsEnforced enforced;
    StartRun();
    log.Clear();
    ::chmod(folder.Path().c_str(), 0500);  // no new files in the folder
    engine::Log::Info("lost for now");
    // The capture was cleared just before, so this exact match would fail if the handler had
    // reported its own error through the log.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"info: lost for now"});  // the handler logged nothing
    ::chmod(folder.Path().c_str(), 0700);
    engine::Log::Info("written");
    EXPECT_EQ(WithoutTimes(File()), std::string(kHeader) +
                                        "\n<time> Log\nlost for now\n\n"
                                        "\n<time> Log\nwritten\n\n");
}

// The folder is still locked during the pause, so the last attempt to write fails too, and only
// then is a warning logged.
TEST_F(DebuggerComponentTest, TextStillUnwrittenAtThePauseIsReportedOnce) {
    testing_support::PermissionsEnforced enforced;
    StartRun();
    ::chmod(folder.Path().c_str(), 0500);
    engine::Log::Info("never written");
    // Clearing here leaves only what the pause itself logs.
    log.Clear();
    world->SendApplicationPause(true);
    ::chmod(folder.Path().c_str(), 0700);
    // Must hold before the first element is read below.
    ASSERT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning)[0].starts_with("DebuggerComponent: "))
        << log.Lines()[0];
    EXPECT_FALSE(std::filesystem::exists(folder / "Debugger.txt"));
}

TEST(DebugLogFileFormat, TimesAreMonthDayYearOnA24HourClock) {
    // tm counts years from 1900 and months from 0, so these fields mean 5 January 2026.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 17;
    local.tm_min = 4;
    local.tm_sec = 9;
    // A negative value lets mktime work out daylight saving itself. It reads the fields as local
    // time and FormatTime prints local time, so the result does not depend on the machine's zone.
    local.tm_isdst = -1;
    EXPECT_EQ(cubeshot::DebugLogFile::FormatTime(std::mktime(&local)), "01/05/2026 17:04:09");
}

}  // namespace
