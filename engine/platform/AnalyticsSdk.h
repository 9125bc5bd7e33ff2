#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

/// An analytics event's entries, in order: (key, value).
using AnalyticsEventParams = std::vector<std::pair<std::string, std::string>>;

/// The mobile analytics SDK: reports an event by name, with or without a string-keyed map. The
/// host installs one implementation as a world system; components reach it with
/// `GetWorld().GetSystem<AnalyticsSdk>()` (none installed: nothing is reported). Main thread.
class AnalyticsSdk : public WorldSystem {
public:
    ~AnalyticsSdk() override = default;

    /// Reports `eventName` with its entries, in their order.
    virtual void ReportEvent(const std::string& eventName, const AnalyticsEventParams& params) = 0;
    /// Reports `eventName` without a map.
    virtual void ReportEvent(const std::string& eventName) = 0;
};

/// The attribution SDK: tracks an event given its token (a short code configured per build).
/// Installed and reached like `AnalyticsSdk`. Main thread.
class AttributionSdk : public WorldSystem {
public:
    ~AttributionSdk() override = default;

    virtual void TrackEvent(const std::string& token) = 0;
};

}  // namespace engine
