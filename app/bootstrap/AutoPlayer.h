#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

namespace engine {
class World;
}

namespace cubeshot {

class Cube;

/// Plays the game as a player would, through the same paths: the pointer drags the crosshair
/// over the remaining cubes with the finger held down (so the weapon fires at its cadence), and
/// the menu and result steps are clicks on the bus. After each level it prints
/// `level L scene S result win|lose shots K money M time T`. Deterministic under the world's seed.
///
/// Call `Update` once per frame before the world steps. Main thread only.
class AutoPlayer {
public:
    struct Options {
        /// Levels to play; the player stops after the last one's result.
        int levels = 1;
        /// Take the reward paths (none exist yet: the no-thanks path is taken either way).
        bool rewards = false;
    };

    AutoPlayer(engine::World& world, Options options, std::FILE* out);

    /// Decides this frame's pointer and clicks.
    void Update();
    bool Done() const { return played_ >= options_.levels; }
    int LevelsPlayed() const { return played_; }
    int Wins() const { return wins_; }

private:
    void Play();
    void PickTarget();
    /// The aim point that sends a bullet from the muzzle through `cube`'s centre.
    engine::Vector3 AimPointFor(const Cube& cube) const;
    void Report(bool won);
    void Click(int clickType);
    /// Presses and lifts the pointer over the middle of the screen.
    void Tap();
    template <class T>
    T* Find() const;

    engine::World& world_;
    Options options_;
    std::FILE* out_;
    GameState lastState_ = GameState::Initialization;
    float stateTime_ = 0.0f;
    bool pressed_ = false;
    bool tapped_ = false;
    engine::Vector2 finger_{0.0f};
    engine::Ref<Cube> target_;
    float targetTime_ = 0.0f;
    /// Instance ids of cubes given up on in this play session: an aim that does not reach a
    /// cube would otherwise be picked again at once.
    std::unordered_set<int> givenUp_;
    int shots_ = 0;
    int played_ = 0;
    int wins_ = 0;
    int levelNumber_ = 0;
    std::int32_t moneyAtStart_ = 0;
    float playTime_ = 0.0f;
    std::uint64_t shotToken_ = 0;
    bool listening_ = false;
};

}  // namespace cubeshot
