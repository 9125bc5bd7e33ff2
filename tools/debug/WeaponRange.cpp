/*
 * Brings the weapon systems up without the level flow and can then fire by itself. Start defers
 * SetUp by one frame through a routine; SetUp initialises whichever parts are assigned, announces
 * the Game state and sets `ready`, which Update waits for before it drives the pointer.
 */
#include "tools/debug/WeaponRange.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerInput.h"
#include "framework/MC.h"
#include "game/destruction/CubeHoleManager.h"
#include "game/destruction/DestructionController.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/SkinsController.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/CubeViewPoint.h"
#include "game/weapons/JoystickListener.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSessionManager.h"
#include "persistence/LocalDb.h"

namespace cubeshot {

void WeaponRange::Start() {
    StartRoutine(SetUpNextFrame());
}

engine::Routine WeaponRange::SetUpNextFrame() {
    co_await engine::NextFrame{};  // the voxelizer builds the cubes in its Start
    SetUp();
}

void WeaponRange::SetUp() {
    GameEventSystem* bus = nullptr;
    // The bus is the one required part: without it nothing is set up and `ready` stays false, so
    // Update does nothing either.
    if (!MC::Instance().GetSingleComponent(this, bus, true)) return;
    if (LocalDb* db = localDb.Get()) db->InitData();
    if (SkinsController* skins = skinsController.Get()) skins->Setup();
    if (DestructionController* controller = sculpture.Get()) {
        controller->SetupCubes();
        progress = std::make_shared<SerializedObservableData<float>>();
        controller->Setup(95, progress);
        controller->ResetCubesTransformToRandomDefault();
    }
    if (CubeHoleManager* holes = holeManager.Get()) holes->Setup();
    if (JoystickListener* surface = joystick.Get()) surface->Setup(*bus);
    if (WeaponManager* manager = weaponManager.Get()) manager->Setup(*bus);
    if (WeaponSessionManager* session = weaponSessionManager.Get()) session->Setup();
    if (CrosshairController* mark = crosshair.Get()) mark->Setup(*bus);
    if (CubeViewPoint* view = viewPoint.Get()) view->Setup();
    // Sent last, so that the parts given the bus above are set up before the state changes.
    bus->HandleChangeGameState(GameState::Game);
    ready = true;
}

void WeaponRange::Update() {
    if (!ready || !autoFire) return;
    auto& screen = engine::Screen::Of(GetWorld());
    const engine::Vector2 centre{screen.width() * 0.5f, screen.height() * 0.5f};
    auto& pointer = engine::PointerInput::Of(GetWorld());
    // Pressed once and then held; the moves below drag the same pointer.
    if (!pointer.IsPressed(0)) pointer.Press(0, centre);
    firing += GetWorld().GetTime().deltaTime();
    const float w = 2.0f;
    // Traces a figure of eight, as y swings twice for each swing of x. On a 1920 by 1080 screen
    // the reach is about 230 pixels sideways and 54 up or down, and one round takes about 3.14
    // seconds.
    pointer.Move(0, centre + engine::Vector2{screen.width() * 0.12f * std::sin(w * firing),
                                             screen.height() * 0.05f * std::sin(2.0f * w * firing)});
}

void WeaponRange::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
