#include "app/game/HeadlessHost.h"

#include <atomic>
#include <cstdio>

#include "app/bootstrap/AutoPlayer.h"
#include "app/bootstrap/GameBootstrap.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace cubeshot {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// The bot gives up on a run that has not ended after this much game time per level.
constexpr int kBotFramesPerLevel = 60 * 60 * 10;

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    std::atomic<int> errors{0};
    const auto listener = engine::Log::AddListener([&errors](const engine::LogEntry& entry) {
        if (entry.level == engine::LogLevel::Error) ++errors;
    });
    int exitCode = 0;
    {
        GameBootstrap game({options.seed, options.dataDir, options.contentDir, options.debugMenu,
                            options.mobile, options.network});
        engine::World& world = game.World();
        world.AddSystem<engine::NullRenderer>();
        // Seeded runs print the same lines on any machine: background loads finish in the frame
        // that started them.
        game.Scenes().SetWaitForLoads(true);

        // The start scene is required: without it the game stops with its message (logged).
        const std::string scene = options.scene.empty() ? GameBootstrap::kStartScene : options.scene;
        if (!game.LoadScene(scene)) {
            engine::Log::RemoveListener(listener);
            return 1;
        }

        int frames = 0;
        if (options.autoplay > 0) {
            AutoPlayer bot(world, {options.autoplay, options.botRewards}, stdout);
            const int limit = kBotFramesPerLevel * options.autoplay;
            while (!bot.Done() && frames < limit) {
                bot.Update();
                world.Step(kFrameTime);
                ++frames;
            }
            std::printf("autoplay: levels %d, wins %d, losses %d, game time %.1f s%s\n", bot.LevelsPlayed(),
                        bot.Wins(), bot.LevelsPlayed() - bot.Wins(), world.GetTime().time(),
                        bot.Done() ? "" : " (stopped: the levels did not end in time)");
            if (!bot.Done()) exitCode = 1;
        } else {
            for (; frames < options.frames; ++frames) world.Step(kFrameTime);
        }
        world.SendApplicationPause(true);
        world.SendApplicationQuit();

        std::printf("cubeshot headless: frames %d, game time %.3f s, seed %u, objects %zu\n", frames,
                    world.GetTime().time(), options.seed, world.ObjectCount());
    }
    engine::Log::RemoveListener(listener);
    if (options.autoplay > 0 && errors.load() > 0) {
        std::fprintf(stderr, "cubeshot: %d error line(s) were logged\n", errors.load());
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace cubeshot
