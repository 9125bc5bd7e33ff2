/*
 * Runs a money piece from drop to rest: activation hands its body to physics, and the update timer
 * makes it kinematic again.
 */
#include "game/destruction/Money.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/ObjectPooler.h"

namespace cubeshot {

void Money::Awake() {
    // A piece built in code rather than authored finds its body on its own object.
    if (!rigidbody.IsAssigned())
        rigidbody = engine::Ref<engine::Rigidbody>(GetSceneObject().GetComponent<engine::Rigidbody>());
}

void Money::RemapReferences(const engine::CloneMap& map) {
    rigidbody = engine::Ref<engine::Rigidbody>(map.Remap(rigidbody.Get()));
}

void Money::Activate(engine::Vector3 position) {
    // A reused piece may still be kinematic from its last freeze and would not fall.
    if (auto* body = rigidbody.Get()) body->SetIsKinematic(false);
    activatedTime = 0.0f;
    isActivated = true;
    GetSceneObject().SetActive(true);
    GetTransform().SetPosition({position.x, position.y, 0.0f});
}

void Money::Update() {
    if (!isActivated) return;
    // Tested before the frame's time is added: with a limit of 1 and frames of 0.5, the fourth
    // update sees 1.5 and freezes the piece.
    if (activatedTime > timeToFreeze) {
        if (auto* body = rigidbody.Get()) body->SetIsKinematic(true);
        isActivated = false;
    }
    activatedTime += GetWorld().GetTime().deltaTime();
}

void Money::Hide() {
    isActivated = false;
    ObjectPooler::Instance(GetWorld()).TrySendToPool(&GetSceneObject());
}

}  // namespace cubeshot
