#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/ISingleComponent.h"

namespace cubeshot {

class GameEventSystem;

/// The crosshair, moved like a relative joystick: each drag step moves it `dragSpeed` canvas
/// units per canvas unit of finger movement, pinned to the canvas rectangle (its anchored
/// position runs from 0 to the canvas's width and height), and it keeps its place between
/// touches. It turns the drag signals into the shooting and aiming signals with the aim point:
/// the world point under the crosshair at the depth of the weapon point.
///
/// Registers itself (mode Force) when created; `Setup` attaches the handlers (once, however
/// often it is called) and disabling the component detaches them.
class CrosshairController final : public engine::ComponentOf<CrosshairController>, public ISingleComponent {
public:
    /// Takes the weapon point from the registered WeaponManager. Called by the level's set-up.
    void Setup(GameEventSystem& system);

    /// The aim point now (the weapon point's position when there is no camera).
    engine::Vector3 GetCrosshairWorldPosition();

    void Awake() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Fields(engine::FieldVisitor& v) {
        v.Field("crosshair", crosshair);
        v.Field("canvasRect", canvasRect);
        v.Field("dragSpeed", dragSpeed);
    }

    // Configured.
    engine::Ref<engine::RectTransform> crosshair;
    engine::Ref<engine::RectTransform> canvasRect;
    float dragSpeed = 1.0f;

private:
    void JoystickActivationCallback();
    void JoystickUpdateCallback(engine::Vector2 position);
    void JoystickHideCallback();
    void Detach();
    engine::Camera* MainCamera();

    engine::Ref<engine::Transform> weaponPoint;
    engine::Ref<engine::Camera> camera;
    engine::Ref<GameEventSystem> eventSystem;
    engine::Ref<GameEventSystem> subscribed;
};

}  // namespace cubeshot
