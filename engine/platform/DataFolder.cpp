/*
 * Chooses the folder for the app's files, creates it, checks names joined to it and clears
 * interrupted writes out of it. The object holds nothing but the root path, so the disk is looked
 * at afresh on every call. Bad names and failed creation come back as results, while the clean-up
 * is silent and does what it can.
 */
#include "engine/platform/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/FileIo.h"

namespace engine {

DataFolder DataFolder::Default() {
    // An empty or relative value is passed over, since it would tie the folder to the working
    // directory: `XDG_DATA_HOME=data` falls through to `HOME`.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return DataFolder(std::filesystem::path(xdg) / "cubeshot");
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return DataFolder(std::filesystem::path(home) / ".local" / "share" / "cubeshot");
    std::error_code error;
    return DataFolder(std::filesystem::current_path(error) / "cubeshot-data");
}

Result<std::filesystem::path> DataFolder::PathOf(std::string_view fileName) const {
    // The explicit length 3 keeps the NUL in the set; without it the view would end before the
    // NUL.
    const bool plain = !fileName.empty() && fileName != "." && fileName != ".." &&
                       fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain)
        return Result<std::filesystem::path>::Fail(std::string("'").append(fileName) +
                                                   "' is not a plain file name of the data folder");
    return Result<std::filesystem::path>::Ok(root_ / std::filesystem::path(std::string(fileName)));
}

Status DataFolder::EnsureExists() const {
    std::error_code error;
    std::filesystem::create_directories(root_, error);
    if (error)
        return Status::Fail("Creating the data folder '" + root_.string() + "' failed: " + error.message());
    return Status::Ok();
}

void DataFolder::RemoveLeftoverTemporaries() const {
    const std::string_view suffix = kTemporarySuffix;
    std::error_code error;
    // Paths are gathered first and removed afterwards, so the folder does not change under the
    // iterator.
    std::vector<std::filesystem::path> leftovers;
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The strict size test spares a file named just ".tmp"; "save.tmp" is taken.
        if (name.size() > suffix.size() && name.ends_with(suffix)) leftovers.push_back(it->path());
    }
    for (const auto& leftover : leftovers) {
        std::error_code kind;
        if (std::filesystem::symlink_status(leftover, kind).type() == std::filesystem::file_type::directory) {
            ::rmdir(leftover.c_str());  // only when empty
        } else {
            ::unlink(leftover.c_str());
        }
    }
}

}  // namespace engine
