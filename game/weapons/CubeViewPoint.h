#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/ISingleComponent.h"

namespace cubeshot {

class Cube;
class DestructionController;

/// A view point for the camera rig that follows the destruction up and to the right: each knocked
/// cube whose position lies right of or above the point raises the point's x and y (each axis on
/// its own) to the cube's; it never moves left, down or in depth. A restart puts it back.
///
/// Finds the scene's DestructionController when created and registers itself (mode Force).
class CubeViewPoint final : public engine::ComponentOf<CubeViewPoint>, public ISingleComponent {
public:
    /// Listens to the knocked cubes and takes the point's present place as the start. Called by
    /// the level's set-up.
    void Setup();
    /// Back to the start (a restart).
    void Reset();

    const engine::Vector3& CurrentPointPosition() const { return currentPointPosition; }

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Fields(engine::FieldVisitor& v) { v.Field("cubePoint", cubePoint); }

    /// Configured: the point this component moves.
    engine::Ref<engine::Transform> cubePoint;

private:
    void UpdateCubePointPosition(Cube& cube);
    bool IsFartherThanPoint(const engine::Vector3& pos) const;

    engine::Ref<DestructionController> destructionController;
    engine::Ref<DestructionController> subscribed;
    engine::Vector3 currentPointPosition{0.0f};
    engine::Vector3 startPosition{0.0f};
};

}  // namespace cubeshot
