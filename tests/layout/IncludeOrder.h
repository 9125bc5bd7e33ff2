#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layout_check {

/// The project's layers, lowest first, as CMake builds them: the folders of the root
/// CMakeLists.txt's `CUBESHOT_FOLDERS` in order, with the folders of game/CMakeLists.txt's
/// `CUBESHOT_GAME_FOLDERS` (ui/, services/, tools/debug/, ...) all in the game's layer.
struct Layers {
    struct Folder {
        std::string path;  ///< relative to the source root, without a trailing slash
        int rank = 0;      ///< a file may include files of its own rank or lower
    };
    std::vector<Folder> folders;

    /// The folders read from the CMake files under `root`; empty when they cannot be read.
    static Layers Read(const std::filesystem::path& root);
    /// The folder (longest matching path) that holds `relative`, or null outside every layer.
    const Folder* FolderOf(const std::string& relative) const;
};

/// Every quoted `#include` of a source of the layers that names a file of a higher layer, or a
/// file that does not exist beside the including file or under the root, as
/// "<file>:<line>: #include \"<path>\" (<what is wrong>)".
std::vector<std::string> FindIncludeViolations(const std::filesystem::path& root, const Layers& layers);

}  // namespace layout_check
