#pragma once

#include <memory>

#include "persistence/ISaveLoadSystem.h"
#include "persistence/SaveLoadSystem.h"

namespace cubeshot {

/// The static access point of the save service.
class SLComponent {
public:
    /// The service; created on first use (in the user's data folder unless `Configure` ran).
    static ISaveLoadSystem& Instance();
    /// Makes a new service over `environment` the current one (the host's --data-dir, tests).
    static void Configure(SaveLoadEnvironment environment);
    /// Replaces the current service (null: the next `Instance` creates a default one); returns
    /// the previous one.
    static std::unique_ptr<ISaveLoadSystem> Replace(std::unique_ptr<ISaveLoadSystem> service);

private:
    static std::unique_ptr<ISaveLoadSystem>& instance();
};

}  // namespace cubeshot
