/*
 * Records the latest aim point and states before telling listeners, so a listener that asks the
 * bus during a callback reads the new value.
 */
#include "game/flow/GameEventSystem.h"

#include "framework/MC.h"

namespace cubeshot {

void GameEventSystem::Awake() {
    MC::Instance().Add<GameEventSystem>(this, SetMode::Force);
}

void GameEventSystem::OnShootStarted(const engine::Vector3& obj) {
    lastPosition = obj;
    PlayerShootStarted.Raise(obj);
}

void GameEventSystem::OnShootStopped(const engine::Vector3& obj) {
    lastPosition = obj;
    PlayerShootStopped.Raise(obj);
}

void GameEventSystem::OnAimPositionUpdate(const engine::Vector3& obj) {
    lastPosition = obj;
    PlayerAimPositionUpdate.Raise(obj);
}

// If a listener changes the state again from inside the raise, listeners still waiting in the
// outer raise receive the older value, while CurrentGameState already returns the newer one.
void GameEventSystem::HandleChangeGameState(GameState newGameState) {
    currentGameState = newGameState;
    ChangedGameStateCallback.Raise(newGameState);
}

void GameEventSystem::HandleChangeLevelLoadingState(LevelLoadingState newLoadingState) {
    currentLevelLoadingState = newLoadingState;
    ChangedLevelLoadingStateCallback.Raise(newLoadingState);
}

}  // namespace cubeshot
