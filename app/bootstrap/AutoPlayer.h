#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/flow/ClickType.h"
#include "game/flow/GameState.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace cubeshot {

class BoosterButton;
class Cube;

/// Plays the game as a player would, through the same paths: the pointer drags the crosshair
/// over the remaining cubes with the finger held down (so the weapon fires at its cadence), and
/// the menu and result steps are clicks on the bus. After each level it prints
/// `level L scene S result win|lose shots K money M time T weapon W skin S upgrades ID:LVL,... boosters B`.
/// Deterministic under the world's seed.
///
/// Call `Update` once per frame before the world steps. Main thread only.
class AutoPlayer {
public:
    struct Options {
        /// Levels to play; the player stops after the last one's result.
        int levels = 1;
        /// Take the reward paths (reward buttons, rewarded upgrades and boosters, skin offers).
        bool rewards = false;
        /// Levels won before the bot buys another weapon: it plays the authored levels with the
        /// default weapon and its upgrades.
        int keepDefaultWeaponLevels = 12;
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
    /// Presses and releases the pointer over the middle of `button`'s rectangle.
    void Tap(const engine::Component* button);
    /// While the skin offer is open: takes it (with rewards) or loses it, after a look.
    bool AnswerSkinOffer();
    /// On a result screen: taps its reward or no-thanks button; `fallback` on the bus if none.
    void PressResultButton(ClickType fallback);
    /// In the main menu: taps one upgrade the shop sells; false when there is none to buy.
    bool BuyUpgrade();
    /// While playing: taps a newly offered booster (a rewarded one only with --bot-rewards).
    bool TakeBooster();
    template <class T>
    T* Find() const;

    engine::World& world_;
    Options options_;
    std::FILE* out_;
    GameState lastState_ = GameState::Initialization;
    float stateTime_ = 0.0f;
    float offerTime_ = 0.0f;
    bool pressed_ = false;
    bool tapped_ = false;
    int resultTaps_ = 0;
    int rewardedUpgrades_ = 0;
    int levelsDone_ = 0;
    engine::Ref<const BoosterButton> lastBooster_;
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
    float playTime_ = 0.0f;
    std::uint64_t shotToken_ = 0;
    bool listening_ = false;
};

}  // namespace cubeshot
