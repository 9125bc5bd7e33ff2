/*
 * Plays a flash as one tween sequence on a material owned by this box. Awake makes the copy, Play
 * starts the sequence, and its final callback sends the object to the pool. Disabling the object
 * ends a flash that is still running.
 */
#include "game/destruction/SignalBox.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "framework/ObjectPooler.h"

namespace cubeshot {

void SignalBox::Awake() {
    // Every flash fades its own copy, so that flashes over different cubes do not interfere.
    if (!materialReference) return;
    currentMaterial = engine::Material::CopyOf(*materialReference);
    if (auto* renderer = GetSceneObject().GetComponent<engine::MeshRenderer>())
        renderer->SetSharedMaterial(currentMaterial);
}

void SignalBox::Play(engine::Transform& targetTransform) {
    if (!isActive || !currentMaterial) return;
    // Only alpha is cleared, so the tint stays and a reused box starts invisible.
    engine::Color color = currentMaterial->color();
    color.a = 0.0f;
    currentMaterial->SetColor(color);

    signallingSequence.Kill();  // a flash restarted early starts over rather than ending twice
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    signallingSequence = tweens.NewSequence();
    signallingSequence.Append(engine::TweenFade(tweens, currentMaterial, maxOpacity, fadeTime));
    signallingSequence.AppendInterval(idleTime);
    // The whole flash lasts two fades and the hold: with a fade of 0.2 and an idle time of 0.1,
    // that is 0.5 seconds.
    signallingSequence.Append(engine::TweenFade(tweens, currentMaterial, 0.0f, fadeTime));
    // The callbacks hold references and not a bare this, because the box may be gone when they
    // run.
    engine::Ref<SignalBox> self(this);
    signallingSequence.AppendCallback([self] {
        if (SignalBox* box = self.Get()) box->SelfSendToPool();
    });
    // Follow the cube, also while it falls.
    engine::Ref<engine::Transform> target(&targetTransform);
    signallingSequence.OnUpdate([self, target] {
        SignalBox* box = self.Get();
        engine::Transform* followed = target.Get();
        // If the cube is gone, the flash finishes at the last place it was given.
        if (box != nullptr && followed != nullptr)
            box->GetTransform().SetPositionAndRotation(followed->position(), followed->rotation());
    });
}

void SignalBox::OnDisable() {
    if (signallingSequence.IsActive()) {
        signallingSequence.Complete();
        signallingSequence.Kill();
    }
}

void SignalBox::SelfSendToPool() {
    ObjectPooler::Instance(GetWorld()).TrySendToPool(&GetSceneObject());
}

}  // namespace cubeshot
