/*
 * Swaps the visible screen when the bus reports a game state. GameStateHandling picks the screen
 * class; ShowScreen removes the current screen, finds a template of that class and copies it; the
 * calling Show method then runs Setup on the copy. No screen appears before the controller's own
 * Setup has subscribed to the bus.
 */
#include "ui/ScreensController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "ui/GameScreen.h"
#include "ui/LoseScreen.h"
#include "ui/MainMenuScreen.h"
#include "ui/OverlayController.h"
#include "ui/WinScreen.h"

namespace cubeshot {

void ScreensController::Awake() {
    MC::Instance().Add<ScreensController>(this, SetMode::None);
}

void ScreensController::Setup() {
    GameEventSystem* bus = nullptr;
    if (!MC::Instance().GetSingleComponent(this, bus, true)) return;
    // A live bus here means that Setup already subscribed; a second subscription would handle each
    // state twice, building a screen only to replace it at once.
    if (subscribedBus_.IsAlive()) return;
    bus->ChangedGameStateCallback.Subscribe(this, &ScreensController::GameStateHandling);
    subscribedBus_ = engine::Ref<GameEventSystem>(bus);
}

void ScreensController::OnDestroy() {
    // The bus may be destroyed before the controller; the Ref is then null and there is nothing to
    // unsubscribe from.
    if (auto* bus = subscribedBus_.Get())
        bus->ChangedGameStateCallback.Unsubscribe(this, &ScreensController::GameStateHandling);
    subscribedBus_.Reset();
}

void ScreensController::GameStateHandling(GameState state) {
    switch (state) {
        // Leaves whatever screen is shown in place.
        case GameState::Initialization:
            break;
        case GameState::MainMenu:
            ShowMainMenuScreen();
            break;
        case GameState::Game:
            ShowGameScreen();
            break;
        case GameState::WinResult:
            ShowWinScreen();
            break;
        case GameState::LoseResult:
            ShowLoseScreen();
            break;
    }
}

void ScreensController::ShowMainMenuScreen() {
    if (auto* screen = ShowScreen<MainMenuScreen>()) screen->Setup();
}

void ScreensController::ShowGameScreen() {
    if (auto* screen = ShowScreen<GameScreen>()) screen->Setup();
}

void ScreensController::ShowWinScreen() {
    if (auto* screen = ShowScreen<WinScreen>()) screen->Setup();
}

void ScreensController::ShowLoseScreen() {
    if (auto* screen = ShowScreen<LoseScreen>()) screen->Setup();
}

template <class T>
T* ScreensController::ShowScreen() {
    // The old screen goes before the template is looked up, so a failed lookup leaves no screen at
    // all instead of one that belongs to the former state.
    TryDestroyCurrentScreen();
    OverlayController* overlay = nullptr;
    MC::Instance().GetSingleComponent(this, overlay, true);
    const T* found = nullptr;
    // The cast of a null pointer gives null, so an empty entry in the list is passed over like one
    // of another class.
    if (screensConfig != nullptr)
        for (const auto& screenTemplate : screensConfig->ScreensTemplates())
            if (const auto* candidate = dynamic_cast<const T*>(screenTemplate.Get())) {
                found = candidate;
                break;
            }
    if (found == nullptr) {
        engine::Log::Error(fmt::format("No screen template of type {0} in the screens config",
                                       engine::ShortTypeName(engine::TypeName<T>())),
                           this);
        return nullptr;
    }
    // Without an overlay the copy is still made, only with no parent.
    engine::SceneObject* copy = GetWorld().Instantiate(
        found->GetSceneObject(), overlay != nullptr ? &overlay->GetTransform() : nullptr);
    if (copy == nullptr) return nullptr;
    copy->SetName(found->GetSceneObject().name());
    T* screen = copy->GetComponent<T>();
    // Stored before the caller runs the screen's Setup, so currentScreen already refers to the new
    // screen during it.
    currentScreen = screen;
    return screen;
}

void ScreensController::TryDestroyCurrentScreen() {
    if (BaseScreen* screen = currentScreen.Get()) {
        // Marked before it is hidden and destroyed, so code that runs in response to either step
        // already sees the screen as closing.
        screen->MarkClosing();
        // Hidden now, so the frame never draws two screens; destroyed at the frame's end.
        screen->GetSceneObject().SetActive(false);
        GetWorld().Destroy(&screen->GetSceneObject());
    }
    currentScreen.Reset();
}

}  // namespace cubeshot
