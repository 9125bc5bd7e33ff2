/*
 * Turns touches into joystick signals: each pointer callback reads the bus kept by Setup and
 * forwards to it, and drags are first converted from pixels to canvas units.
 */
#include "game/weapons/JoystickListener.h"

#include <cmath>

#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"

namespace cubeshot {

void JoystickListener::Awake() {
    MC::Instance().Add<JoystickListener>(this, SetMode::Force);
}

void JoystickListener::Setup(GameEventSystem& system) {
    eventSystem = engine::Ref<GameEventSystem>(&system);
}

void JoystickListener::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    if (const GameEventSystem* system = eventSystem.Get()) system->HandleStartJoystickDrag();
}

void JoystickListener::OnDrag(const engine::PointerEventData& eventData) {
    const GameEventSystem* system = eventSystem.Get();
    const engine::Canvas* surface = canvas.Get();
    if (system == nullptr || surface == nullptr) return;
    const float scale = surface->scaleFactor();
    // Guards the division below: the first test rejects infinity and NaN, the second zero and
    // negatives.
    if (!std::isfinite(scale) || !(scale > 0.0f)) return;
    // A 30 pixel step at scale factor 1.5 goes out as 20 canvas units.
    system->HandleUpdateJoystickDrag(eventData.delta / scale);
}

void JoystickListener::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    if (const GameEventSystem* system = eventSystem.Get()) system->HandleEndJoystickDrag();
}

void JoystickListener::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
