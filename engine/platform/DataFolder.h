#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// The app's persistent data folder: saves, preferences and the log file live here.
class DataFolder {
public:
    /// Uses `root` as given (the --data-dir option, or a test's temporary folder).
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    /// The user's data folder for the game: $XDG_DATA_HOME/cubeshot, else ~/.local/share/cubeshot.
    static DataFolder Default();

    const std::filesystem::path& Root() const { return root_; }
    /// The folder joined with `fileName`, which must be a plain file name (no folder parts, no
    /// "." or ".."), so that no name can reach outside the folder.
    Result<std::filesystem::path> PathOf(std::string_view fileName) const;
    /// Creates the folder (and its parents) when missing.
    Status EnsureExists() const;
    /// Removes the temporary files ("*.tmp") that writes killed half-way left in the folder: files
    /// and links (never followed) and empty folders; a folder with content stays. Call it at
    /// start, before anything writes.
    void RemoveLeftoverTemporaries() const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
