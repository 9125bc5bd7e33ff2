#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "game/flow/GameEventSystem.h"

namespace cubeshot {

/// Plays a weapon's shot and announces it: the trigger "ShootTrigger" on the model's animator,
/// then the bus's shot signal, which makes the weapon fire (and the tutorial and haptics hear
/// it). Sits on the weapon or one of its children.
class WeaponAnimator final : public engine::ComponentOf<WeaponAnimator> {
public:
    static constexpr const char* ShootTriggerName = "ShootTrigger";

    /// Takes the event bus from the registry. Called by the weapon's set-up.
    void Setup();
    /// One trigger pull: the animation, then `HandlePlayerShoot` on the bus.
    void StartShoot();
    /// Hooks the clips call by name ("ShootTrigger", "Undo"); they do nothing.
    void ShootTrigger() {}
    void Undo() {}

    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Fields(engine::FieldVisitor& v) { v.Field("animator", animator); }

    engine::Ref<engine::Animator> animator;
    engine::Ref<GameEventSystem> eventSystem;

private:
    void OnClipEvent(std::string name);
    /// The animator whose clip events reach the hooks.
    engine::Ref<engine::Animator> listened;
};

}  // namespace cubeshot
