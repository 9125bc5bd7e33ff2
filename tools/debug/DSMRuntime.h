#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace cubeshot {

/// A hidden toggle: keeping exactly four fingers on the screen for `limitTouches` frames shows
/// or hides `DSMObject`. Frames are counted, not touches, and the count is not reset when the
/// fingers lift: four-finger frames add up until the limit. Survives scene changes.
class DSMRuntime : public engine::ComponentOf<DSMRuntime> {
public:
    void Awake() override;
    void Update() override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("DSMState", DSMState);
        v.Field("limitTouches", limitTouches);
        v.Field("DSMObject", DSMObject);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }

    bool DSMState = false;
    int limitTouches = 100;
    int currentToushes = 0;
    engine::Ref<engine::SceneObject> DSMObject;
};

}  // namespace cubeshot
