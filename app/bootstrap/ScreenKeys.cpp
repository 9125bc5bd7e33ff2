/*
 * Turns a key press into the click that fits the current game state, looking the bus up afresh
 * each time and dropping the press when there is none.
 */
#include "app/bootstrap/ScreenKeys.h"

#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"

namespace cubeshot::ScreenKeys {
namespace {

GameEventSystem* Bus() {
    GameEventSystem* bus = nullptr;
    MC::Instance().GetSingleComponent(nullptr, bus, false);
    return bus;
}

}  // namespace

void PressMainButton() {
    GameEventSystem* bus = Bus();
    if (bus == nullptr) return;
    switch (bus->CurrentGameState()) {
        case GameState::MainMenu:
            bus->HandleClickType(ClickType::StartLevel);
            break;
        // A press while the next level is still loading is dropped, not remembered, so the player
        // has to press again once it has loaded.
        case GameState::WinResult:
            if (bus->CurrentLevelLoadingState() == LevelLoadingState::Loaded)
                bus->HandleClickType(ClickType::GoToMainMenu);
            break;
        case GameState::LoseResult:
            bus->HandleClickType(ClickType::GoToMainMenu);
            break;
        // With no default label, a compiler can warn here about a newly added state.
        case GameState::Initialization:
        case GameState::Game:
            break;
    }
}

void PressRestart() {
    GameEventSystem* bus = Bus();
    if (bus == nullptr) return;
    const GameState state = bus->CurrentGameState();
    if (state == GameState::Game || state == GameState::LoseResult)
        bus->HandleClickType(ClickType::RestartLevel);
}

}  // namespace cubeshot::ScreenKeys
