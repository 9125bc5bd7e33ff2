#pragma once

#include <cstdint>

namespace cubeshot {

/// The connectivity checker's mode: `Normal` (connected; slow checks), `Forced` (disconnected;
/// checks every second, popup shown).
enum class PingMode : std::int32_t { Normal = 0, Forced = 1 };

}  // namespace cubeshot
