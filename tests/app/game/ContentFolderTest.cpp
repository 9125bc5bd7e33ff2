/*
 * Loads the repository's real content folder with the game's registered types, so a broken or
 * misnamed file fails here. One test goes through assets, templates and scenes; the other fetches
 * the pool configuration by its resource path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/PooledObjectsInfo.h"

namespace {

std::vector<std::string> PathsIn(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    // A missing folder gives an empty list; the directory iterator would throw.
    if (!std::filesystem::is_directory(folder)) return paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(
                std::filesystem::relative(entry.path(), folder).replace_extension().generic_string());
    // Directory iteration has no specified order; sorting keeps the failure output stable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(ContentFolderTest, EveryAuthoredFileLoadsWithTheGamesTypes) {
    const auto root = std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content";
    engine::ContentLibrary content(root);
    cubeshot::RegisterAllContent(content.Types());
    // Capturing starts before loading, so the last check also catches errors that were logged but
    // not returned.
    engine::LogCapture log;

    for (const auto& error : content.LoadAllAssets()) ADD_FAILURE() << error;
    for (const auto& path : PathsIn(root / "templates"))
        if (auto loaded = content.ResolveTemplate(path); !loaded) ADD_FAILURE() << loaded.Error();
    const auto scenes = PathsIn(root / "scenes");
    // Without this check a missing scenes folder would leave the loop below empty and the test
    // would pass.
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Start"), scenes.end());
    for (const auto& name : scenes)
        if (auto built = content.BuildScene(name); !built) ADD_FAILURE() << built.Error();
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

TEST(ContentFolderTest, ThePoolConfigurationResolvesAsAResource) {
    engine::World world;
    // The library is added to the world because LoadResource is given just the world and a path.
    auto& content =
        world.AddSystem<engine::ContentLibrary>(std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content");
    cubeshot::RegisterAllContent(content.Types());
    EXPECT_NE(engine::LoadResource<cubeshot::PooledObjectsInfo>(world, "ObjectPooler/PooledObjectsInfoAsset"),
              nullptr);
}

}  // namespace
