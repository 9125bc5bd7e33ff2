#include "app/game/HeadlessHost.h"

#include <cstdio>

#include "app/game/GameContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/AppEnvironment.h"
#include "framework/MC.h"
#include "persistence/LocalDb.h"
#include "persistence/SLComponent.h"

namespace cubeshot {

int RunHeadless(const HeadlessOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    constexpr const char* kStartScene = "Start";
    int exitCode = 0;
    {
        engine::World world(options.seed);
        auto& environment = world.AddSystem<engine::AppEnvironment>(
            options.dataDir.empty() ? engine::DataFolder::Default() : engine::DataFolder(options.dataDir));
        SLComponent::Configure({environment.SharedDataFolder(), environment.SharedPreferences()});
        auto& content = world.AddSystem<engine::ContentLibrary>(
            options.contentDir.empty() ? engine::ContentLibrary::DefaultRoot()
                                       : std::filesystem::path(options.contentDir));
        RegisterGameContent(content.Types());
        auto& scenes = world.AddSystem<engine::SceneManager>(world, content);

        // The start scene is required: without it the game stops with its message (logged).
        if (!scenes.LoadScene(kStartScene)) {
            exitCode = 1;
        } else {
            // Until the start-up component exists, the host loads the records itself.
            if (auto* localDb = world.FindObjectOfType<LocalDb>()) localDb->InitData();

            for (int frame = 0; frame < options.frames; ++frame) world.Step(kFrameTime);
            world.SendApplicationPause(true);
            world.SendApplicationQuit();

            std::printf("cubeshot headless: frames %d, game time %.3f s, seed %u, objects %zu\n",
                        options.frames, world.GetTime().time(), options.seed, world.ObjectCount());
        }
    }
    MC::ResetInstance();
    SLComponent::Replace(nullptr);
    return exitCode;
}

}  // namespace cubeshot
