/*
 * Checks which events an app start tracks and how the first launch date is stored and read back.
 * Each simulated start builds a new world with a fixed clock and a recording attribution SDK,
 * steps one frame and returns the tracked tokens. The world goes away after each start, so what
 * links the starts of one test is the preference stored in the shared folder. The last two tests
 * call the date helpers directly, for parsing and for counting whole days.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/AppEnvironment.h"
#include "engine/platform/WallClock.h"
#include "services/LaunchDate.h"
#include "services/OpenEventScript.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorldFixture.h"

namespace {

using cubeshot::LaunchDate;
using cubeshot::OpenEventScript;
using Clock = std::chrono::system_clock;
using std::chrono::hours;

class FixedClock final : public engine::WallClock {
public:
    explicit FixedClock(Clock::time_point now) : now_(now) {}
    Clock::time_point Current() const override { return now_; }

private:
    Clock::time_point now_;
};

class RecordingAttribution final : public engine::AttributionSdk {
public:
    explicit RecordingAttribution(std::vector<std::string>& tracked) : tracked_(tracked) {}
    void TrackEvent(const std::string& token) override { tracked_.push_back(token); }

private:
    std::vector<std::string>& tracked_;
};

class OpenEventScriptTest : public ::testing::Test {
protected:
    /// One app start at `now` on the same data folder; the tokens it tracked.
    std::vector<std::string> StartApp(Clock::time_point now) {
        // Declared before the world so that it outlives the attribution system, which holds a
        // reference to it.
        std::vector<std::string> tracked;
        engine::World world;
        world.AddSystem<engine::AppEnvironment>(engine::DataFolder(folder.Path()));
        world.AddSystem<FixedClock>(now);
        world.AddSystem<RecordingAttribution>(tracked);
        auto* object = world.CreateObject("Kestrel");
        object->AddComponent<OpenEventScript>();
        world.Step(1.0f / 60.0f);
        // Taken now because the world and its object are gone once this returns.
        persistent = world.PersistentScene().handle == object->SceneHandle();
        return tracked;
    }
    std::string StoredDate() {
        // A fresh environment on the same folder reads what was really stored, not a value held in
        // memory by the app run.
        engine::AppEnvironment environment{engine::DataFolder(folder.Path())};
        return environment.Preferences().GetString(LaunchDate::kKey, "<none>");
    }

    testing_support::TempFolder folder;
    // A fixed first launch, clear of daylight-saving changes in any zone's summer.
    const Clock::time_point first = Clock::from_time_t(1781870400);  // 2026-06-19 12:00 UTC
    bool persistent = false;
};

TEST_F(OpenEventScriptTest, TheFirstStartStoresTheDateAndTracksOnlyTheAppOpen) {
    engine::LogCapture log;
    EXPECT_EQ(StartApp(first), std::vector<std::string>{OpenEventScript::AppOpenToken});
    EXPECT_EQ(StoredDate(), LaunchDate::Format(first));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Kestrel SDK] App open event tracked"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "[Kestrel SDK] Retention event tracked"));
    EXPECT_TRUE(persistent);
}

TEST_F(OpenEventScriptTest, RetentionGoesOutAtEveryStartOfTheSecondDayOnly) {
    const std::vector<std::string> open{OpenEventScript::AppOpenToken};
    const std::vector<std::string> openAndRetention{OpenEventScript::AppOpenToken,
                                                    OpenEventScript::RetentionToken};
    // Stores `first` as the launch date, from which every case below is counted.
    StartApp(first);
    struct Case {
        int hoursLater;
        bool retention;
    };
    // Retention needs a whole-day count of exactly 1: 23 h gives 0, 24 h and 47 h give 1, and 48 h
    // gives 2. Thirty hours back gives -1, so a clock set back earns no retention.
    for (const Case& c : std::vector<Case>{{1, false},
                                           {23, false},
                                           {24, true},
                                           {30, true},
                                           {40, true},
                                           {47, true},
                                           {48, false},
                                           {50, false},
                                           {-30, false}}) {
        SCOPED_TRACE(c.hoursLater);
        EXPECT_EQ(StartApp(first + hours(c.hoursLater)), c.retention ? openAndRetention : open);
    }
    // Written once, on the first start.
    EXPECT_EQ(StoredDate(), LaunchDate::Format(first));
}

TEST_F(OpenEventScriptTest, AnUnreadableDateNeverGivesRetentionAndIsNotRewritten) {
    {
        engine::AppEnvironment environment{engine::DataFolder(folder.Path())};
        // Day first and with dots, unlike the stored form. The start 30 hours later falls in the
        // retention window, so only the unreadable date can hold the event back.
        environment.Preferences().SetString(LaunchDate::kKey, "19.06.2026 12:00:00");
    }
    EXPECT_EQ(StartApp(first + hours(30)), std::vector<std::string>{OpenEventScript::AppOpenToken});
    EXPECT_EQ(StoredDate(), "19.06.2026 12:00:00");
}

TEST(LaunchDateTest, TheStoredFormReadsBackToTheSecondAndNothingElseReads) {
    const auto moment = Clock::from_time_t(1767225599);  // the last second of 2025, UTC
    const std::string text = LaunchDate::Format(moment);
    // The stored form is month first with two-digit fields, as in "06/19/2026 12:00:00", which
    // makes 19 characters.
    ASSERT_EQ(text.size(), 19u);
    ASSERT_TRUE(LaunchDate::Parse(text));
    EXPECT_EQ(*LaunchDate::Parse(text), moment);
    // Sub-second parts are dropped, not rounded.
    EXPECT_EQ(*LaunchDate::Parse(LaunchDate::Format(moment + std::chrono::milliseconds(999))), moment);

    // Parsing takes the whole text or nothing: a trailing space, a one-digit month, a missing time
    // and days or months the calendar lacks are refused.
    for (const char* bad :
         {"", "06/19/2026", "06/19/2026 12:00:00 ", "6/19/2026 12:00:00", "02/30/2026 10:00:00",
          "13/01/2026 10:00:00", "06/19/2026 12:60:00", "2026-06-19T12:00:00", "06-19-2026 12:00:00",
          "06/19/2026 12:00:0x", "06/19/2026 12:00 PM"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(LaunchDate::Parse(bad));
    }
}

TEST(LaunchDateTest, WholeDaysTruncateTowardZero) {
    const auto t = Clock::from_time_t(1781870400);
    EXPECT_EQ(LaunchDate::WholeDays(t + hours(47) + std::chrono::minutes(59), t), 1);
    EXPECT_EQ(LaunchDate::WholeDays(t + hours(48), t), 2);
    // Truncation matters for negative spans: -47 h is about -1.96 days and gives -1, where
    // rounding down would give -2; -23 h gives 0, the same as the first day.
    EXPECT_EQ(LaunchDate::WholeDays(t - hours(47), t), -1);
    EXPECT_EQ(LaunchDate::WholeDays(t - hours(23), t), 0);
}

}  // namespace
