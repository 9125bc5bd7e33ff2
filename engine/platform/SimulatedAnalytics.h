#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/JsonLinesFile.h"

namespace engine {

/// The analytics SDK of the desktop and headless hosts: each event becomes one line of the
/// shared JSON-lines file (normally "analytics.jsonl" in the data folder) and one information
/// line in the log:
///     {"event":"<name>","params":[["<key>","<value>"],...]}
/// with the entries in their order, and no "params" member for an event reported without a map.
class SimulatedAnalyticsSdk final : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    /// `file` may be null: the events are only counted and logged.
    explicit SimulatedAnalyticsSdk(std::shared_ptr<JsonLinesFile> file);

    void ReportEvent(const std::string& eventName, const AnalyticsEventParams& params) override;
    void ReportEvent(const std::string& eventName) override;

    std::int64_t Count() const { return count_; }
    /// The line an event is written as.
    static std::string Line(const std::string& eventName, const AnalyticsEventParams* params);

private:
    void Write(const std::string& line);

    std::shared_ptr<JsonLinesFile> file_;
    std::int64_t count_ = 0;
};

/// The attribution SDK of the desktop and headless hosts: each tracked token becomes the line
/// {"attribution":"<token>"} of the shared JSON-lines file, and an information line in the log.
class SimulatedAttributionSdk final : public AttributionSdk {
public:
    explicit SimulatedAttributionSdk(std::shared_ptr<JsonLinesFile> file);

    void TrackEvent(const std::string& token) override;

    std::int64_t Count() const { return count_; }

private:
    std::shared_ptr<JsonLinesFile> file_;
    std::int64_t count_ = 0;
};

}  // namespace engine
