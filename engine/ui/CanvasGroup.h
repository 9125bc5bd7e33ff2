#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

/// Settings for a whole subtree of the UI: its alpha multiplies into everything drawn below it
/// (a screen fades as one); `interactable` false makes the buttons and toggles below inert;
/// `blocksRaycasts` false lets the pointer pass through the subtree. Groups nest by
/// multiplication unless one ignores its parents'. A disabled group has no effect.
class CanvasGroup final : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
        v.Field("ignoreParentGroups", ignoreParentGroups);
    }
};

/// The group state that holds at `object`: the product of the enabled groups on it and above
/// it (up to one that ignores its parents').
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateAt(const SceneObject& object);

}  // namespace engine
