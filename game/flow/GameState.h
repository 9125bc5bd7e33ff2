#pragma once

#include <cstdint>

namespace cubeshot {

/// The game-wide state held by the event bus (stored by number).
enum class GameState : std::int32_t {
    Initialization = 0,
    MainMenu = 1,
    Game = 2,
    WinResult = 3,
    LoseResult = 4
};

}  // namespace cubeshot
