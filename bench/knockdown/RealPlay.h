#pragma once

// The knock-down as the game plays it: the whole game built headless (null renderer), the bot
// playing one authored level from its start until it is won, the world's step timed in the
// level's frames.

#include <string>
#include <vector>

#include "KnockdownRun.h"
#include "persistence/RecordEnums.h"

namespace engine {
class PhysicsSystem;
}

namespace knockdown {

/// An authored level and its cube count, as loaded.
struct LevelSize {
    std::string scene;
    int index = 0;  ///< its place in the start scene's level list: the level number - 1
    int cubes = 0;
};

/// What one bot run of a level showed.
struct LevelPlay : KnockdownCounts {
    int wonFrame = -1;       ///< level frames until the win (-1: not won)
    int losses = 0;          ///< tries lost (the clip ran out) before the one that won
    int earnings = 0;        ///< money the holes paid by the win
    int errors = 0;          ///< error lines the game logged
    std::string firstError;  ///< the first of them
    int weapon = -1;         ///< the weapon the player held at the win (PlayerDb)
};

/// Loads every level scene the start scene's level list names and counts its cubes.
std::vector<LevelSize> SurveyLevels();

/// Plays `level` with `weapon` owned, as a player who has won the levels before it and bought the
/// weapon: the bot starts it from the main menu and plays until the level's win share is knocked
/// (at most `levelFrameLimit` level frames), then the heap settles and is woken as in the other
/// scenarios. A try lost to an empty clip goes as the bot plays on: back to the menu, upgrades
/// bought with what the holes paid, the level again from its start; the frames of every try are
/// timed, the counts are the winning try's. `seed` is the world's seed, which the bot's choices
/// follow. `setUp` may change the world's physics settings before the bot starts.
LevelPlay PlayLevel(const LevelSize& level, cubeshot::WeaponType weapon, unsigned seed, int levelFrameLimit,
                    void (*setUp)(engine::PhysicsSystem&) = nullptr);

}  // namespace knockdown
