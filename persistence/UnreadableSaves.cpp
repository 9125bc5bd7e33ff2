/*
 * Moves a save file that failed to load out of the way and, when the move fails, holds its path so
 * that a later save over it is refused.
 */
#include "persistence/UnreadableSaves.h"

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"

namespace cubeshot {

void UnreadableSaves::SetAside(const std::filesystem::path& file, const std::string& owner) {
    const auto moved = engine::MoveAside(file);
    const std::string subject = "The save file '" + file.string() + "'" + owner;
    if (moved) {
        // An earlier failed move may have left this path held; now that the file is gone from it,
        // nothing there needs protecting.
        held_.erase(file);
        engine::Log::Warning(subject + " could not be loaded; it was moved to '" + moved.Value().string() +
                             "'.");
        return;
    }
    held_.insert(file);
    engine::Log::Warning(subject + " could not be loaded, and moving it aside failed: " + moved.Error() +
                         "; it will not be saved over.");
}

bool UnreadableSaves::MayWrite(const std::filesystem::path& file) const {
    if (!held_.contains(file)) return true;
    engine::Log::Warning("The save file '" + file.string() +
                         "' could not be read nor moved aside; it is not saved over.");
    return false;
}

}  // namespace cubeshot
