/*
 * Counts four-touch frames and, at the limit, flips the state, applies it to the object and starts
 * over.
 */
#include "tools/debug/DSMRuntime.h"

#include "engine/core/World.h"
#include "engine/ui/PointerInput.h"

namespace cubeshot {

void DSMRuntime::Awake() {
    GetWorld().DontDestroyOnLoad(&GetSceneObject());
}

void DSMRuntime::Update() {
    if (engine::PointerInput::Of(GetWorld()).touchCount() != 4) return;
    // At 100, fingers kept down toggle again every 100 frames.
    if (++currentToushes < limitTouches) return;
    DSMState = !DSMState;
    if (auto* object = DSMObject.Get()) object->SetActive(DSMState);
    currentToushes = 0;
}

}  // namespace cubeshot
