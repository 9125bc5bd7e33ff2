/*
 * Checks the file of JSON lines that simulated analytics and attribution report into. Both can
 * share one JsonLinesFile, which appends each report as a line of its own, and the tests read the
 * file back to compare its text. They cover awkward characters, a last line cut short by an
 * earlier run, a folder that does not exist yet, and a process killed in the middle of reporting.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SimulatedAnalytics.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::JsonLinesFile;
using engine::SimulatedAnalyticsSdk;

std::vector<std::string> ReadLines(const std::filesystem::path& path, bool* endsWithBreak = nullptr) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // getline gives the same result for a last line with or without its break, so that fact has to
    // be taken from the raw text.
    if (endsWithBreak != nullptr) *endsWithBreak = !text.empty() && text.back() == '\n';
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) lines.push_back(line);
    return lines;
}

TEST(SimulatedAnalyticsTest, EachEventIsOneJsonLineWithItsEntriesInOrderAndNoParamsWithoutAMap) {
    testing_support::TempFolder folder;
    engine::LogCapture log;
    // Both reporters write to this one file, so their lines appear in the order of the calls.
    auto file = std::make_shared<JsonLinesFile>(folder / SimulatedAnalyticsSdk::kFileName);
    SimulatedAnalyticsSdk analytics(file);
    engine::SimulatedAttributionSdk attribution(file);
    attribution.TrackEvent("q7k2mx");
    analytics.ReportEvent("Gun_Upgrade", {{"Gun_Upgrade", "Gun_Shotgun_Damage"}, {"Level_N", "Level_3"}});
    analytics.ReportEvent("bare");
    // An empty map still writes "params":[], whereas the call without a map leaves the key out.
    analytics.ReportEvent("empty", {});
    // Quotes, a backslash, breaks, a control character and multi-byte text would spoil the line if
    // they were written unescaped or damaged.
    analytics.ReportEvent("odd \"name\"", {{"back\\slash", "line\nbreak\ttab\x01"}, {"utf8", "é✓"}});

    bool endsWithBreak = false;
    const auto lines = ReadLines(file->path(), &endsWithBreak);
    EXPECT_TRUE(endsWithBreak);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"attribution":"q7k2mx"})");
    EXPECT_EQ(
        lines[1],
        R"({"event":"Gun_Upgrade","params":[["Gun_Upgrade","Gun_Shotgun_Damage"],["Level_N","Level_3"]]})");
    EXPECT_EQ(lines[2], R"({"event":"bare"})");
    EXPECT_EQ(lines[3], R"({"event":"empty","params":[]})");
    // Whatever the texts hold, every line is JSON that reads back to them, entries in order.
    const auto parsed = nlohmann::ordered_json::parse(lines[4], nullptr, false);
    // Exceptions are turned off in the parse call, so bad JSON arrives as a discarded value that
    // can be reported with its text.
    ASSERT_FALSE(parsed.is_discarded()) << lines[4];
    EXPECT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed["event"], "odd \"name\"");
    using Pairs = std::vector<std::vector<std::string>>;
    EXPECT_EQ(parsed["params"].get<Pairs>(),
              (Pairs{{"back\\slash", "line\nbreak\ttab\x01"}, {"utf8", "é✓"}}));
    // Each reporter counts its own events: four analytics calls, and one attribution call in the
    // same file.
    EXPECT_EQ(analytics.Count(), 4);
    EXPECT_EQ(attribution.Count(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Analytics: " + lines[2]));
}

TEST(SimulatedAnalyticsTest, ALineCutShortByACrashStaysApartFromTheNextRunsLines) {
    testing_support::TempFolder folder;
    const auto path = folder / "analytics.jsonl";
    {
        std::ofstream out(path, std::ios::binary);
        // The second line has no break. Appending directly would give
        // {"event":"cut{"event":"next"} and lose the new event as well.
        out << "{\"event\":\"whole\"}\n{\"event\":\"cut";
    }
    JsonLinesFile file(path);
    ASSERT_TRUE(file.Append(R"({"event":"next"})"));
    // A second append shows that the extra break is added once and leaves no empty line between
    // later entries.
    ASSERT_TRUE(file.Append(R"({"event":"after"})"));
    EXPECT_EQ(ReadLines(path), (std::vector<std::string>{R"({"event":"whole"})", R"({"event":"cut)",
                                                         R"({"event":"next"})", R"({"event":"after"})"}));
}

TEST(SimulatedAnalyticsTest, AWriteThatFailsDropsItsLineWithOneWarningAndLaterLinesAreWritten) {
    testing_support::TempFolder folder;
    engine::LogCapture log;
    JsonLinesFile file(folder / "missing-folder" / "analytics.jsonl");
    EXPECT_FALSE(file.Append("{}"));
    EXPECT_FALSE(file.Append("{}"));
    // Two lines were dropped but one warning is logged, so a lasting failure does not flood the
    // log.
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
    std::filesystem::create_directories(folder / "missing-folder");
    // The same object recovers once the folder exists, and the two dropped lines are not written
    // afterwards.
    EXPECT_TRUE(file.Append(R"({"event":"back"})"));
    EXPECT_EQ(ReadLines(file.path()), std::vector<std::string>{R"({"event":"back"})"});
}

// A process killed while it reports keeps every line whose report had returned: nothing waits
// in a buffer.
TEST(SimulatedAnalyticsTest, AKilledProcessKeepsEveryLineReportedBeforeTheKill) {
    testing_support::TempFolder folder;
    const auto path = folder / "analytics.jsonl";
    // The child sends each index through this pipe after its report has returned, which tells the
    // parent which lines must be in the file.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        engine::Log::SetConsoleEnabled(false);
        SimulatedAnalyticsSdk analytics(std::make_shared<JsonLinesFile>(path));
        // The loop has no end, so the child never runs on into the parent's checks. It stops by
        // the kill or by _exit, which skips the test framework's own shutdown.
        for (int i = 0;; ++i) {
            analytics.ReportEvent("e", {{"i", std::to_string(i)}});
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    int reported = -1;
    // Indices 0 to 199 are read before the kill. The parent has closed its write end, so a child
    // that dies early makes read return 0 instead of blocking.
    for (int i = 0; i < 200; ++i)
        if (::read(pipeFds[0], &reported, sizeof reported) != sizeof reported) break;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    ASSERT_GE(reported, 199);

    const auto lines = ReadLines(path);
    // The child may have written more lines by the time it is killed, and the last may be cut, so
    // only lines up to the last acknowledged index are compared.
    ASSERT_GE(lines.size(), static_cast<std::size_t>(reported + 1));
    for (int i = 0; i <= reported; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)],
                  R"({"event":"e","params":[["i",")" + std::to_string(i) + R"("]]})");
}

}  // namespace
