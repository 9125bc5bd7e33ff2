/*
 * Fans a report out to the listed analytics behind three gates, checked in this order: mobile
 * platform, non-empty list, ready backend. The first gate that fails logs its warning and ends the
 * report, so a report gives at most one of these warnings. Init starts the backend whose state the
 * last gate asks for.
 */
#include "services/AnalyticsWrapper.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "services/BackendInitializer.h"

namespace cubeshot {

void AnalyticsWrapper::Init() {
    BackendInitializer::InitBackend();
}

bool AnalyticsWrapper::AddAnalytics(const std::shared_ptr<IAnalytics>&) {
    return false;
}

void AnalyticsWrapper::LogEntries(const std::string& eventName, const AnalyticsParams& data) {
    for (const auto& [key, value] : data)
        engine::Log::Info(fmt::format("Event Name : {0} | {1} | {2}", eventName, key, value));
}

// Asks the backend on every report instead of remembering the answer, so reports start to pass as
// soon as it turns ready.
bool AnalyticsWrapper::CanSend() const {
    if (!BackendInitializer::IsFixDependencies()) {
        engine::Log::Warning(AnalyticIsNotInitialize);
        return false;
    }
    return true;
}

void AnalyticsWrapper::ReportEvent(const std::string& eventName, const AnalyticsParams& data, bool debugLog) {
    if (!mobilePlatform_) {
        // Logged whatever debugLog says, since off mobile the log is the only output.
        LogEntries(eventName, data);
        engine::Log::Warning(isNotMobile);
        return;
    }
    if (analyticsList.empty()) {
        engine::Log::Warning(AnalyticIsNotInstalledInAProject);
        return;
    }
    // Logged before the backend check, so an event can appear here and still not be sent.
    if (debugLog) LogEntries(eventName, data);
    if (!CanSend()) return;
    for (const auto& analytics : analyticsList)
        if (analytics) analytics->LogEvent(eventName, data);
}

void AnalyticsWrapper::ReportAdsEvent(const AnalyticsParams& data, bool debugLog) {
    if (!mobilePlatform_) {
        LogEntries(Ads, data);
        engine::Log::Warning(isNotMobile);
        return;
    }
    if (analyticsList.empty()) {
        engine::Log::Warning(AnalyticIsNotInstalledInAProject);
        return;
    }
    if (!CanSend()) return;
    for (const auto& analytics : analyticsList)
        if (analytics) analytics->LogEvent(Ads, data);
    // On mobile these entries are logged after sending, so they appear only once all three gates
    // have passed.
    if (debugLog) LogEntries(Ads, data);
}

void AnalyticsWrapper::LevelEnd(const LevelAnalyticsData& data, bool debugLog) {
    const std::string eventName = data.GetResult();
    // Comes before the gates, so the line is written off mobile too; with debugLog false only the
    // warning remains there.
    if (debugLog)
        engine::Log::Info(eventName + ": level_number - " +
                          fmt::format("{0}, {1}", data.LevelNumber(), LevelAnalyticsData::LevelIDName) +
                          " - " + data.LevelID());
    if (!mobilePlatform_) {
        engine::Log::Warning(isNotMobile);
        return;
    }
    if (analyticsList.empty()) {
        engine::Log::Warning(AnalyticIsNotInstalledInAProject);
        return;
    }
    if (!CanSend()) return;
    for (const auto& analytics : analyticsList)
        if (analytics) analytics->LogEvent(eventName, data);
}

}  // namespace cubeshot
