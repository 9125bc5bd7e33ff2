/*
 * Builds each report as one JSON object on a single line and passes the same text to the file, if
 * there is one, and to the log. The counters rise with or without a file, and each class keeps its
 * own.
 */
#include "engine/platform/SimulatedAnalytics.h"

#include "engine/content/JsonTextWriter.h"
#include "engine/core/Log.h"

namespace engine {

SimulatedAnalyticsSdk::SimulatedAnalyticsSdk(std::shared_ptr<JsonLinesFile> file) : file_(std::move(file)) {}

std::string SimulatedAnalyticsSdk::Line(const std::string& eventName, const AnalyticsEventParams* params) {
    std::string line = "{\"event\":" + JsonQuote(eventName);
    // A null pointer leaves "params" out, while an empty map gives "params":[]. The event "win"
    // with level 3 becomes {"event":"win","params":[["level","3"]]}; pairs in an array keep the
    // entries' order explicit.
    if (params != nullptr) {
        line += ",\"params\":[";
        bool first = true;
        for (const auto& [key, value] : *params) {
            if (!first) line += ',';
            first = false;
            line += '[';
            line += JsonQuote(key);
            line += ',';
            line += JsonQuote(value);
            line += ']';
        }
        line += ']';
    }
    line += '}';
    return line;
}

void SimulatedAnalyticsSdk::Write(const std::string& line) {
    ++count_;
    if (file_) file_->Append(line);
    Log::Info("Analytics: " + line);
}

void SimulatedAnalyticsSdk::ReportEvent(const std::string& eventName, const AnalyticsEventParams& params) {
    Write(Line(eventName, &params));
}

void SimulatedAnalyticsSdk::ReportEvent(const std::string& eventName) {
    Write(Line(eventName, nullptr));
}

SimulatedAttributionSdk::SimulatedAttributionSdk(std::shared_ptr<JsonLinesFile> file)
    : file_(std::move(file)) {}

void SimulatedAttributionSdk::TrackEvent(const std::string& token) {
    ++count_;
    const std::string line = "{\"attribution\":" + JsonQuote(token) + "}";
    if (file_) file_->Append(line);
    Log::Info("Attribution: " + line);
}

}  // namespace engine
