#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh its object's `MeshRenderer` draws.
class MeshFilter final : public ComponentOf<MeshFilter> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
    /// A copy shares the mesh (and makes its own when it asks for `mesh()`).
    MeshFilter(const MeshFilter& other) : ComponentOf<MeshFilter>(other), mesh_(other.mesh_) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        ownsMesh_ = false;
    }
    /// The filter's own copy of its mesh, made on first use (an empty mesh when there was none),
    /// so that editing it leaves other users of the shared mesh alone.
    Mesh& mesh();

    void Fields(FieldVisitor& v) { v.Field("mesh", mesh_); }

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownsMesh_ = false;
};

}  // namespace engine
