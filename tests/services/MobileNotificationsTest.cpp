/*
 * Checks that the notifications component schedules a text, cancels it, and reports its delivery
 * to analytics. The simulated tray reads its time from the fixture's `now`, so a test makes a
 * notification due by moving `now` forward and stepping a frame; the component then receives it
 * and passes an event to the recording reporter. The two are linked through the MC registry, which
 * is global and is reset after each test. In test mode the component also logs its steps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "engine/core/World.h"
#include "engine/platform/SimulatedNotificationTray.h"
#include "framework/MC.h"
#include "services/IAnalyticsReporter.h"
#include "services/MobileNotificationsComponent.h"
#include "tests/support/WorldFixture.h"

namespace {

using cubeshot::MobileNotificationsComponent;
using Clock = std::chrono::system_clock;

/// Stands in for the analytics wrapper: records every reported event.
class RecordingReporter final : public engine::ComponentOf<RecordingReporter>,
                                public cubeshot::IAnalyticsReporter {
public:
    struct Report {
        std::string eventName;
        cubeshot::AnalyticsParams params;
        bool debug = false;
    };
    void Awake() override {
        // Registering under the interface type is what lets the component find this recorder in
        // place of the real wrapper.
        cubeshot::MC::Instance().Add<cubeshot::IAnalyticsReporter>(this, cubeshot::SetMode::Force);
    }
    void ReportEvent(const std::string& eventName, const cubeshot::AnalyticsParams& params,
                     bool debug) override {
        reports.push_back({eventName, params, debug});
    }
    std::vector<Report> reports;
};

class MobileNotificationsTest : public testing_support::WorldFixture {
protected:
    MobileNotificationsTest() {
        tray = &world->AddSystem<engine::SimulatedNotificationTray>([this] { return now; });
    }
    // The registry holds a pointer to an object of this world, so it is cleared before the base
    // fixture is torn down.
    ~MobileNotificationsTest() override { cubeshot::MC::ResetInstance(); }

    MobileNotificationsComponent* MakeComponent(int texts = 3, bool testMode = false,
                                                bool withReporter = true) {
        if (withReporter) reporter = world->CreateObject("Analytics")->AddComponent<RecordingReporter>();
        auto* object = world->CreateObject("Notifications");
        // The object stays inactive until the test mode and the texts are set, because start-up
        // already depends on the mode: the test-mode test expects log lines from it.
        object->SetActive(false);
        auto* component = object->AddComponent<MobileNotificationsComponent>();
        component->useTestMode = testMode;
        // Bounds 1 and 2 leave only a delay of one hour, since the upper bound is excluded; tests
        // can rely on that exact time.
        for (int i = 0; i < texts; ++i)
            component->mobileNotificationsDatas.push_back(
                {"Title " + std::to_string(i), "Text " + std::to_string(i), "small", "large", 1, 2});
        object->SetActive(true);
        StepFrames();
        return component;
    }

    Clock::time_point now = Clock::now();
    engine::SimulatedNotificationTray* tray = nullptr;
    RecordingReporter* reporter = nullptr;
};

TEST_F(MobileNotificationsTest, AnIndexInRangePicksItsTextAndOneOutOfRangeARandomOne) {
    auto* component = MakeComponent();
    component->CreateNotification(1);
    ASSERT_NE(tray->Find(component->currentId), nullptr);
    EXPECT_EQ(tray->Find(component->currentId)->title, "Title 1");
    EXPECT_EQ(tray->Find(component->currentId)->text, "Text 1");
    EXPECT_EQ(tray->Find(component->currentId)->smallIcon, "small");
    EXPECT_TRUE(component->notificationCreated);

    std::set<std::string> picked;
    // INT_MAX and -1 probe both ends of the range check. With 120 even draws from three titles,
    // the chance of missing one is about 2 in 10^21, so comparing the whole set is stable.
    for (int round = 0; round < 40; ++round)
        for (const int index : {-1, 5, INT_MAX}) {
            component->CreateNotification(index);
            ASSERT_NE(tray->Find(component->currentId), nullptr);
            picked.insert(tray->Find(component->currentId)->title);
        }
    EXPECT_EQ(picked, (std::set<std::string>{"Title 0", "Title 1", "Title 2"}));

    const auto* channel = tray->FindChannel("channel_id");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->name, "Default Channel");
    EXPECT_EQ(channel->importance, 3);
    EXPECT_EQ(channel->description, "Generic notifications");
}

TEST_F(MobileNotificationsTest, TheDelayIsAWholeNumberOfHoursFromMinTimeToMaxTimeMinusOne) {
    auto* component = MakeComponent(1);
    component->mobileNotificationsDatas[0].MinTime = 24;
    component->mobileNotificationsDatas[0].MaxTime = 48;
    std::set<long> hours;
    for (int i = 0; i < 300; ++i) {
        now = Clock::now();
        const auto before = now;
        component->CreateNotification(0);
        const auto after = now;
        const auto fire = tray->Find(component->currentId)->fireTime;
        // Whole hours after the moment of scheduling, which lies between `before` and `after`.
        const auto whole = std::chrono::duration_cast<std::chrono::hours>(fire - before);
        // `before` and `after` are equal because nothing moves `now` in between, so the two bounds
        // together demand an exact number of hours. A time 24 h 1 s ahead would give whole = 24,
        // pass the first and fail the second.
        EXPECT_GE(fire - before, whole);
        EXPECT_LE(fire - after, whole);
        hours.insert(whole.count());
    }
    // The set is sorted, so its ends are the shortest and longest delay. The upper bound 48 is
    // excluded, and 300 rounds over 24 values make it very likely that both 24 and 47 occur.
    EXPECT_EQ(*hours.begin(), 24);
    EXPECT_EQ(*hours.rbegin(), 47);
}

TEST_F(MobileNotificationsTest, AnEmptyListOfTextsWarnsAndSchedulesNothing) {
    auto* component = MakeComponent(0);
    // Both the default and an explicit index must stop at the empty list, as there is no text to
    // fall back on.
    component->CreateNotification();
    component->CreateNotification(0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No notification texts to schedule"), 2u);
    EXPECT_EQ(tray->Count(), 0u);
    EXPECT_FALSE(component->notificationCreated);
}

TEST_F(MobileNotificationsTest, CancelTakesTheLastScheduledOneAndDoesNothingBeforeTheFirst) {
    auto* component = MakeComponent();
    tray->RegisterNotificationChannel({"other", "Other", 3, ""});
    // A notification from elsewhere shows that cancelling goes by the component's own identifier
    // and leaves the rest of the tray alone, even before the component has scheduled one.
    const int foreign = tray->SendNotification({}, "other");
    component->CancelCurrentNotification();
    EXPECT_EQ(tray->Count(), 1u);
    EXPECT_FALSE(component->notificationCreated);

    component->CreateNotification(0);
    component->CancelCurrentNotification();
    EXPECT_EQ(tray->CheckScheduledNotificationStatus(component->currentId),
              engine::NotificationTray::kUnknown);
    EXPECT_EQ(tray->CheckScheduledNotificationStatus(foreign), engine::NotificationTray::kScheduled);
    // The flag and currentId survive a cancel: the flag tells that one was created at some time,
    // not that one is pending.
    EXPECT_TRUE(component->notificationCreated);
}

TEST_F(MobileNotificationsTest, AReceivedDeliveredNotificationIsReportedAndRemovedFromTheTray) {
    auto* component = MakeComponent(3, false);
    component->CreateNotification(0);
    const int id = component->currentId;
    StepFrames();
    EXPECT_TRUE(reporter->reports.empty());  // not due yet

    now += std::chrono::hours(2);
    StepFrames();
    ASSERT_EQ(reporter->reports.size(), 1u);
    EXPECT_EQ(reporter->reports[0].eventName, "notification");
    EXPECT_EQ(reporter->reports[0].params, (cubeshot::AnalyticsParams{{"push", "delivered"}}));
    EXPECT_FALSE(reporter->reports[0].debug);
    EXPECT_EQ(tray->CheckScheduledNotificationStatus(id), engine::NotificationTray::kUnknown);
    StepFrames(3);
    EXPECT_EQ(reporter->reports.size(), 1u);  // each notification is received once
}

TEST_F(MobileNotificationsTest, TestModeLogsEachStepAndReportsWithTheDebugFlag) {
    auto* component = MakeComponent(1, true);
    EXPECT_EQ(log.Messages(engine::LogLevel::Info),
              (std::vector<std::string>{"Notification is initialize", "Notification Received"}));
    log.Clear();
    component->CreateNotification(0);
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"Notification is Create"});
    log.Clear();
    // Exactly the delay, which shows that a notification is due at its fire time and not only
    // after it.
    now += std::chrono::hours(1);
    StepFrames();
    const auto lines = log.Messages(engine::LogLevel::Info);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Notification received : " + std::to_string(component->currentId) +
                                     "\nNotification received: \n .Title: Title 0\n .Body: Text 0\n"
                                     " .Channel: channel_id\n .FireTime: "))
        << lines[0];
    ASSERT_EQ(reporter->reports.size(), 1u);
    EXPECT_TRUE(reporter->reports[0].debug);
}

TEST_F(MobileNotificationsTest, WithoutAnalyticsWithinFiveSecondsNothingIsReportedOrLogged) {
    auto* component = MakeComponent(1, true, false);
    StepSeconds(5.1f);
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);  // the registry's time-out line
    component->CreateNotification(0);
    log.Clear();
    now += std::chrono::hours(1);
    StepFrames();
    // Even test mode's line for a received notification is absent, and the notification stays in
    // the tray as delivered, so both the logging and the removal depend on a reporter having been
    // found.
    EXPECT_TRUE(log.Messages(engine::LogLevel::Info).empty());
    EXPECT_EQ(tray->CheckScheduledNotificationStatus(component->currentId),
              engine::NotificationTray::kDelivered);
}

}  // namespace
