/*
 * Sends a spent case back to the object pool after a delay.
 */
#include "game/weapons/WeaponSleeve.h"

#include "engine/core/SceneObject.h"
#include "framework/ObjectPooler.h"

namespace cubeshot {

void WeaponSleeve::StartDissapear() {
    // Without this, the timer of an earlier throw could pool the case too soon.
    pending.Stop();
    pending = Invoke([this] { SendToPool(); }, dissapearTime);
}

void WeaponSleeve::SendToPool() {
    ObjectPooler::Instance(GetWorld()).TrySendToPool(&GetSceneObject());
}

}  // namespace cubeshot
