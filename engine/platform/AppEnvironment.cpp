/*
 * Sets up the data folder before the preference store, whose path lies inside it, and carries on
 * after a warning if creation fails.
 */
#include "engine/platform/AppEnvironment.h"

#include "engine/core/Log.h"

namespace engine {

AppEnvironment::AppEnvironment(DataFolder dataFolder, AppInfo info)
    : dataFolder_(std::make_shared<const DataFolder>(std::move(dataFolder))), info_(std::move(info)) {
    if (const auto status = dataFolder_->EnsureExists(); !status) Log::Warning(status.Error());
    preferences_ = std::make_shared<PreferenceStore>(dataFolder_->Root() / PreferenceStore::kFileName);
}

}  // namespace engine
