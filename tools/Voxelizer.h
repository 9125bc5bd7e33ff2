#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentTypes.h"
#include "engine/content/Fields.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "tools/ColorMaterialIndex.h"
#include "tools/CubesMatrix.h"

namespace cubeshot {

/// Builds a wall of unit cubes from a picture: one cube per kept pixel, coloured like it,
/// centred on this object, upright by default. Cubes of one colour share one material.
///
/// The cubes are copies of `objReference` (a primitive cube with a box collider when it is not
/// set), children of this object in build order: column by column from the left, each column
/// from the bottom row up.
///
/// Authoring calls (`GenerateVoxel`, `DestroyVoxel`, ...) run outside a frame (the level loader,
/// the authoring tool) and act at once; called from inside a frame (the running game) removals
/// are deferred to the frame's end. The instant build also works on a detached tree (a scene
/// being loaded), which has no world yet.
class Voxelizer final : public engine::ComponentOf<Voxelizer> {
public:
    Voxelizer() = default;
    /// A copy keeps the settings; its `cubesMatrix` follows the copied cubes.
    Voxelizer(const Voxelizer& other) = default;

    // Configured fields, in order.
    std::shared_ptr<engine::Texture2D> imageToTrasform;
    std::shared_ptr<engine::Material> materialReference;
    engine::Ref<engine::SceneObject> objReference;
    bool singleObject = false;
    bool useProceduralGeneration = false;
    bool excludeWhite = false;
    bool excludeBlack = false;
    bool excludeAlpha = false;
    int alphaThreshold = 20;
    /// Alpha is not compared.
    std::vector<engine::Color> excludeColors;
    bool addRigidBody = false;
    bool useGravity = false;
    bool verticalPosition = true;
    CubesMatrix cubesMatrix;

    /// Builds at start unless the sculpture is already there; the running game drops no
    /// listed colour (`excludeColors` is emptied first).
    void Start() override;

    /// `GenerateSingleObject` with `singleObject`, else `GenerateVoxelInstant`. False when
    /// nothing could be built.
    bool GenerateVoxel();
    /// Rebuilds the whole picture at once (the old cubes are removed first).
    bool GenerateVoxelInstant();
    /// Builds if needed, then merges every cube into one mesh on this object (one submesh per
    /// colour) and removes the cubes.
    bool GenerateSingleObject();
    /// Places one pixel at `position` (x, 0, z); returns the new cube, or null when the pixel is
    /// dropped.
    engine::SceneObject* BuildColumn(const engine::Vector3& position, engine::Color32 pixel);

    void DestroyVoxel();
    void DestroyRenderer();
    void DestroyAll();
    /// Makes sure the object carries a `MeshCombiner`; storing the result is the authoring
    /// environment's business.
    void SaveVoxel();

    void Fields(engine::FieldVisitor& v);
    /// Content refuses a picture with more pixels than a level may have cubes
    /// (`engine::kLevelPictureLimits`, the authoring tool's limit too).
    std::optional<engine::FieldProblem> CheckContent() const;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine BuildPerFrame();
    bool IsDropped(engine::Color32 pixel);
    /// Files the materials of the current children, in child order.
    void IndexChildMaterials();
    engine::SceneObject* CreateCube(const engine::Vector3& localPosition);
    /// Gives every child a physics body (reusing one it has); `setGravity` sets its gravity to
    /// `useGravity`, otherwise gravity is only turned off when `useGravity` is false.
    void AddBodies(bool setGravity);
    bool Playing() const;
    /// False, with an error line, when there is no picture or it is larger than a level picture
    /// may be (`engine::kLevelPictureLimits`).
    bool CanBuildFrom(const std::shared_ptr<engine::Texture2D>& picture) const;
    /// Why `picture` is too large to build into cubes, or empty.
    static std::string TooLarge(const engine::Texture2D& picture);

    ColorMaterialIndex materials_;  ///< the children's materials, while a build runs
    bool building_ = false;
    std::shared_ptr<engine::SceneObject> primitiveCube_;
};

}  // namespace cubeshot
