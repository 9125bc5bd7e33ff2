#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;

/// One submesh of a mesh, placed by a matrix, as input to `Mesh::CombineMeshes`.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4 transform{1.0f};
};

/// Triangles: vertex positions with optional normals, texture coordinates and colours, and one
/// index list per submesh (each submesh is drawn with the renderer's material of that index).
class Mesh : public Asset {
public:
    Mesh() = default;
    Mesh(const Mesh& other) = default;
    Mesh& operator=(const Mesh&) = delete;

    /// A unit cube centred on the origin: 24 vertices (flat normals), one submesh.
    static std::shared_ptr<Mesh> CreateCube();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices) {
        vertices_ = std::move(vertices);
        ++version_;
    }
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals) {
        normals_ = std::move(normals);
        ++version_;
    }
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUv(std::vector<Vector2> uv) {
        uv_ = std::move(uv);
        ++version_;
    }
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> colors) {
        colors_ = std::move(colors);
        ++version_;
    }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Fewer submeshes drop the last ones; more add empty ones.
    void SetSubMeshCount(int count);
    /// The index list of `subMesh`; empty when there is no such submesh.
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    /// Sets a submesh's indices (three per triangle), adding submeshes up to it when needed.
    /// Refused (false) when an index lies outside the vertices or the count is not a multiple of 3.
    bool SetTriangles(std::vector<std::uint32_t> indices, int subMesh);

    /// Replaces this mesh by the given submeshes placed by their matrices (or as they are,
    /// without `useMatrices`), merged into one submesh or kept one submesh each. Only the vertices
    /// a submesh uses are copied. Instances without a mesh or with a bad submesh index are skipped.
    void CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    void Clear();

    /// Changes with every edit of the vertices or triangles, so that a renderer can tell when to
    /// upload the mesh again. Loading a mesh from content counts as one edit.
    std::uint64_t version() const { return version_; }

    void Fields(FieldVisitor& v) {
        v.Field("name", name_);
        v.Field("vertices", vertices_);
        v.Field("normals", normals_);
        v.Field("uv", uv_);
        v.Field("colors", colors_);
        v.Field("subMeshes", subMeshes_);
    }

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
