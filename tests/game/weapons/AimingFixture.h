#pragma once

#include "InstallationFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/JoystickListener.h"

namespace weapons_test {

/// The installation fixture plus what aims: a main camera behind the weapon point looking
/// along +z, a portrait overlay canvas with a full-screen touch surface and a crosshair
/// (anchored at the canvas's bottom-left, so its anchored position runs from 0 to the canvas
/// size), and the crosshair controller.
class AimingFixture : public InstallationFixture {
protected:
    static constexpr float kCameraZ = -40.0f;

    explicit AimingFixture(float scaleFactor = 1.0f) {
        engine::Screen::Of(*world).SetSize(540, 960);
        engine::SceneObject* eye = cameraObject = world->CreateObject("Camera");
        eye->GetTransform().SetPosition({kWeaponPoint.x, kWeaponPoint.y, kCameraZ});
        eye->AddComponent<engine::Camera>()->SetMain(true);

        engine::SceneObject* canvasObject = world->CreateObject("Canvas");
        canvasRect = canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        canvas->constantScaleFactor = scaleFactor;

        engine::SceneObject* surface = world->CreateObject("TouchSurface", &canvasObject->GetTransform());
        auto* surfaceRect = surface->AddComponent<engine::RectTransform>();
        surfaceRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        surfaceRect->SetSizeDelta({0.0f, 0.0f});
        surface->AddComponent<engine::Image>()->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
        joystick = surface->AddComponent<cubeshot::JoystickListener>();
        joystick->canvas = engine::Ref<engine::Canvas>(canvas);

        engine::SceneObject* mark = world->CreateObject("Crosshair", &canvasObject->GetTransform());
        crosshairRect = mark->AddComponent<engine::RectTransform>();
        crosshairRect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        crosshairRect->SetSizeDelta({40.0f, 40.0f});
        crosshair = mark->AddComponent<cubeshot::CrosshairController>();
        crosshair->crosshair = engine::Ref<engine::RectTransform>(crosshairRect);
        crosshair->canvasRect = engine::Ref<engine::RectTransform>(canvasRect);
        crosshair->dragSpeed = 1.5f;
    }

    /// The level's set-up of the weapon and the aiming components.
    void SetUpAiming() {
        SetUpLevel();
        joystick->Setup(*bus);
        crosshair->Setup(*bus);
    }

    void Drag(engine::Vector2 pixels) {
        engine::PointerEventData data;
        data.delta = pixels;
        joystick->OnDrag(data);
    }

    engine::SceneObject* cameraObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* canvasRect = nullptr;
    engine::RectTransform* crosshairRect = nullptr;
    cubeshot::JoystickListener* joystick = nullptr;
    cubeshot::CrosshairController* crosshair = nullptr;
};

}  // namespace weapons_test
