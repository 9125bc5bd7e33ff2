/*
 * Sends the app-open token on every start, then compares the stored first-launch date with the
 * current time to decide on the retention token. The date lives in the preferences as text, so it
 * carries over from one run to the next.
 */
#include "services/OpenEventScript.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/AppEnvironment.h"
#include "engine/platform/WallClock.h"
#include "services/LaunchDate.h"

namespace cubeshot {

void OpenEventScript::Track(const char* token) const {
    if (auto* sdk = GetWorld().GetSystem<engine::AttributionSdk>()) sdk->TrackEvent(token);
}

void OpenEventScript::Start() {
    Track(AppOpenToken);
    engine::Log::Info(kAppOpenTracked);
    GetWorld().DontDestroyOnLoad(&GetSceneObject());
    CheckRetention();
}

void OpenEventScript::CheckRetention() const {
    const auto* environment = GetWorld().GetSystem<engine::AppEnvironment>();
    if (environment == nullptr) return;
    auto& preferences = environment->Preferences();
    const auto now = engine::WallClock::Now(GetWorld());
    std::string text = preferences.GetString(LaunchDate::kKey, "");
    if (text.empty()) {
        text = LaunchDate::Format(now);
        preferences.SetString(LaunchDate::kKey, text);
    }
    // A text that does not parse stands for the earliest date: never one day ago.
    const auto launch = LaunchDate::Parse(text);
    // Whole days are compared: 30 hours after the launch counts as 1 and goes on, while 20 hours
    // gives 0 and 50 hours gives 2, and both return here.
    if (!launch || LaunchDate::WholeDays(now, *launch) != 1) return;
    Track(RetentionToken);
    engine::Log::Info(kRetentionTracked);
}

}  // namespace cubeshot
