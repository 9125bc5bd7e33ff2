/*
 * Passes one pull to the animator and to the bus; the shot is signalled from code and not from the
 * clip, so the weapon fires even with no animator set.
 */
#include "game/weapons/WeaponAnimator.h"

#include "framework/MC.h"

namespace cubeshot {

void WeaponAnimator::Setup() {
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    // A live listened means the handler is attached already, so repeated set-ups do not add it
    // again.
    if (engine::Animator* model = animator.Get(); model != nullptr && !listened.IsAlive()) {
        model->EventCalled.Subscribe(this, &WeaponAnimator::OnClipEvent);
        listened = animator;
    }
}

void WeaponAnimator::StartShoot() {
    if (engine::Animator* model = animator.Get()) model->SetTrigger(ShootTriggerName);
    if (const GameEventSystem* bus = eventSystem.Get()) bus->HandlePlayerShoot();
}

void WeaponAnimator::OnClipEvent(std::string name) {
    if (name == ShootTriggerName) ShootTrigger();
    if (name == "Undo") Undo();
}

void WeaponAnimator::OnDestroy() {
    if (engine::Animator* model = listened.Get())
        model->EventCalled.Unsubscribe(this, &WeaponAnimator::OnClipEvent);
    listened.Reset();
}

void WeaponAnimator::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
