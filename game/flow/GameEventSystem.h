#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/ISingleComponent.h"
#include "framework/OwnedEvent.h"
#include "game/flow/ClickType.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelLoadingState.h"
#include "game/flow/RewardedType.h"

namespace cubeshot {

/// The game's event bus, and the holder of the game state, the level-loading state and the
/// crosshair's last aim point.
///
/// Components announce what happened only through the raising operations below; listeners
/// subscribe to the public lists (anyone may subscribe, only the bus raises). Callbacks run
/// synchronously inside the raising call; a list raised during a raise is called as it stood
/// when that raise began, so listeners may subscribe and unsubscribe themselves from inside.
/// Registers itself in the registry under GameEventSystem (mode Force) when created.
/// Main thread only.
class GameEventSystem final : public engine::ComponentOf<GameEventSystem>, public ISingleComponent {
    template <class... Args>
    using Event = OwnedEvent<GameEventSystem, Args...>;

public:
    Event<> LevelStartCallback;
    Event<> LevelCompleteCallback;
    Event<> SessionStartCallback;
    Event<> SessionCompleteCallback;
    Event<> LevelCompleteWithResultCallback;
    Event<> MoveToResultCallback;
    Event<engine::Vector3> PlayerShootStarted;
    Event<engine::Vector3> PlayerShootStopped;
    Event<engine::Vector3> PlayerAimPositionUpdate;
    Event<> StartJoystickDragCallback;
    Event<engine::Vector3> PlayerShooted;
    Event<engine::Vector2> UpdateJoystickDragCallback;
    Event<> EndJoystickDragCallback;
    Event<GameState> ChangedGameStateCallback;
    Event<LevelLoadingState> ChangedLevelLoadingStateCallback;
    Event<ClickType> InputClickCallback;
    Event<> WeaponUpgraded;
    Event<std::string, int> GunUpgrade;
    Event<std::string, int> GunUpgrade_Rewarded;
    Event<> TutorialCompleted;
    Event<std::string, std::string> NewSkinCallback;
    Event<std::string> BoosterShownCallback;
    Event<std::string> BoosterActivatedCallback;
    Event<RewardedType> RewardShownCallback;
    Event<RewardedType> RewardActivatedCallback;

    GameState CurrentGameState() const { return currentGameState; }
    LevelLoadingState CurrentLevelLoadingState() const { return currentLevelLoadingState; }
    /// The crosshair's most recent aim point (world space); zero until one is reported.
    const engine::Vector3& LastTouchPosition() const { return lastPosition; }

    void HandleLevelStart() const { LevelStartCallback.Raise(); }
    void HandleLevelComplete() const { LevelCompleteCallback.Raise(); }
    void HandleSessionStart() const { SessionStartCallback.Raise(); }
    void HandleSessionComplete() const { SessionCompleteCallback.Raise(); }
    void HandleLevelCompleteWithResult() const { LevelCompleteWithResultCallback.Raise(); }
    void HandleMoveToResult() const { MoveToResultCallback.Raise(); }
    /// Store the point as the last position first, then raise.
    void OnShootStarted(const engine::Vector3& obj);
    void OnShootStopped(const engine::Vector3& obj);
    void OnAimPositionUpdate(const engine::Vector3& obj);
    void HandleStartJoystickDrag() const { StartJoystickDragCallback.Raise(); }
    /// Raises PlayerShooted with the last aim point.
    void HandlePlayerShoot() const { PlayerShooted.Raise(lastPosition); }
    void HandleUpdateJoystickDrag(const engine::Vector2& direction) const {
        UpdateJoystickDragCallback.Raise(direction);
    }
    void HandleEndJoystickDrag() const { EndJoystickDragCallback.Raise(); }
    /// Stores the state first, then raises, also when the state does not change.
    void HandleChangeGameState(GameState newGameState);
    void HandleChangeLevelLoadingState(LevelLoadingState newLoadingState);
    void HandleClickType(ClickType clickType) const { InputClickCallback.Raise(clickType); }
    void HandleWeaponUpgrade() const { WeaponUpgraded.Raise(); }
    void HandleGunUpgrade(const std::string& upgradeName, int level) const {
        GunUpgrade.Raise(upgradeName, level);
    }
    void HandleGunUpgradeRewarded(const std::string& upgradeName, int level) const {
        GunUpgrade_Rewarded.Raise(upgradeName, level);
    }
    void OnTutorialComplete() const { TutorialCompleted.Raise(); }
    void HandleNewSkin(const std::string& skinName, const std::string& result) const {
        NewSkinCallback.Raise(skinName, result);
    }
    void HandleBoosterShown(const std::string& boosterName) const { BoosterShownCallback.Raise(boosterName); }
    void HandleBoosterActivated(const std::string& boosterName) const {
        BoosterActivatedCallback.Raise(boosterName);
    }
    void HandleRewardShown(RewardedType rewardedType) const { RewardShownCallback.Raise(rewardedType); }
    void HandleRewardActivated(RewardedType rewardedType) const {
        RewardActivatedCallback.Raise(rewardedType);
    }

    void Awake() override;

    template <class Visitor>
    void Fields(Visitor&) {}

private:
    GameState currentGameState = GameState::Initialization;
    LevelLoadingState currentLevelLoadingState = LevelLoadingState::Prepare;
    engine::Vector3 lastPosition{0.0f};
};

}  // namespace cubeshot
