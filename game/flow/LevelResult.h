#pragma once

#include <cstdint>

namespace cubeshot {

/// How a play session ended (stored by number).
enum class LevelResult : std::int32_t { LoseLevel = 0, WinLevel = 1 };

}  // namespace cubeshot
