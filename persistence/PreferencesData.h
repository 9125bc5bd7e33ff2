#pragma once

#include <string>

namespace cubeshot {

/// One preference-store entry of the per-field mode.
struct PreferencesData {
    std::string Kay;
    std::string Value;
};

}  // namespace cubeshot
