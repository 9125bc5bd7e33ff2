/*
 * Turns the checker's loss and return events into a no-internet window. Setup subscribes to the
 * bus and starts a delay; the first session start after it wakes the checker and attaches the two
 * handlers, and later starts fall through because the flag is spent. The handlers and the
 * reordering on game-state changes share one window reference.
 */
#include "services/InternetConnectionController.h"

#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "services/InternetConnectionChecker.h"
#include "ui/OverlayController.h"

namespace cubeshot {

void InternetConnectionController::Awake() {
    MC::Instance().Add<InternetConnectionController>(this, SetMode::None);
}

void InternetConnectionController::Setup() {
    // The flag does not travel with a copy, so a cloned controller can still be set up itself.
    if (setup_.done) return;
    setup_.done = true;
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    if (auto* bus = eventSystem.Get()) {
        bus->SessionStartCallback.Subscribe(this, &InternetConnectionController::CheckActivateChecker);
        bus->ChangedGameStateCallback.Subscribe(this, &InternetConnectionController::KeepWindowOnTop);
    }
    // The safe counter.
    Invoke([this] { isActivate = true; }, safeTime);
}

void InternetConnectionController::CheckActivateChecker() {
    if (!isActivate) return;
    isActivate = false;
    InternetConnectionChecker* checker = nullptr;
    if (!MC::Instance().GetSingleComponent(this, checker, true)) return;
    // The new periodic routine waits before its first sweep, so this immediate sweep gives the
    // early answer.
    checker->ImmediatePing();
    checker->StartPinging();
    checker_ = engine::Ref<InternetConnectionChecker>(checker);
    checker->NoInternetConnection.Add(this, &InternetConnectionController::HandleNoInternetConnection);
    checker->InternetConnectionRestored.Add(this,
                                            &InternetConnectionController::HandleInternetConnectionRestored);
}

void InternetConnectionController::OnDestroy() {
    // The checker's handlers hold this object's raw address, so they must go before it does. The
    // reference is empty when activation never happened.
    if (auto* checker = checker_.Get()) {
        checker->NoInternetConnection.Remove(this, &InternetConnectionController::HandleNoInternetConnection);
        checker->InternetConnectionRestored.Remove(
            this, &InternetConnectionController::HandleInternetConnectionRestored);
    }
}

engine::Transform* InternetConnectionController::WindowParent() {
    OverlayController* overlay = nullptr;
    if (MC::Instance().GetSingleComponent(this, overlay, true)) return &overlay->GetTransform();
    return &GetTransform();
}

void InternetConnectionController::KeepWindowOnTop(GameState) {
    auto* window = noInternetConnectionWindow.Get();
    if (window == nullptr || window->IsDestroyed()) return;
    auto& transform = window->GetTransform();
    // Sibling indexes start at 0: with four children the last place is 3.
    if (const auto* parent = transform.parent()) transform.SetSiblingIndex(parent->childCount() - 1);
}

void InternetConnectionController::HandleNoInternetConnection() {
    const auto* original = noInternetConnectionWindowTemplate.Get();
    if (original == nullptr) return;
    // The checker raises events on a change of mode only, so a second loss cannot arrive before a
    // return and one reference is enough.
    noInternetConnectionWindow =
        engine::Ref<engine::SceneObject>(GetWorld().Instantiate(*original, WindowParent()));
}

void InternetConnectionController::HandleInternetConnectionRestored() {
    if (auto* window = noInternetConnectionWindow.Get(); window != nullptr && !window->IsDestroyed())
        GetWorld().Destroy(window);
}

}  // namespace cubeshot
