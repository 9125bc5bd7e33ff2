/*
 * Folds the canvas groups from an object up to the root into one state. Alphas multiply, while the
 * two flags hold only if each counted group allows them.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

GroupState GroupStateAt(const SceneObject& object) {
    GroupState state;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->parent()) {
        bool ignoresParents = false;
        // Walked by hand: GetComponents would allocate, and buttons ask every frame.
        for (const auto& component : t->GetSceneObject().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            // A disabled group is skipped whole, so its `ignoreParentGroups` does not stop the
            // walk either.
            if (group == nullptr || group->IsDestroyed() || !group->Enabled()) continue;
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            ignoresParents = ignoresParents || group->ignoreParentGroups;
        }
        // Tested after the component loop, so every group on this object still counts.
        if (ignoresParents) break;
    }
    return state;
}

}  // namespace engine
