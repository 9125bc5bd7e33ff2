/*
 * Finds quoted includes that point from a lower layer of the project to a higher one. Layers::Read
 * turns the folder lists of two CMake files into ranked folders. FindIncludeViolations walks those
 * folders, resolves each quoted include to a path relative to the root, and compares the ranks
 * that FolderOf gives for both files. Sources are read line by line as text and the preprocessor
 * is not run, so an include inside an inactive #if counts too.
 */
#include "IncludeOrder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace layout_check {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which the callers treat like a file without
// content.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The words of `set(<name> ...)` in a CMake file, comments left out.
std::vector<std::string> CMakeList(const fs::path& file, const std::string& name) {
    std::istringstream lines(ReadText(file));
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        // Parentheses are spaced out to become words of their own: "set(NAME a b)" splits into
        // set, (, NAME, a, b and ). A line without '#' is kept whole, since substr accepts npos as
        // its length.
        for (const char c : line.substr(0, line.find('#')))
            text += c == '(' ? std::string(" ( ") : c == ')' ? std::string(" ) ") : std::string(1, c);
        // Keeps the last word of one line apart from the first word of the next.
        text += ' ';
    }
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        if (words[i] != "set" || words[i + 1] != "(" || words[i + 2] != name) continue;
        const auto first = words.begin() + static_cast<std::ptrdiff_t>(i + 3);
        return {first, std::find(first, words.end(), ")")};
    }
    return {};
}

/// The path of a quoted include on `line`, or empty.
std::string QuotedInclude(const std::string& line) {
    // Blanks are allowed before '#', after it and after the keyword, so `  #  include "a/B.h"`
    // gives a/B.h. An include in angle brackets or without a closing quote gives an empty string.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return {};
    const std::size_t end = line.find('"', at + 1);
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

// Works on the text alone, without touching the disk: "framework/../ui/Screen.h" becomes
// "ui/Screen.h". The forward slashes are what FolderOf compares against.
std::string Normal(const fs::path& path) {
    return path.lexically_normal().generic_string();
}

}  // namespace

Layers Layers::Read(const fs::path& root) {
    Layers layers;
    const std::vector<std::string> folders = CMakeList(root / "CMakeLists.txt", "CUBESHOT_FOLDERS");
    const std::vector<std::string> game =
        CMakeList(root / "game" / "CMakeLists.txt", "CUBESHOT_GAME_FOLDERS");
    const auto gameRank = std::find(folders.begin(), folders.end(), "game");
    for (std::size_t i = 0; i < folders.size(); ++i)
        layers.folders.push_back({folders[i], static_cast<int>(i)});
    // With the root list "engine/core framework game app", game has rank 2, and so does each
    // folder of the second list. Without "game" in the root list they are left out.
    if (gameRank != folders.end())
        for (const std::string& folder : game)
            layers.folders.push_back({folder, static_cast<int>(gameRank - folders.begin())});
    return layers;
}

const Layers::Folder* Layers::FolderOf(const std::string& relative) const {
    const Folder* best = nullptr;
    for (const Folder& folder : folders) {
        // The slash check keeps "engineX/core/X.h" out of a folder named "engine". The size test
        // comes first so that the index stays inside the string.
        const bool inside = relative.size() > folder.path.size() &&
                            relative.compare(0, folder.path.size(), folder.path) == 0 &&
                            relative[folder.path.size()] == '/';
        // The longest match wins, so "tools/debug/X.h" belongs to tools/debug and not to tools,
        // which may have another rank. The pointer refers into `folders` and lasts only while that
        // vector is unchanged.
        if (inside && (best == nullptr || folder.path.size() > best->path.size())) best = &folder;
    }
    return best;
}

std::vector<std::string> FindIncludeViolations(const fs::path& root, const Layers& layers) {
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const Layers::Folder& folder : layers.folders) {
        std::error_code error;
        // The error code overloads do not throw, so a listed folder that does not exist is passed
        // over.
        for (fs::recursive_directory_iterator it(root / folder.path, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file() && IsSource(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    // Nested folders such as tools and tools/debug deliver the same file twice. unique drops only
    // neighbouring duplicates, so the sort has to come first; it also fixes the order of the
    // report.
    files.erase(std::unique(files.begin(), files.end()), files.end());

    for (const fs::path& file : files) {
        const std::string relative = Normal(fs::relative(file, root));
        const Layers::Folder* own = layers.FolderOf(relative);
        if (own == nullptr) continue;
        std::istringstream lines(ReadText(file));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            const std::string named = QuotedInclude(line);
            if (named.empty()) continue;
            std::string target;
            // The root is tried before the including file's own folder, so a path found in both
            // places counts as the one under the root.
            if (fs::exists(root / named)) {
                target = Normal(named);
            } else if (fs::exists(file.parent_path() / named)) {
                target = Normal(fs::relative(file.parent_path() / named, root));
            }
            const std::string where =
                relative + ":" + std::to_string(number) + ": #include \"" + named + "\"";
            if (target.empty()) {
                found.push_back(where + " (no such file beside it or under the source root)");
                continue;
            }
            const Layers::Folder* theirs = layers.FolderOf(target);
            if (theirs == nullptr) {
                found.push_back(where + " (outside every layer: " + target + ")");
            } else if (theirs->rank > own->rank) {
                found.push_back(where + " (" + own->path + " may not include the higher layer " +
                                theirs->path + ")");
            }
        }
    }
    return found;
}

}  // namespace layout_check
