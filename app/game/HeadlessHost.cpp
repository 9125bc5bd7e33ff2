#include "app/game/HeadlessHost.h"

#include <cstdio>

#include "engine/core/World.h"

namespace cubeshot {

int RunHeadless(const HeadlessOptions& options) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    engine::World world(options.seed);
    world.CreateObject("GameRoot");

    for (int frame = 0; frame < options.frames; ++frame) world.Step(kFrameTime);
    world.SendApplicationPause(true);
    world.SendApplicationQuit();

    std::printf("cubeshot headless: frames %d, game time %.3f s, seed %u, objects %zu\n", options.frames,
                world.GetTime().time(), options.seed, world.ObjectCount());
    return 0;
}

}  // namespace cubeshot
