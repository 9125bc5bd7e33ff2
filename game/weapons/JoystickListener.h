#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "framework/ISingleComponent.h"

namespace cubeshot {

class GameEventSystem;

/// The full-screen touch surface: a press, every drag step (in canvas units: the pixels moved
/// divided by the canvas's scale factor, so the feel is the same on every resolution) and the
/// release go to the bus as the joystick's drag signals.
///
/// Inert until `Setup` gives it the bus; a drag without a canvas, or with a scale factor that is
/// not a positive number, is ignored. Registers itself (mode Force) when created.
class JoystickListener final : public engine::ComponentOf<JoystickListener>,
                               public ISingleComponent,
                               public engine::IPointerDownHandler,
                               public engine::IDragHandler,
                               public engine::IPointerUpHandler {
public:
    /// Called by the level's set-up.
    void Setup(GameEventSystem& system);

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Fields(engine::FieldVisitor& v) { v.Field("canvas", canvas); }

    /// Configured: the canvas the surface belongs to.
    engine::Ref<engine::Canvas> canvas;

private:
    engine::Ref<GameEventSystem> eventSystem;
};

}  // namespace cubeshot
