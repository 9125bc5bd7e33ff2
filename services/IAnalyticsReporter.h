#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/ISingleComponent.h"

namespace cubeshot {

/// An analytics event's entries, in order: (key, value).
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

/// What a component needs of analytics to report an event. The analytics wrapper implements it
/// and registers under it (mode Force), so that services can report without knowing the
/// analytics SDK; it is looked up in the registry like any single component.
class IAnalyticsReporter : public ISingleComponent {
public:
    /// Reports `eventName` with `params` (which may be empty); `debug` asks for the SDK's debug
    /// output.
    virtual void ReportEvent(const std::string& eventName, const AnalyticsParams& params, bool debug) = 0;
};

}  // namespace cubeshot
