/*
 * Counts an impact, logs it unless logging is off, and only then raises `Played`, so a listener
 * reading the counters finds it included.
 */
#include "engine/platform/SimulatedHaptics.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* ImpactName(Haptics::Impact impact) {
    switch (impact) {
        case Haptics::Impact::Light:
            return "light";
        case Haptics::Impact::Medium:
            return "medium";
        case Haptics::Impact::Heavy:
            return "heavy";
    }
    return "unknown";
}

}  // namespace

void SimulatedHaptics::PlayImpact(Impact impact) {
    const auto index = static_cast<std::size_t>(impact);
    // The enum value is the counter's index; one past the array is dropped without log or event.
    if (index >= counts_.size()) return;
    ++counts_[index];
    if (logging_) Log::Info(fmt::format("Haptic: {} impact", ImpactName(impact)));
    Played.Raise(impact);
}

}  // namespace engine
