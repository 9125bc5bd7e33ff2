/*
 * Checks the mesh container and the combining of several meshes into one. The unit cube serves as
 * known input: its counts and bounds are verified first, then reused as the expected numbers for
 * rejected index lists and for combined results. The combine tests cover merged and separate
 * submeshes, with and without matrices, and the renumbering of indices when part of a mesh is
 * taken.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace {

using engine::CombineInstance;
using engine::Matrix4;
using engine::Mesh;
using engine::Vector3;

// Starts far above the coordinates used here, so the first vertex replaces it; a mesh without
// vertices would return 1e9 unchanged.
Vector3 Min(const Mesh& mesh) {
    Vector3 m(1e9f);
    for (const Vector3& v : mesh.vertices()) m = glm::min(m, v);
    return m;
}
Vector3 Max(const Mesh& mesh) {
    Vector3 m(-1e9f);
    for (const Vector3& v : mesh.vertices()) m = glm::max(m, v);
    return m;
}

TEST(MeshTest, UnitCubeIsCentredWithOutwardNormals) {
    const auto cube = Mesh::CreateCube();
    // Six faces with four corners each make 24, as corners are not shared between faces with
    // different normals; two triangles per face make 6 · 2 · 3 = 36 indices.
    EXPECT_EQ(cube->vertexCount(), 24);
    ASSERT_EQ(cube->subMeshCount(), 1);
    EXPECT_EQ(cube->GetTriangles(0).size(), 36u);
    EXPECT_EQ(Min(*cube), Vector3(-0.5f));
    EXPECT_EQ(Max(*cube), Vector3(0.5f));
    for (int i = 0; i < cube->vertexCount(); ++i)
        EXPECT_GT(glm::dot(cube->vertices()[i], cube->normals()[i]), 0.0f) << i;
}

TEST(MeshTest, SetTrianglesRefusesBadIndexLists) {
    auto mesh = Mesh::CreateCube();
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 24}, 0));  // past the last vertex
    EXPECT_FALSE(mesh->SetTriangles({0, 1}, 0));      // not whole triangles
    // A refused list leaves the earlier triangles in place.
    EXPECT_EQ(mesh->GetTriangles(0).size(), 36u);
    EXPECT_TRUE(mesh->SetTriangles({0, 1, 2}, 2));  // grows to three submeshes
    EXPECT_EQ(mesh->subMeshCount(), 3);
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
}

TEST(MeshTest, CombineMergesOrKeepsSubmeshesAndAppliesMatrices) {
    const std::shared_ptr<const Mesh> cube = Mesh::CreateCube();
    const Matrix4 left = glm::translate(Matrix4(1.0f), Vector3(-2.0f, 0.0f, 0.0f));
    // The rightmost matrix acts first, so the cube turns about its own centre and then moves to x
    // = 3, spanning 2.5 to 3.5.
    const Matrix4 turned = glm::rotate(glm::translate(Matrix4(1.0f), Vector3(3.0f, 0.0f, 0.0f)),
                                       glm::radians(90.0f), Vector3(0.0f, 0.0f, 1.0f));
    const std::vector<CombineInstance> parts{
        {cube, 0, left}, {cube, 0, turned}, {cube, 5, Matrix4(1.0f)}, {}};

    Mesh merged;
    merged.CombineMeshes(parts, true, true);
    EXPECT_EQ(merged.vertexCount(), 48);  // the bad submesh index and the empty instance are skipped
    ASSERT_EQ(merged.subMeshCount(), 1);
    EXPECT_EQ(merged.GetTriangles(0).size(), 72u);
    EXPECT_NEAR(Min(merged).x, -2.5f, 1e-5);
    EXPECT_NEAR(Max(merged).x, 3.5f, 1e-5);
    // The turned cube's +X face now points up.
    bool upFace = false;
    // Parts are appended in order, so vertices 24 to 47 belong to the second, turned cube.
    for (int i = 24; i < 48; ++i)
        if (glm::length(merged.normals()[i] - Vector3(0.0f, 1.0f, 0.0f)) < 1e-5f) upFace = true;
    EXPECT_TRUE(upFace);

    Mesh separate;
    separate.CombineMeshes(parts, false, false);
    // Skipped parts leave no empty submesh behind: four entries give two.
    ASSERT_EQ(separate.subMeshCount(), 2);
    EXPECT_EQ(separate.GetTriangles(1).front(), 24u);  // indices point at the second copy
    EXPECT_EQ(Max(separate), Vector3(0.5f));           // no matrices applied
}

TEST(MeshTest, CombineCopiesOnlyTheVerticesASubmeshUses) {
    auto two = std::make_shared<Mesh>();
    // Two triangles with no vertex in common, red at indices 0 to 2 and blue at 3 to 5, so a
    // wrongly copied vertex shows in both position and colour.
    two->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
    two->SetColors({engine::Color(1, 0, 0), engine::Color(1, 0, 0), engine::Color(1, 0, 0),
                    engine::Color(0, 0, 1), engine::Color(0, 0, 1), engine::Color(0, 0, 1)});
    ASSERT_TRUE(two->SetTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(two->SetTriangles({3, 4, 5}, 1));
    Mesh second;
    second.CombineMeshes({{two, 1, Matrix4(1.0f)}});
    EXPECT_EQ(second.vertices(), (std::vector<Vector3>{{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}));
    EXPECT_EQ(second.colors().front(), engine::Color(0, 0, 1));
    // The source indices 3, 4, 5 are renumbered to fit the three vertices that were copied.
    EXPECT_EQ(second.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
}

}  // namespace
