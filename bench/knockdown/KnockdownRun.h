#pragma once

// What every knock-down scenario measures, and the end they all share.

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class World;
}  // namespace engine
namespace cubeshot {
class Cube;
}  // namespace cubeshot

namespace knockdown {

/// Heap allocations of the process so far (the benchmark counts them in its operator new).
long long Allocations();

/// The figures of one knock-down run.
struct KnockdownCounts {
    std::vector<double> frames;    ///< timed frames, milliseconds
    std::vector<double> contacts;  ///< contact points after each timed frame: a cost that repeats exactly
    int knocked = 0;
    int swallowed = 0;      ///< knocked cubes that ended in a hole
    long long fellOut = 0;  ///< taken away below the kill height
    int belowFloor = 0;     ///< still in the world, under the floor's top
    int hanging = 0;        ///< fell more than 0.5 once everything was woken
    int moved = 0;          ///< moved more than 0.25 once everything was woken
    int creep = 0;          ///< fell more than 0.5 in two seconds more, all awake (see FinishKnockdown)
    double steadyAllocations = 0;  ///< heap allocations per frame once settled
    double timedAllocations = 0;   ///< heap allocations per timed frame
    int peakLive = 0;
    int shots = 0;  ///< bullets fired (play)
};

/// The end of every run: steps until no live body is left (at most `settleFrames`), counts the
/// allocations of a settled second, then wakes every loose cube for two seconds with the debris
/// handling off and counts what fell (it was hanging) and where the knocked cubes ended. A centre
/// below `underTheFloor` lies under the floor; `fellOutBefore` is the kill plane's count when the
/// counted run began. Then it wakes them all again for two more seconds and counts what falls
/// then: a heap that the solver simulates whole still creeps and slides, so this is the part of
/// the hanging count that no freezing rule removes.
void FinishKnockdown(engine::World& world, const std::vector<engine::Ref<cubeshot::Cube>>& cubes,
                     int settleFrames, float underTheFloor, long long fellOutBefore, KnockdownCounts& counts);

}  // namespace knockdown
