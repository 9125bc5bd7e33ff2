#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/IAnalyticsReporter.h"
#include "services/LevelAnalyticsData.h"

namespace cubeshot {

/// The generic analytics layer: fans events out to pluggable backends, guarded by the backend
/// SDK's initialisation. No backend ships with the game (`AddAnalytics` adds nothing), so on a
/// phone every report ends in the warning "Analytic is not installed in a project."; off a
/// phone the entries are printed and the warning "Is not mobile platform." follows.
///
/// Owned by the `Analytics` component, which registers it under AnalyticsWrapper (mode None)
/// and under IAnalyticsReporter (mode Force), the interface services report through. Main
/// thread.
class AnalyticsWrapper final : public IAnalyticsReporter {
public:
    static constexpr const char* Ads = "ads";
    static constexpr const char* AnalyticIsNotInitialize = "Analytic is not initialize";
    static constexpr const char* AnalyticIsNotInstalledInAProject = "Analytic is not installed in a project.";

    /// Starts the backend SDK (`BackendInitializer::InitBackend`).
    void Init();
    /// Adds nothing; false.
    bool AddAnalytics(const std::shared_ptr<IAnalytics>& analytics);

    void ReportEvent(const std::string& eventName, const AnalyticsParams& data, bool debugLog) override;
    /// As ReportEvent under the name "ads", the entry lines written after the backends.
    void ReportAdsEvent(const AnalyticsParams& data, bool debugLog);
    void LevelEnd(const LevelAnalyticsData& data, bool debugLog);

    /// Set by the owning component from the platform when it is created.
    void SetMobilePlatform(bool mobile) { mobilePlatform_ = mobile; }

    std::vector<std::shared_ptr<IAnalytics>> analyticsList;
    const std::string isNotMobile = "Is not mobile platform.";

private:
    static void LogEntries(const std::string& eventName, const AnalyticsParams& data);
    /// The checks shared by the report forms; true when the backends may be called.
    bool CanSend() const;

    bool mobilePlatform_ = false;
};

}  // namespace cubeshot
