/*
 * Runs one level from wiring to ending. Setup connects the managers, the destruction controller
 * and the input helpers, and must come before StartGame, ContinueLevel or ResetToStart because
 * they use the references it fills. Two signals can then end the session: the destruction
 * controller's callback leads to Complete, and a change of ammunition to EndGameByEmptyAmmo, which
 * starts a delayed routine. Both endings switch the holes off, tell the bus and raise
 * LevelEndCallback last. The two listens flags keep each subscription single, however often Setup
 * runs.
 */
#include "game/flow/Level.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/MC.h"
#include "game/destruction/DestructionController.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/Tutorial.h"
#include "game/rewards/LevelRewardController.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/CubeViewPoint.h"
#include "game/weapons/JoystickListener.h"
#include "persistence/PlayerDb.h"
#include "persistence/TutorialDb.h"

namespace cubeshot {

void Level::Awake() {
    MC::Instance().Add<Level>(this, SetMode::Force);
}

void Level::OnDestroy() {
    ListenToAmmo(false);
    // After a win Complete has already unsubscribed and cleared the flag, so this only acts on a
    // level that goes away before its win.
    if (auto* controller = destructionController.Get(); controller != nullptr && listensToDestruction_)
        controller->DestructedCallback.Unsubscribe(this, &Level::Complete);
    listensToDestruction_ = false;
}

void Level::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

void Level::ValidateLevelObjects() {
    engine::SceneObject& object = GetSceneObject();
    levelObjects.weaponManager = engine::Ref<WeaponManager>(object.GetComponent<WeaponManager>());
    levelObjects.weaponSessionManager =
        engine::Ref<WeaponSessionManager>(object.GetComponent<WeaponSessionManager>());
    levelObjects.cubeHoleManager = engine::Ref<CubeHoleManager>(object.GetComponent<CubeHoleManager>());
    if (!levelObjects.weaponManager) engine::Log::Error("Weapon manager is missing on level", this);
    if (!levelObjects.weaponSessionManager)
        engine::Log::Error("Weapon session manager is missing on level", this);
    if (!levelObjects.cubeHoleManager) engine::Log::Error("Cube hole manager is missing on level", this);
}

void Level::Setup(std::shared_ptr<SerializedObservableData<float>> currentLevelDestructionProgress) {
    if (currentLevelDestructionProgress != nullptr) currentLevelDestructionProgress->Value(0.0f);
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    levelRewardController = LevelRewardController::Create();
    MC::Instance().Add<LevelRewardController>(levelRewardController, SetMode::Force);

    auto* controller = GetSceneObject().GetComponentInChildren<DestructionController>(true);
    destructionController = engine::Ref<DestructionController>(controller);
    if (controller != nullptr) {
        controller->Setup(targetDestructionPercent, currentLevelDestructionProgress);
        controller->ResetCubesTransformToRandomDefault();
        // Setup runs again on the same level when the next scene fails to load, so the flag
        // prevents a second subscription and with it a win reported twice.
        if (!listensToDestruction_) controller->DestructedCallback.Subscribe(this, &Level::Complete);
        listensToDestruction_ = true;
    } else {
        engine::Log::Error("Missing destruction controller on level", this);
    }

    GameEventSystem* bus = eventSystem.Get();
    // Without a bus the weapons, crosshair and joystick are not set up, while the parts that need
    // no bus still are.
    if (auto* weapons = levelObjects.weaponManager.Get(); weapons != nullptr && bus != nullptr)
        weapons->Setup(*bus);
    if (auto* session = levelObjects.weaponSessionManager.Get()) session->Setup();
    if (auto* holes = levelObjects.cubeHoleManager.Get()) holes->Setup();

    IMediator& registry = MC::Instance();
    CrosshairController* crosshair = nullptr;
    if (registry.GetSingleComponent(this, crosshair, true) && bus != nullptr) crosshair->Setup(*bus);
    JoystickListener* joystick = nullptr;
    if (registry.GetSingleComponent(this, joystick, true) && bus != nullptr) joystick->Setup(*bus);
    CubeViewPoint* viewPoint = nullptr;
    if (registry.GetSingleComponent(this, viewPoint, true)) viewPoint->Setup();

    // Listening starts after the session set-up, so on a first run an ammunition value written
    // there cannot start the loss countdown. The bus hears of the level start last, when the parts
    // have been wired.
    ListenToAmmo(true);
    if (bus != nullptr) bus->HandleLevelStart();
}

void Level::StartGame() {
    CancelPendingLoss();
    if (auto* bus = eventSystem.Get()) bus->HandleSessionStart();
    if (auto* holes = levelObjects.cubeHoleManager.Get()) holes->SwitchHolesActivity(true);
    TutorialDb* tutorialDb = nullptr;
    // The tutorial only runs when its record is found and not yet completed; a missing record
    // means no tutorial.
    if (MC::Instance().GetSingleComponent(this, tutorialDb, true) && !tutorialDb->isTutorialCompleted) {
        Tutorial* tutorial = nullptr;
        if (MC::Instance().GetSingleComponent(this, tutorial, true)) tutorial->Setup();
    }
}

void Level::ResetToStart() {
    CancelPendingLoss();
    if (auto* session = levelObjects.weaponSessionManager.Get()) session->Reset();
    if (auto* controller = destructionController.Get()) controller->ResetCubesTransformToRandomDefault();
    if (auto* holes = levelObjects.cubeHoleManager.Get()) holes->Reset();
    PlayerDb* playerDb = nullptr;
    if (MC::Instance().GetSingleComponent(this, playerDb, true)) playerDb->currentLevelEarnings = 0;
    CubeViewPoint* viewPoint = nullptr;
    if (MC::Instance().GetSingleComponent(this, viewPoint, true)) viewPoint->Reset();
}

void Level::ContinueLevel() {
    CancelPendingLoss();
    if (auto* session = levelObjects.weaponSessionManager.Get()) session->ResetAmmo();
    if (auto* holes = levelObjects.cubeHoleManager.Get()) holes->SwitchHolesActivity(true);
    if (auto* bus = eventSystem.Get()) bus->HandleSessionStart();
}

void Level::DisableLevel() {
    CancelPendingLoss();
    if (auto* controller = destructionController.Get()) controller->GetSceneObject().SetActive(false);
    ListenToAmmo(false);
}

void Level::ListenToAmmo(bool listen) {
    if (listen == listensToAmmo_) return;
    PlayerDb* playerDb = nullptr;
    if (!MC::Instance().GetSingleComponent(this, playerDb, listen)) {
        // With no player record there is nothing to listen to; the flag stays false so that a
        // later Setup tries again.
        listensToAmmo_ = false;
        return;
    }
    if (listen)
        playerDb->currentAmmo.ChangedCallback.Subscribe(this, &Level::EndGameByEmptyAmmo);
    else
        playerDb->currentAmmo.ChangedCallback.Unsubscribe(this, &Level::EndGameByEmptyAmmo);
    listensToAmmo_ = listen;
}

void Level::Complete() {
    CancelPendingLoss();
    LevelEnd();
    if (auto* bus = eventSystem.Get()) bus->HandleLevelComplete();
    // Complete drops its own subscription, so one set-up yields at most one win.
    if (auto* controller = destructionController.Get())
        controller->DestructedCallback.Unsubscribe(this, &Level::Complete);
    listensToDestruction_ = false;
    LevelEndCallback.Raise(LevelResult::WinLevel);
}

void Level::LevelEnd() {
    if (auto* holes = levelObjects.cubeHoleManager.Get()) holes->SwitchHolesActivity(false);
}

void Level::CancelPendingLoss() {
    endGameRoutine.Stop();
}

void Level::EndGameByEmptyAmmo(std::int32_t ammo) {
    if (ammo > 0) {
        // Ammunition came back (a booster, a continue) inside the grace delay: no loss.
        CancelPendingLoss();
        return;
    }
    // An earlier countdown is stopped first, so only one runs and the latest report counts. With a
    // delay of 2 seconds, 0 reported at second 10 loses at 12; 0 reported again at 11 moves the
    // loss to 13.
    CancelPendingLoss();
    endGameRoutine = StartRoutine(EndGameRoutine(engine::Ref<Level>(this), endByAmmoDelay));
}

// Static, with a Ref and a copied delay, because the level may be destroyed during the wait; the
// reference is resolved only afterwards, and a dead level ends the routine silently. A later
// SetEndByAmmoDelay does not affect a wait already running.
engine::Routine Level::EndGameRoutine(engine::Ref<Level> self, float delay) {
    co_await engine::Seconds{delay};
    Level* level = self.Get();
    if (level == nullptr) co_return;
    // Checked again when the delay is over: only an empty clip loses.
    PlayerDb* playerDb = nullptr;
    // Without a player record this check cannot veto, and the loss goes ahead.
    if (MC::Instance().GetSingleComponent(level, playerDb, true) && playerDb->currentAmmo.Value() > 0)
        co_return;
    level->LevelEnd();
    if (auto* bus = level->eventSystem.Get()) bus->HandleSessionComplete();
    level->LevelEndCallback.Raise(LevelResult::LoseLevel);
}

}  // namespace cubeshot
