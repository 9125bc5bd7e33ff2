#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace cubeshot {

/// A picture played as a level at once (`cubeshot --picture FILE`), without touching the
/// player's save or the installed content: a private copy of the content folder gets the level
/// scene (built by `cubeshot-author level` with its defaults, limits and messages) as the only
/// level of the start scene's list, and a fresh data folder beside it. Both are removed when
/// the object goes. Main thread only.
class PictureLevel {
public:
    /// Prepares the copy; null with the reason on `err` when the picture cannot serve or the
    /// copy fails. `contentDir` empty: the game's default content folder.
    static std::unique_ptr<PictureLevel> Prepare(const std::string& picture, const std::string& contentDir,
                                                 std::FILE* err);
    ~PictureLevel();
    PictureLevel(const PictureLevel&) = delete;
    PictureLevel& operator=(const PictureLevel&) = delete;

    std::string ContentDir() const { return (root_ / "content").string(); }
    std::string DataDir() const { return (root_ / "data").string(); }

    /// The level scene's name.
    static constexpr const char* kSceneName = "Picture";

private:
    struct Key {};

public:
    PictureLevel(Key, std::filesystem::path root) : root_(std::move(root)) {}

private:
    std::filesystem::path root_;
};

}  // namespace cubeshot
