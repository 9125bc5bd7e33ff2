#pragma once

#include <memory>

#include "SculptureScene.h"
#include "engine/core/World.h"
#include "framework/SerializedObservableData.h"

namespace cubeshot {
class BulletConfig;
class DestructionController;
class ObjectPooler;
class PlayerDb;
}  // namespace cubeshot

namespace engine::bench {

/// A level for the game-side benchmarks: the physics scenario's scene with the game's components
/// on it (a Cube on every cube under a DestructionController, paying holes, and a pool of
/// bullets, explosions, flashes, money pieces and popups). Registers the player's record in the
/// service registry for its lifetime: one level at a time.
struct DestructionLevel {
    static constexpr int kMoneyLayer = 10;

    engine::World world{7};
    SculptureOptions options;
    SculptureScene scene;
    std::shared_ptr<cubeshot::PlayerDb> playerDb;
    std::shared_ptr<cubeshot::SerializedObservableData<float>> progress =
        std::make_shared<cubeshot::SerializedObservableData<float>>();
    cubeshot::DestructionController* controller = nullptr;
    cubeshot::ObjectPooler* pooler = nullptr;
    std::shared_ptr<cubeshot::BulletConfig> bulletConfig;

    /// `winPercent`: the share of knocked cubes that wins the level; `bullets`: pooled bullets.
    explicit DestructionLevel(bool debrisHandling = true, int cubeHealth = 10,
                              SculptureOptions sculpture = {}, int winPercent = 95, int bullets = 4);
    ~DestructionLevel();
    DestructionLevel(const DestructionLevel&) = delete;
    DestructionLevel& operator=(const DestructionLevel&) = delete;

private:
    void BuildPool(int bullets);
};

}  // namespace engine::bench
