#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/PingFacility.h"

namespace cubeshot {

struct HeadlessOptions {
    int frames = 60;
    std::uint32_t seed = 1;
    std::string dataDir;
    /// The authored content folder; empty: beside the executable or in the source tree.
    std::string contentDir;
    /// A scene to load instead of the start scene.
    std::string scene;
    /// Levels for the bot to play (0: no bot); the run ends after the last one's result.
    int autoplay = 0;
    /// The bot takes the reward paths.
    bool botRewards = false;
    /// Makes the developer menu available.
    bool debugMenu = false;
    /// The platform reports itself as mobile (analytics events reach the simulated SDK).
    bool mobile = false;
    /// The ping facility's behaviour: simulated unless `Real` is asked for.
    engine::NetworkMode network = engine::NetworkMode::Online;
};

/// Runs the game without a window: builds the world and the start scene, steps `frames`
/// frames of 1/60 s (with `autoplay`, until the bot has played its levels), sends pause and quit
/// so the save is written, prints a one-line summary to standard output. Returns the exit code:
/// 1 when the start failed or, with the bot, when an error line was logged.
int RunHeadless(const HeadlessOptions& options);

}  // namespace cubeshot
