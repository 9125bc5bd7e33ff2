#pragma once

#include <cstdint>

namespace cubeshot {

/// The screens' button presses as inputs of the level flow (stored by number).
enum class ClickType : std::int32_t { GoToMainMenu = 0, StartLevel = 1, ContinueLevel = 2, RestartLevel = 3 };

}  // namespace cubeshot
