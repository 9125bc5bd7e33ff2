/*
 * Builds small trees of cube parts under a root, runs `MeshCombiner` on the root and inspects the
 * mesh and materials it leaves there. The first test covers grouping, order and coordinates; the
 * second covers parts that can't be combined, which must be skipped with a logged error while the
 * rest still goes through.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tools/MeshCombiner.h"

namespace {

using engine::Material;
using engine::Vector3;

class MeshCombinerTest : public testing_support::WorldFixture {
protected:
    // All parts share the fixture's one cube mesh, so a test that changes a part must replace its
    // mesh pointer and not edit the mesh. `material` is unused when `withRenderer` is false.
    engine::SceneObject* Part(engine::SceneObject* parent, const Vector3& at,
                              std::shared_ptr<Material> material, bool withRenderer = true) {
        engine::SceneObject* part = world->CreateObject("part", &parent->GetTransform());
        part->GetTransform().SetLocalPosition(at);
        part->AddComponent<engine::MeshFilter>(cube);
        if (withRenderer) part->AddComponent<engine::MeshRenderer>(std::move(material));
        return part;
    }
    std::shared_ptr<engine::Mesh> cube = engine::Mesh::CreateCube();
};

TEST_F(MeshCombinerTest, GroupsByMaterialInOrderOfFirstAppearanceInLocalSpace) {
    auto red = std::make_shared<Material>("red");
    auto blue = std::make_shared<Material>("blue");
    engine::SceneObject* root = world->CreateObject("sculpture");
    root->GetTransform().SetLocalPosition(Vector3(100.0f, 0.0f, 0.0f));  // the result is in root space
    Part(root, Vector3(1, 0, 0), blue);
    engine::SceneObject* group = world->CreateObject("group", &root->GetTransform());
    group->GetTransform().SetLocalPosition(Vector3(0.0f, 10.0f, 0.0f));
    Part(group, Vector3(2, 0, 0), red);                    // a grandchild, placed through its parent
    Part(root, Vector3(3, 0, 0), blue)->SetActive(false);  // inactive parts count too

    auto* combiner = root->AddComponent<cubeshot::MeshCombiner>();
    combiner->Combine();
    // The test gave the root neither a renderer nor a filter; `Combine` has to supply both.
    const auto* renderer = root->GetComponent<engine::MeshRenderer>();
    const auto& mesh = root->GetComponent<engine::MeshFilter>()->sharedMesh();
    // Blue comes first because its part is met first, and the later blue part joins that group
    // instead of starting a third.
    ASSERT_EQ(renderer->sharedMaterials(), (std::vector<std::shared_ptr<Material>>{blue, red}));
    ASSERT_EQ(mesh->subMeshCount(), 2);
    // Two blue cubes of 36 indices each; the inactive one is included. All three cubes together
    // have 3 * 24 = 72 vertices.
    EXPECT_EQ(mesh->GetTriangles(0).size(), 72u);
    EXPECT_EQ(mesh->vertexCount(), 72);
    const std::uint32_t firstRed = mesh->GetTriangles(1).front();
    // The red cube's centre is (2, 10, 0) seen from the root, and its corners lie half a unit
    // away, hence 0.51. In world space x would be near 102.
    EXPECT_NEAR(mesh->vertices()[firstRed].y, 10.0f, 0.51f);
    EXPECT_NEAR(mesh->vertices()[firstRed].x, 2.0f, 0.51f);
    EXPECT_TRUE(log.Empty());
}

TEST_F(MeshCombinerTest, BadFiltersAreLeftOutWithAnError) {
    auto red = std::make_shared<Material>("red");
    engine::SceneObject* root = world->CreateObject("sculpture");
    Part(root, Vector3(0.0f), red);
    Part(root, Vector3(1.0f), nullptr, false);  // no renderer
    engine::SceneObject* twoMaterials = Part(root, Vector3(2.0f), red);
    // Two materials against the cube's single submesh.
    twoMaterials->GetComponent<engine::MeshRenderer>()->SetSharedMaterials({red, red});
    auto* meshless = Part(root, Vector3(3.0f), red)->GetComponent<engine::MeshFilter>();
    ASSERT_NE(meshless, nullptr);
    meshless->SetSharedMesh(nullptr);

    root->AddComponent<cubeshot::MeshCombiner>()->Combine();
    const auto* combined = root->GetComponent<engine::MeshFilter>();
    ASSERT_NE(combined, nullptr);
    ASSERT_NE(combined->sharedMesh(), nullptr);
    // Just the first part's 24 vertices remain.
    EXPECT_EQ(combined->sharedMesh()->vertexCount(), 24);
    // The whole list is compared, so the errors must come in the order of the parts, one for each
    // bad part and no others.
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "The mesh filter has no corresponding mesh renderer.",
                  "The material count and the submesh count do not match. Is this the correct mesh renderer?",
                  "The mesh filter has no mesh."}));
}

}  // namespace
