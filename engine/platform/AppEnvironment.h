#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

/// What the platform tells the app about itself: the data folder, the preference store and the
/// application information strings. The host installs one in the world at start; components
/// reach it with `GetWorld().GetSystem<AppEnvironment>()`.
class AppEnvironment : public WorldSystem {
public:
    /// Creates the data folder when missing (a warning if that fails) and opens the store in it.
    explicit AppEnvironment(DataFolder dataFolder, AppInfo info = AppInfo::Current());

    const DataFolder& GetDataFolder() const { return *dataFolder_; }
    std::shared_ptr<const DataFolder> SharedDataFolder() const { return dataFolder_; }
    PreferenceStore& Preferences() const { return *preferences_; }
    std::shared_ptr<PreferenceStore> SharedPreferences() const { return preferences_; }
    const AppInfo& Info() const { return info_; }

private:
    std::shared_ptr<const DataFolder> dataFolder_;
    std::shared_ptr<PreferenceStore> preferences_;
    AppInfo info_;
};

}  // namespace engine
