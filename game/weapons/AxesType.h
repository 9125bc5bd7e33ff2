#pragma once

#include <cstdint>

namespace cubeshot {

/// The axis along which a bullet's blast may be cut.
enum class AxesType : std::int32_t { Vertical = 0, Horizontal = 1 };

}  // namespace cubeshot
