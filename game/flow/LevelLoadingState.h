#pragma once

#include <cstdint>

namespace cubeshot {

/// Where the next level scene is in its loading (stored by number).
enum class LevelLoadingState : std::int32_t { Prepare = 0, Loaded = 1, Run = 2 };

}  // namespace cubeshot
