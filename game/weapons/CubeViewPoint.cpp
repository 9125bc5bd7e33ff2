/*
 * Keeps a marker at the greatest x and y reached by destroyed cubes. Setup hooks it to the
 * controller's CubeDestroyed event and records the marker's starting place, which Reset later
 * restores. currentPointPosition holds the progress, so it goes on being tracked even if the
 * marker's transform is gone.
 */
#include "game/weapons/CubeViewPoint.h"

#include <algorithm>

#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/destruction/Cube.h"
#include "game/destruction/DestructionController.h"

namespace cubeshot {

void CubeViewPoint::Awake() {
    MC::Instance().Add<CubeViewPoint>(this, SetMode::Force);
    destructionController =
        engine::Ref<DestructionController>(GetWorld().FindObjectOfType<DestructionController>(true));
}

void CubeViewPoint::Setup() {
    // Looks again when the controller found on waking is missing or no longer alive.
    if (!destructionController.IsAlive())
        destructionController =
            engine::Ref<DestructionController>(GetWorld().FindObjectOfType<DestructionController>(true));
    if (DestructionController* controller = destructionController.Get();
        controller != nullptr && !subscribed) {
        // Guarded by subscribed, so repeated calls do not add the handler twice.
        controller->CubeDestroyed.Subscribe(this, &CubeViewPoint::UpdateCubePointPosition);
        subscribed = destructionController;
    }
    // Calling Setup again makes the marker's present place the new start for Reset.
    if (const engine::Transform* point = cubePoint.Get())
        currentPointPosition = startPosition = point->position();
}

void CubeViewPoint::Reset() {
    currentPointPosition = startPosition;
    if (engine::Transform* point = cubePoint.Get()) point->SetPosition(startPosition);
}

// Being ahead on one axis is enough.
bool CubeViewPoint::IsFartherThanPoint(const engine::Vector3& pos) const {
    return pos.x > currentPointPosition.x || pos.y > currentPointPosition.y;
}

void CubeViewPoint::UpdateCubePointPosition(Cube& cube) {
    const engine::Vector3 p = cube.GetTransform().position();
    if (!IsFartherThanPoint(p)) return;
    // Each axis grows separately: a point at (2, 5) and a cube at (4, 1) give (4, 5), a place
    // where no cube need have stood. The marker's z is left as it was.
    currentPointPosition.x = std::max(currentPointPosition.x, p.x);
    currentPointPosition.y = std::max(currentPointPosition.y, p.y);
    if (engine::Transform* point = cubePoint.Get()) point->SetPosition(currentPointPosition);
}

void CubeViewPoint::OnDestroy() {
    if (DestructionController* controller = subscribed.Get())
        controller->CubeDestroyed.Unsubscribe(this, &CubeViewPoint::UpdateCubePointPosition);
    subscribed.Reset();
}

void CubeViewPoint::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
