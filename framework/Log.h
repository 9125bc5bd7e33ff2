#pragma once

#include <string_view>

namespace cubeshot {

/// The game's own log helpers. Named as the game names them; it sits beside engine::Log (the
/// engine's log, which these write to): inside namespace cubeshot an unqualified `Log` is this
/// class, so write `engine::Log::Warning` for the engine's.
struct Log {
    /// The warning "Event has no listeners.".
    static void NoEventListener();
    /// The warning "{eventName} has no listeners.".
    static void NoEventListener(std::string_view eventName);
};

}  // namespace cubeshot
