/*
 * Pins down when the analytics wrapper passes an event to its backends and what it logs when it
 * does not. Two journal backends append their calls to one shared list, so a test can compare
 * order and content, while the captured log shows the wrapper's own lines. The outcome depends on
 * the platform flag, the list of backends and the initializer's static dependency flag. Later
 * tests build level data, look the wrapper up in the registry, and add and remove initialization
 * handlers from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AppEnvironment.h"
#include "framework/MC.h"
#include "services/Analytics.h"
#include "services/AnalyticsWrapper.h"
#include "services/BackendInitializer.h"
#include "services/IAnalyticsReporter.h"
#include "services/LevelAnalyticsData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorldFixture.h"

namespace cubeshot {
/// Stands in for the backend's dependency resolution.
struct BackendInitializerAccess {
    static void SetFixDependencies(bool value) { BackendInitializer::SetFixDependencies(value); }
    static void Raise() { BackendInitializer::RaiseInitialized(); }
};
}  // namespace cubeshot

namespace {

using cubeshot::AnalyticsParams;
using cubeshot::AnalyticsWrapper;
using cubeshot::BackendInitializer;
using cubeshot::LevelAnalyticsData;

/// A backend that writes what it is given into a shared journal.
class JournalBackend final : public cubeshot::IAnalytics {
public:
    JournalBackend(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void LogEvent(const std::string& eventName, const LevelAnalyticsData& data) override {
        journal_.push_back(name_ + " level " + eventName + " " + data.LevelID());
    }
    void LogEvent(const std::string& eventName, const AnalyticsParams& data) override {
        journal_.push_back(name_ + " " + eventName + " " + std::to_string(data.size()));
        // This line lands in the same log as the wrapper's output, which lets a test see whether
        // the backends ran before or after the wrapper's own lines.
        engine::Log::Info(name_ + " called");
    }

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class AnalyticsWrapperTest : public testing_support::WorldFixture {
protected:
    // Runs before the base fixture is torn down, so the registry and the initializer drop this
    // test's state before the next test reads it.
    ~AnalyticsWrapperTest() override {
        cubeshot::MC::ResetInstance();
        BackendInitializer::Reset();
    }
    AnalyticsWrapper& Wrapper(bool mobile) {
        wrapper.SetMobilePlatform(mobile);
        return wrapper;
    }
    void WithBackends() {
        wrapper.analyticsList.push_back(std::make_shared<JournalBackend>("first", journal));
        wrapper.analyticsList.push_back(std::make_shared<JournalBackend>("second", journal));
    }

    AnalyticsWrapper wrapper;
    std::vector<std::string> journal;
    // The expected log has "push" before "id", so it relies on the parameters keeping the order
    // given here rather than being sorted by key.
    const AnalyticsParams data{{"push", "delivered"}, {"id", "7"}};
};

TEST_F(AnalyticsWrapperTest, OnAPhoneWithoutABackendOnlyTheNotInstalledWarningIsLoggedEvenWithDebugLog) {
    // Debug is on, yet no entry line appears: the check for an empty list comes before the entries
    // are printed.
    Wrapper(true).ReportEvent("notification", data, true);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"warning: Analytic is not installed in a project."});
    EXPECT_FALSE(wrapper.AddAnalytics(std::make_shared<JournalBackend>("x", journal)));
    EXPECT_TRUE(wrapper.analyticsList.empty());
}

TEST_F(AnalyticsWrapperTest, OffAPhoneTheEntriesArePrintedThenTheNotMobileWarning) {
    // The list is empty here too, but the platform decides first, so no "not installed" warning
    // appears, and the entries are printed although debug is off.
    Wrapper(false).ReportEvent("notification", data, false);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"info: Event Name : notification | push | delivered",
                                                     "info: Event Name : notification | id | 7",
                                                     "warning: Is not mobile platform."}));
}

TEST_F(AnalyticsWrapperTest, BackendsAreCalledInOrderOnlyOnceTheDependenciesAreFixed) {
    WithBackends();
    Wrapper(true).ReportEvent("notification", data, true);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"info: Event Name : notification | push | delivered",
                                                     "info: Event Name : notification | id | 7",
                                                     "warning: Analytic is not initialize"}));
    EXPECT_TRUE(journal.empty());

    cubeshot::BackendInitializerAccess::SetFixDependencies(true);
    log.Clear();
    wrapper.ReportEvent("notification", data, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"first notification 2", "second notification 2"}));
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());

    // The ads form writes its entry lines after the backends have been called.
    log.Clear();
    wrapper.ReportAdsEvent({{"placement", "upgrade"}}, true);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"info: first called", "info: second called",
                                                     "info: Event Name : ads | placement | upgrade"}));
}

TEST_F(AnalyticsWrapperTest, LevelEndNamesTheResultAndWritesItsDebugLineBeforeTheChecks) {
    auto lost = LevelAnalyticsData::Create(7, std::string("L7"), cubeshot::analytics::LevelResult::Lose);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->GetResult(), "level_failed");
    // A value forced in by a cast also reads as a failure, so it is not reported as a completed
    // level.
    lost->levelResult = static_cast<cubeshot::analytics::LevelResult>(5);
    EXPECT_EQ(lost->GetResult(), "level_failed");
    lost->levelResult = cubeshot::analytics::LevelResult::Lose;

    // Unlike ReportEvent's entries on a phone without backends, the level's debug line comes out
    // before the checks, so it appears even where the event is then refused.
    Wrapper(false).LevelEnd(lost.Value(), true);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"info: level_failed: level_number - 7, level_id - L7",
                                                     "warning: Is not mobile platform."}));

    WithBackends();
    cubeshot::BackendInitializerAccess::SetFixDependencies(true);
    auto won = LevelAnalyticsData::Create(2, std::string("L2"));
    ASSERT_TRUE(won);
    Wrapper(true).LevelEnd(won.Value(), false);
    EXPECT_EQ(journal, (std::vector<std::string>{"first level level_completed L2",
                                                 "second level level_completed L2"}));
}

TEST_F(AnalyticsWrapperTest, LevelDataWithoutAnIdCannotBeBuilt) {
    // A missing optional is refused while an empty string is accepted. The failure comes back as
    // an error value, so callers must test the result before using Value().
    const auto missing = LevelAnalyticsData::Create(1, std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error(), "Argument missing: levelId");
    EXPECT_TRUE(LevelAnalyticsData::Create(1, std::string()));  // an empty id is an id
}

TEST_F(AnalyticsWrapperTest, TheComponentRegistersItsWrapperUnderBothTypesAndStartsTheBackendOnce) {
    testing_support::TempFolder folder;
    engine::AppInfo info = engine::AppInfo::Current();
    info.isMobilePlatform = true;
    world->AddSystem<engine::AppEnvironment>(engine::DataFolder(folder.Path()), info);
    auto* analytics = world->CreateObject("Analytics")->AddComponent<cubeshot::Analytics>();
    EXPECT_TRUE(BackendInitializer::requestMade());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, BackendInitializer::kNotInstalled), 1u);

    // The type of the out pointer selects the registration, so the two lookups test two separate
    // entries that lead to one wrapper.
    AnalyticsWrapper* registered = nullptr;
    ASSERT_TRUE(cubeshot::MC::Instance().GetSingleComponent(nullptr, registered, true));
    EXPECT_EQ(registered, analytics->analyticsWrapper().get());
    cubeshot::IAnalyticsReporter* reporter = nullptr;
    ASSERT_TRUE(cubeshot::MC::Instance().GetSingleComponent(nullptr, reporter, true));
    EXPECT_EQ(reporter, analytics->analyticsWrapper().get());

    // The platform reached the wrapper: on a phone without backends only the one warning.
    log.Clear();
    reporter->ReportEvent("notification", data, true);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"warning: Analytic is not installed in a project."});

    // The log was cleared above, so a count of zero means that the second call did not repeat the
    // start.
    BackendInitializer::InitBackend();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, BackendInitializer::kNotInstalled), 0u);
}

TEST(BackendInitializerTest, HandlersAddedAndRemovedFromManyThreadsAreAllKept) {
    BackendInitializer::Reset();
    std::atomic<int> calls{0};
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&calls] {
            // The tokens die with the thread, yet their handlers are still counted below, so
            // dropping a token does not unsubscribe its handler.
            std::vector<engine::EventToken> kept;
            for (int i = 0; i < kPerThread; ++i) {
                const auto token = BackendInitializer::OnInitialized.Add([&calls] { ++calls; });
                // Every other handler is removed again at once.
                if (i % 2 == 0)
                    BackendInitializer::OnInitialized.Remove(token);
                else
                    kept.push_back(token);
            }
        });
    for (auto& thread : threads) thread.join();
    // 4 threads * 500 handlers / 2 leaves 1000; a lost add or remove under contention would change
    // the count.
    EXPECT_EQ(BackendInitializer::OnInitialized.ListenerCount(),
              static_cast<std::size_t>(kThreads * kPerThread / 2));
    cubeshot::BackendInitializerAccess::Raise();
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
    // The handlers capture the local counter by reference, so they must be gone before this test
    // returns.
    BackendInitializer::Reset();
    EXPECT_EQ(BackendInitializer::OnInitialized.ListenerCount(), 0u);
}

}  // namespace
