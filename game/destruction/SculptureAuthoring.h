#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace cubeshot {

/// Runs a level sculpture's authoring steps while its scene or template file is read: the
/// object's `Voxelizer` builds the cubes from its picture, then the object's
/// `DestructionController` makes them cubes and records their places. The loaded sculpture is
/// then the same as a stored one, before any `Awake`, and the work happens where the file is read
/// (a background load's worker thread). Put it on the sculpture's root after the two components.
///
/// A root that already has children (a stored sculpture) is left as it is.
class SculptureAuthoring final : public engine::ComponentOf<SculptureAuthoring> {
public:
    /// The two steps now; false (logged) when a component is missing or the build fails.
    bool Build();

    void Fields(engine::FieldVisitor&) {}
    void OnAfterDeserialize() { Build(); }
};

}  // namespace cubeshot
