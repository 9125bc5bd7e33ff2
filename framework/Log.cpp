/*
 * Writes the game's missing-listener warnings to the engine's log, with or without the event's
 * name.
 */
#include "framework/Log.h"

#include <string>

#include "engine/core/Log.h"

namespace cubeshot {

void Log::NoEventListener() {
    engine::Log::Warning("Event has no listeners.");
}

void Log::NoEventListener(std::string_view eventName) {
    engine::Log::Warning(std::string(eventName) + " has no listeners.");
}

}  // namespace cubeshot
