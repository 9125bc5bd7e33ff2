/*
 * Checks that a LogCapture sees what Log writes, with level, text and context object, also from
 * several threads at once, and that console markup turns into terminal escape codes or vanishes.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using engine::Log;
using engine::LogLevel;

TEST(LogTest, CaptureRecordsLevelsMessagesAndContext) {
    engine::World world;
    auto* object = world.CreateObject("Crate");
    engine::LogCapture capture;
    Log::Info("one");
    Log::Warning("two", object);
    Log::Error("three");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"info: one", "warning: two", "error: three"}));
    const auto entries = capture.Entries();
    EXPECT_EQ(entries[1].contextId, object->GetInstanceID());
    EXPECT_EQ(entries[1].contextName, "Crate");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "two"), 1u);
}

TEST(LogTest, MessagesMayComeFromAnyThread) {
    engine::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) Log::Info("worker");
        });
    // The count is exact once the workers are joined: 4 threads of 200 messages give 800.
    for (auto& t : threads) t.join();
    EXPECT_EQ(capture.Count(LogLevel::Info, "worker"), 800u);
}

TEST(LogTest, ConsoleMarkupBecomesTerminalColourOrIsStripped) {
    const std::string text = "<color=#FF8000>hot</color> and <b>bold</b> <unknown>";
    EXPECT_EQ(engine::RenderConsoleMarkup(text, false), "hot and bold <unknown>");
    // FF, 80 and 00 are 255, 128 and 0 in the escape code; a closing tag becomes a reset.
    EXPECT_EQ(engine::RenderConsoleMarkup(text, true),
              "\x1b[38;2;255;128;0mhot\x1b[0m and \x1b[1mbold\x1b[0m <unknown>");
    // An unparsable colour leaves the tag in place as text.
    EXPECT_EQ(engine::RenderConsoleMarkup("<color=#zzzzzz>x", false), "<color=#zzzzzz>x");
}

}  // namespace
