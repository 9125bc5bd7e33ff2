#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace cubeshot {

/// Keeps the save files of one storage kind that could not be read out of the next save's way.
///
/// Whatever made the read fail (damaged content, a file the game may not open, a FIFO or a
/// folder in its place), the file may be the player's only copy: it is moved aside, with a
/// warning naming it and where it went. One that cannot be moved is remembered, and saving
/// over it is refused with a warning naming it, until a load of it succeeds.
class UnreadableSaves {
public:
    /// Moves `file` aside. `owner` completes "the save file '<file>'" in the warning (" of T").
    void SetAside(const std::filesystem::path& file, const std::string& owner);
    /// False, with a warning, when `file` could not be read nor moved aside.
    bool MayWrite(const std::filesystem::path& file) const;
    /// `file` was read: it may be written again.
    void Loaded(const std::filesystem::path& file) { held_.erase(file); }

private:
    std::set<std::filesystem::path> held_;
};

}  // namespace cubeshot
