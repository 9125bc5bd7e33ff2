/*
 * Sits between the joystick and the shooting code: drag signals from the GameEventSystem move the
 * crosshair, and the resulting aim point goes back out through the same system. Setup must run
 * before any signal arrives, because it stores the system and subscribes to it. The camera and the
 * weapon point supply the depth at which the screen position is turned into a world point.
 */
#include "game/weapons/CrosshairController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/WeaponManager.h"

namespace cubeshot {

void CrosshairController::Awake() {
    MC::Instance().Add<CrosshairController>(this, SetMode::Force);
    camera = engine::Ref<engine::Camera>(engine::Camera::Main(GetWorld()));
}

void CrosshairController::Setup(GameEventSystem& system) {
    eventSystem = engine::Ref<GameEventSystem>(&system);
    WeaponManager* manager = nullptr;
    if (MC::Instance().GetSingleComponent(this, manager, true))
        weaponPoint = engine::Ref<engine::Transform>(manager->WeaponPoint());
    // Drops earlier subscriptions first, so a repeated Setup does not make each drag signal arrive
    // twice.
    Detach();
    system.StartJoystickDragCallback.Subscribe(this, &CrosshairController::JoystickActivationCallback);
    system.EndJoystickDragCallback.Subscribe(this, &CrosshairController::JoystickHideCallback);
    system.UpdateJoystickDragCallback.Subscribe(this, &CrosshairController::JoystickUpdateCallback);
    // Kept apart from eventSystem, which Setup overwrites at its start; Detach can still reach the
    // system that holds the old handlers.
    subscribed = eventSystem;
}

void CrosshairController::Detach() {
    if (GameEventSystem* system = subscribed.Get()) {
        system->StartJoystickDragCallback.Unsubscribe(this, &CrosshairController::JoystickActivationCallback);
        system->EndJoystickDragCallback.Unsubscribe(this, &CrosshairController::JoystickHideCallback);
        system->UpdateJoystickDragCallback.Unsubscribe(this, &CrosshairController::JoystickUpdateCallback);
    }
    subscribed.Reset();
}

// Enabling the component again does not reattach the handlers; that takes another Setup.
void CrosshairController::OnDisable() {
    Detach();
}

engine::Camera* CrosshairController::MainCamera() {
    // The level's camera may come to life after the crosshair.
    if (!camera.IsAlive()) camera = engine::Ref<engine::Camera>(engine::Camera::Main(GetWorld()));
    return camera.Get();
}

// Falls back to the weapon point's position without a camera or crosshair, and to the origin if
// the weapon point is missing too.
engine::Vector3 CrosshairController::GetCrosshairWorldPosition() {
    const engine::Transform* point = weaponPoint.Get();
    const engine::Camera* view = MainCamera();
    const engine::RectTransform* mark = crosshair.Get();
    const engine::Vector3 weaponPosition = point != nullptr ? point->position() : engine::Vector3{0.0f};
    if (view == nullptr || mark == nullptr) return weaponPosition;
    const engine::Vector2 screen = mark->screenPosition();
    // Distance along z from the camera to the weapon: a weapon at z 0 and a camera at z -10 give a
    // depth of 10.
    const float depth = weaponPosition.z - view->GetTransform().position().z;
    return view->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void CrosshairController::JoystickActivationCallback() {
    if (GameEventSystem* system = eventSystem.Get()) system->OnShootStarted(GetCrosshairWorldPosition());
}

void CrosshairController::JoystickUpdateCallback(engine::Vector2 position) {
    engine::RectTransform* mark = crosshair.Get();
    const engine::RectTransform* bounds = canvasRect.Get();
    if (mark != nullptr) {
        const engine::Vector2 size = bounds != nullptr ? bounds->size() : engine::Vector2{0.0f};
        const engine::Vector2 moved = mark->anchoredPosition() + dragSpeed * position;
        // At x 790 on a canvas 800 wide, a step of 10 at dragSpeed 2 leads to 810 and is pinned to
        // 800. Without a canvas rectangle the size is zero, which holds the crosshair at (0, 0).
        // The inner max keeps the upper bound from falling below the lower, as std::clamp
        // requires.
        mark->SetAnchoredPosition({std::clamp(moved.x, 0.0f, std::max(size.x, 0.0f)),
                                   std::clamp(moved.y, 0.0f, std::max(size.y, 0.0f))});
    }
    // Sent after the move, so listeners get the new aim point.
    if (GameEventSystem* system = eventSystem.Get()) system->OnAimPositionUpdate(GetCrosshairWorldPosition());
}

void CrosshairController::JoystickHideCallback() {
    if (GameEventSystem* system = eventSystem.Get()) system->OnShootStopped(GetCrosshairWorldPosition());
}

void CrosshairController::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
