#pragma once

#include <cstdint>
#include <string>

namespace cubeshot {

struct HeadlessOptions {
    int frames = 60;
    std::uint32_t seed = 1;
    std::string dataDir;
    /// The authored content folder; empty: beside the executable or in the source tree.
    std::string contentDir;
    /// Makes the developer menu available.
    bool debugMenu = false;
};

/// Runs the game without a window: builds the world and the start scene, steps `frames`
/// frames of 1/60 s, prints a one-line summary to standard output. Returns the exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace cubeshot
