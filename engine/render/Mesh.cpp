/*
 * Builds and edits indexed triangle geometry held as parallel vertex arrays plus one index list
 * per submesh. Indices are checked against the vertices present at that moment, so vertices go in
 * before triangles. The edits here that take effect raise `version_`, which lets a holder of an
 * older number notice the change.
 */
#include "engine/render/Mesh.h"

#include <unordered_map>

namespace engine {

std::shared_ptr<Mesh> Mesh::CreateCube() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Cube");
    // Each face: its normal and two axes spanning it, wound clockwise seen from outside
    // (left-handed world).
    struct Face {
        Vector3 normal, u, v;
    };
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const Vector3 centre = f.normal * 0.5f;
        const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const Vector2& c : corners) {
            // Corners run from 0 to 1 and are shifted to -0.5..0.5, giving a unit cube about the
            // origin: corner (0, 0) of the first face lands at (-0.5, -0.5, -0.5).
            vertices.push_back(centre + f.u * (c.x - 0.5f) + f.v * (c.y - 0.5f));
            normals.push_back(f.normal);
            uv.push_back(c);
        }
        // Faces share no vertices, since each needs its own normals and uv; `base` offsets the
        // pattern, so the second face uses 4, 5, 6, 4, 6, 7.
        for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    mesh->SetTriangles(std::move(indices), 0);
    return mesh;
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count acts as 0; shrinking drops the last submeshes, growing appends empty ones.
    subMeshes_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    ++version_;
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<std::uint32_t> kNone;
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    // All checks run before anything is changed, so a rejected call leaves the mesh and its
    // version as they were.
    if (subMesh < 0 || indices.size() % 3 != 0) return false;
    for (const std::uint32_t i : indices)
        if (i >= vertices_.size()) return false;
    // Setting submesh 2 on a mesh with none creates 0 and 1 as empty submeshes.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    ++version_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.clear();
    ++version_;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes,
                         bool useMatrices) {
    // An attribute found on one source is written for every combined vertex, with a default where
    // a source lacks it, so the arrays stay parallel.
    bool anyNormals = false, anyUv = false, anyColors = false;
    for (const CombineInstance& instance : instances) {
        if (!instance.mesh) continue;
        anyNormals |= !instance.mesh->normals_.empty();
        anyUv |= !instance.mesh->uv_.empty();
        anyColors |= !instance.mesh->colors_.empty();
    }
    // Results gather in locals and replace the members only at the end, so this mesh may itself be
    // one of the sources.
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    if (mergeSubMeshes) subMeshes.emplace_back();

    std::unordered_map<std::uint32_t, std::uint32_t> remap;
    for (const CombineInstance& instance : instances) {
        const Mesh* source = instance.mesh.get();
        if (source == nullptr || instance.subMeshIndex < 0 || instance.subMeshIndex >= source->subMeshCount())
            continue;
        const Matrix4 m = useMatrices ? instance.transform : Matrix4(1.0f);
        // The inverse transpose keeps normals perpendicular to their surface under non-uniform
        // scale.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        // Skipped instances get no submesh, so later ones move down a number.
        if (!mergeSubMeshes) subMeshes.emplace_back();
        std::vector<std::uint32_t>& out = subMeshes.back();
        remap.clear();
        for (const std::uint32_t index :
             source->subMeshes_[static_cast<std::size_t>(instance.subMeshIndex)]) {
            // Only vertices the submesh uses are copied, once each: with 10 already written,
            // indices 5, 7, 5 become 10, 11, 10. The map is cleared per instance because the same
            // index means another vertex there.
            auto [it, added] = remap.emplace(index, static_cast<std::uint32_t>(vertices.size()));
            if (added) {
                vertices.push_back(Vector3(m * Vector4(source->vertices_[index], 1.0f)));
                if (anyNormals) {
                    const Vector3 n = index < source->normals_.size() ? normalMatrix * source->normals_[index]
                                                                      : Vector3(0.0f);
                    // A zero normal stays zero, as normalising it would divide by zero.
                    normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : n);
                }
                if (anyUv) uv.push_back(index < source->uv_.size() ? source->uv_[index] : Vector2(0.0f));
                if (anyColors)
                    colors.push_back(index < source->colors_.size() ? source->colors_[index]
                                                                    : Color::White());
            }
            out.push_back(it->second);
        }
    }
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    colors_ = std::move(colors);
    subMeshes_ = std::move(subMeshes);
    ++version_;
}

}  // namespace engine
