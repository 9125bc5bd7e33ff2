/*
 * Collects the submeshes under the object, groups them by material and merges in two passes: first
 * each group into one part, then the parts into a mesh with one submesh each. Transforms are
 * applied in the first pass only. The object's own filter is both a source and the destination, so
 * its old mesh is read before it is replaced.
 */
#include "tools/MeshCombiner.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace cubeshot {

void MeshCombiner::Combine() {
    engine::SceneObject& self = GetSceneObject();
    // Every descendant, active or not: authoring merges what the sculpture holds, and a tree
    // that is still being loaded is inactive throughout.
    const auto filters = self.GetComponentsInChildren<engine::MeshFilter>(true);
    const engine::Matrix4 toLocal = GetTransform().worldToLocalMatrix();

    struct Group {
        std::shared_ptr<engine::Material> material;
        std::vector<engine::CombineInstance> parts;
    };
    std::vector<Group> groups;
    // Keyed by material pointer, so two materials of equal colour stay separate groups; only
    // sharing the same object joins them.
    std::unordered_map<const engine::Material*, std::size_t> groupOf;
    for (engine::MeshFilter* filter : filters) {
        const engine::SceneObject& owner = filter->GetSceneObject();
        const auto* renderer = owner.GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr) {
            engine::Log::Error("The mesh filter has no corresponding mesh renderer.", filter);
            continue;
        }
        const std::shared_ptr<engine::Mesh> mesh = filter->sharedMesh();
        if (!mesh) {
            engine::Log::Error("The mesh filter has no mesh.", filter);
            continue;
        }
        if (mesh->subMeshCount() != renderer->materialCount()) {
            engine::Log::Error(
                "The material count and the submesh count do not match. Is this the correct mesh renderer?",
                renderer);
            continue;
        }
        // Takes a part's vertices from its own space to world space and then into this object's
        // space.
        const engine::Matrix4 placement = toLocal * owner.GetTransform().localToWorldMatrix();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const auto& material = renderer->sharedMaterials()[static_cast<std::size_t>(s)];
            // With materials A, B, A the map gives A place 0 and B place 1, and the third submesh
            // joins group 0.
            auto [it, added] = groupOf.emplace(material.get(), groups.size());
            if (added) groups.push_back(Group{material, {}});
            groups[it->second].parts.push_back(engine::CombineInstance{mesh, s, placement});
        }
    }

    std::vector<engine::CombineInstance> merged;
    std::vector<std::shared_ptr<engine::Material>> materials;
    merged.reserve(groups.size());
    materials.reserve(groups.size());
    for (Group& group : groups) {
        auto part = std::make_shared<engine::Mesh>();
        part->CombineMeshes(group.parts, true, true);
        // The identity, because the part's vertices are already in this object's space.
        merged.push_back(engine::CombineInstance{std::move(part), 0, engine::Matrix4(1.0f)});
        // Pushed in step with `merged`, so material i belongs to submesh i of the result.
        materials.push_back(group.material);
    }
    auto combined = std::make_shared<engine::Mesh>();
    combined->SetName(self.name());
    combined->CombineMeshes(merged, false, false);

    auto* filter = self.GetComponent<engine::MeshFilter>();
    if (filter == nullptr) filter = self.AddComponent<engine::MeshFilter>();
    auto* renderer = self.GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) renderer = self.AddComponent<engine::MeshRenderer>();
    filter->SetSharedMesh(std::move(combined));
    renderer->SetSharedMaterials(std::move(materials));
}

}  // namespace cubeshot
