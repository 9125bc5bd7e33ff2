#include "app/game/HeadlessHost.h"

#include <cstdio>

#include "app/bootstrap/GameBootstrap.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "persistence/LocalDb.h"

namespace cubeshot {

int RunHeadless(const HeadlessOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    GameBootstrap game({options.seed, options.dataDir, options.contentDir, options.debugMenu});
    engine::World& world = game.World();
    world.AddSystem<engine::NullRenderer>();

    // The start scene is required: without it the game stops with its message (logged).
    if (!game.LoadScene(GameBootstrap::kStartScene)) return 1;

    // Until the start-up component exists, the host loads the records itself.
    if (auto* localDb = world.FindObjectOfType<LocalDb>()) localDb->InitData();

    for (int frame = 0; frame < options.frames; ++frame) world.Step(kFrameTime);
    world.SendApplicationPause(true);
    world.SendApplicationQuit();

    std::printf("cubeshot headless: frames %d, game time %.3f s, seed %u, objects %zu\n", options.frames,
                world.GetTime().time(), options.seed, world.ObjectCount());
    return 0;
}

}  // namespace cubeshot
