/*
 * Exercises cubeshot::Voxelizer, which turns the pixels of a picture into child cubes, from direct
 * build calls, from Start and one column a frame. MakeVoxelizer prepares an inactive sculpture in
 * the fixture's world; a test then sets filters and options, and either calls a build method
 * itself or activates the object and steps frames. Results are read from the children, whose order
 * is the build order, and from cubesMatrix, which maps a pixel's column and row to its cube.
 * Further tests cover merging into one mesh, copying, saving and loading, building outside a
 * world, and refusals.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "VoxelTestSupport.h"
#include "WorldFixture.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneWriter.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContent.h"
#include "tools/ToolsContent.h"
#include "tools/Voxelizer.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector3;
using voxel_test::ChildPositions;
using voxel_test::MaterialOf;
using voxel_test::Picture;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kClear{0, 0, 0, 0};

// Records where its cube stands when it joins the world (when its collider would register).
class PlacementProbe : public engine::ComponentOf<PlacementProbe> {
public:
    // The starting value is far from any position a cube takes in the test that uses this probe,
    // so a probe that was not enabled shows up as a mismatch.
    Vector3 enabledAt{99.0f};
    void OnEnable() override { enabledAt = GetTransform().localPosition(); }
};

// Supplies the world, the log and the frame stepping through its base, and adds the sculpture
// set-up shared by the tests.
class VoxelizerTest : public testing_support::WorldFixture {
protected:
    // The world owns the object, so the returned pointer is good while the object lives. The
    // picture may be null, which one test uses to reach the error path. Every call makes another
    // sculpture, so a loop over cases does not reuse cubes from an earlier case.
    cubeshot::Voxelizer* MakeVoxelizer(std::shared_ptr<engine::Texture2D> picture) {
        engine::SceneObject* root = world->CreateObject("sculpture");
        root->SetActive(false);  // configured before Start, as a loaded scene is
        auto* voxelizer = root->AddComponent<cubeshot::Voxelizer>();
        voxelizer->imageToTrasform = std::move(picture);
        voxelizer->materialReference = std::make_shared<engine::Material>("Cube", Color::White());
        return voxelizer;
    }
    engine::SceneObject& Root(cubeshot::Voxelizer* v) { return v->GetSceneObject(); }
};

TEST_F(VoxelizerTest, TwoByTwoWithOneTransparentPixelKeepsThreeUprightCubes) {
    // Which pixel is clear (0 = bottom left, 1 = bottom right, 2 = top left, 3 = top right) and
    // the three positions left, in build order (columns from the left, rows from the bottom).
    struct Case {
        int clear;
        std::vector<Vector3> positions;
    };
    const Case cases[] = {
        {0, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 0}}},
        {1, {{-1, -1, 0}, {-1, 0, 0}, {0, 0, 0}}},
        {2, {{-1, -1, 0}, {0, -1, 0}, {0, 0, 0}}},
        {3, {{-1, -1, 0}, {-1, 0, 0}, {0, -1, 0}}},
    };
    for (const Case& c : cases) {
        Color32 bottom[2] = {kRed, kRed};
        // The row arrays are kept apart because Picture wants the top row first while the case
        // numbers count from the bottom. With clear = 2 the choice falls on top[0], which is pixel
        // (0, 1).
        Color32 top[2] = {kRed, kRed};
        (c.clear < 2 ? bottom : top)[c.clear % 2] = kClear;
        auto* voxelizer = MakeVoxelizer(Picture(2, {top[0], top[1], bottom[0], bottom[1]}));
        voxelizer->excludeAlpha = true;
        ASSERT_TRUE(voxelizer->GenerateVoxel());
        EXPECT_EQ(ChildPositions(Root(voxelizer)), c.positions) << "clear pixel " << c.clear;
        EXPECT_EQ(voxelizer->cubesMatrix.Count(), 3u);
        // Turns the case number back into column and row: 2 gives 2 % 2 = 0 and 2 / 2 = 1, the top
        // left.
        EXPECT_FALSE(voxelizer->cubesMatrix.Contains(c.clear % 2, c.clear / 2));
        // Each key must lead to the cube standing at its own pixel. Half of the 2 pixel side is 1,
        // so entry (0, 1) belongs at (-1, 0, 0).
        for (const auto& entry : voxelizer->cubesMatrix.Entries())
            EXPECT_EQ(voxelizer->cubesMatrix.Get(entry.x, entry.y)->GetTransform().localPosition(),
                      Vector3(entry.x - 1, entry.y - 1, 0));
    }
}

TEST_F(VoxelizerTest, PixelFilterTable) {
    struct Case {
        const char* what;
        Color32 pixel;
        bool excludeWhite, excludeBlack, excludeAlpha;
        // Alpha below the threshold drops the pixel and alpha equal to it keeps it, so 19 goes and
        // 20 stays. The threshold has no effect while excludeAlpha is off. A fully clear pixel is
        // dropped even at threshold 0, where "below" alone would keep it.
        int alphaThreshold;
        // Compared by red, green and blue without alpha: opaque red matches a listed red of alpha
        // 0. The match is exact to one step, so red 254 is kept when 255 is listed. Black and
        // white differ from this, as black with alpha 254 is not taken for opaque black.
        std::vector<Color> excludeColors;
        bool kept;
    };
    const Case cases[] = {
        {"alpha 19 under threshold 20", {9, 9, 9, 19}, false, false, true, 20, {}, false},
        {"alpha 20 at threshold 20", {9, 9, 9, 20}, false, false, true, 20, {}, true},
        {"clear pixel without the alpha filter", {9, 9, 9, 0}, false, false, false, 20, {}, true},
        {"clear pixel, threshold 0", {9, 9, 9, 0}, false, false, true, 0, {}, false},
        {"opaque black", {0, 0, 0, 255}, false, true, false, 20, {}, false},
        {"near black", {1, 0, 0, 255}, false, true, false, 20, {}, true},
        {"black not opaque", {0, 0, 0, 254}, false, true, false, 20, {}, true},
        {"opaque white", {255, 255, 255, 255}, true, false, false, 20, {}, false},
        {"white, filter off", {255, 255, 255, 255}, false, true, false, 20, {}, true},
        {"listed colour, list alpha 0",
         {255, 0, 0, 255},
         false,
         false,
         false,
         20,
         {Color(1, 0, 0, 0)},
         false},
        {"listed colour, pixel half clear",
         {0, 0, 255, 128},
         false,
         false,
         false,
         20,
         {Color(0, 0, 1, 1)},
         false},
        {"one step off a listed colour",
         {254, 0, 0, 255},
         false,
         false,
         false,
         20,
         {Color(1, 0, 0, 1)},
         true},
    };
    for (const Case& c : cases) {
        auto* voxelizer = MakeVoxelizer(Picture(1, {c.pixel}));
        voxelizer->excludeWhite = c.excludeWhite;
        voxelizer->excludeBlack = c.excludeBlack;
        voxelizer->excludeAlpha = c.excludeAlpha;
        voxelizer->alphaThreshold = c.alphaThreshold;
        voxelizer->excludeColors = c.excludeColors;
        // The picture is a single pixel, so the child count is 1 or 0 and gives the filter's
        // verdict. The build must report success even when no cube is left.
        ASSERT_TRUE(voxelizer->GenerateVoxelInstant());
        EXPECT_EQ(Root(voxelizer).GetTransform().childCount(), c.kept ? 1 : 0) << c.what;
    }
}

TEST_F(VoxelizerTest, SameColoursShareAMaterialAndOneStepApartDoNot) {
    const Color32 a{10, 200, 30, 255};
    const Color32 aHalfClear{10, 200, 30, 100};  // alpha is not compared
    const Color32 b{11, 200, 30, 255};           // 1/255 off in red
    auto* voxelizer = MakeVoxelizer(Picture(4, {a, b, a, aHalfClear}));
    ASSERT_TRUE(voxelizer->GenerateVoxelInstant());
    // The picture is one row high, so the child index equals the pixel's column.
    const auto& children = Root(voxelizer).GetTransform().children();
    ASSERT_EQ(children.size(), 4u);
    // Compares the pointers, so equal colours must share one material object, not merely look
    // alike.
    EXPECT_EQ(MaterialOf(children[0]), MaterialOf(children[2]));
    EXPECT_EQ(MaterialOf(children[0]), MaterialOf(children[3]));
    EXPECT_NE(MaterialOf(children[0]), MaterialOf(children[1]));
    EXPECT_NE(MaterialOf(children[0]), voxelizer->materialReference);  // a copy of the base
    EXPECT_EQ(MaterialOf(children[0])->name(), "Cube");
    // Pixel 3 has alpha 100 but shares the material made for pixel 0, which keeps alpha 255.
    EXPECT_EQ(MaterialOf(children[0])->color(), a.ToColor());  // the first pixel's alpha
    EXPECT_EQ(MaterialOf(children[1])->color(), b.ToColor());
}

TEST_F(VoxelizerTest, PlacementOddSizesFlatPicturesAndBuildOrder) {
    auto* upright = MakeVoxelizer(Picture(3, {kRed, kRed, kRed}));
    ASSERT_TRUE(upright->GenerateVoxelInstant());
    // Half the size is subtracted without rounding: column 0 of 3 stands at 0 - 1.5 = -1.5, and
    // the only row at 0 - 0.5 = -0.5.
    EXPECT_EQ(ChildPositions(Root(upright)),
              (std::vector<Vector3>{{-1.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}}));

    auto* flat = MakeVoxelizer(Picture(1, {kRed, kRed}));
    // Lying flat, the picture's rows run along z instead of y. With width 1 and height 2, row 0
    // goes to z = -1 and row 1 to z = 0, while x is -0.5.
    flat->verticalPosition = false;
    ASSERT_TRUE(flat->GenerateVoxelInstant());
    EXPECT_EQ(ChildPositions(Root(flat)), (std::vector<Vector3>{{-0.5f, 0, -1}, {-0.5f, 0, 0}}));
}

TEST_F(VoxelizerTest, RebuildReplacesTheCubesAndForgetsDroppedPixels) {
    auto* voxelizer = MakeVoxelizer(Picture(2, {kRed, Color32{255, 255, 255, 255}}));
    ASSERT_TRUE(voxelizer->GenerateVoxelInstant());
    EXPECT_EQ(voxelizer->cubesMatrix.Count(), 2u);
    voxelizer->excludeWhite = true;
    ASSERT_TRUE(voxelizer->GenerateVoxelInstant());
    // No frame is stepped between the builds, so the old cubes have to be off the child list by
    // the time the second call returns.
    EXPECT_EQ(Root(voxelizer).GetTransform().childCount(), 1);
    EXPECT_EQ(voxelizer->cubesMatrix.Count(), 1u);
    // The white pixel of the first build was at column 1. Its entry must go too, or the matrix
    // would still name a cube that has been replaced.
    EXPECT_FALSE(voxelizer->cubesMatrix.Contains(1, 0));
}

TEST_F(VoxelizerTest, SingleObjectMergesOneSubmeshPerColourAndDropsTheCubes) {
    const Color32 blue{0, 0, 255, 255};
    // The top row is red, blue, red and the bottom row blue, blue, clear, which leaves three blue
    // and two red cubes.
    auto* voxelizer = MakeVoxelizer(Picture(3, {kRed, blue, kRed, blue, blue, kClear}));
    voxelizer->singleObject = true;
    voxelizer->excludeAlpha = true;
    // GenerateVoxel carries out the merge that singleObject asks for.
    ASSERT_TRUE(voxelizer->GenerateVoxel());
    engine::SceneObject& root = Root(voxelizer);
    EXPECT_EQ(root.GetTransform().childCount(), 0);
    const auto* filter = root.GetComponent<engine::MeshFilter>();
    const auto* renderer = root.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(filter->sharedMesh()->subMeshCount(), 2);
    // A cube has 24 vertices, four for each of six faces, so that faces do not share corners: 5 *
    // 24 = 120.
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 5 * 24);
    ASSERT_EQ(renderer->materialCount(), 2);
    // Materials in order of first appearance: the bottom-left pixel (blue) is built first.
    EXPECT_EQ(renderer->sharedMaterials()[0]->color(), blue.ToColor());
    EXPECT_EQ(renderer->sharedMaterials()[1]->color(), kRed.ToColor());
    // Submesh 0 goes with material 0, blue. Each cube gives 6 faces * 2 triangles * 3 indices =
    // 36, so three cubes give 108.
    EXPECT_EQ(filter->sharedMesh()->GetTriangles(0).size(), 3u * 36u);
}

TEST_F(VoxelizerTest, StartBuildsOnceWithoutListedColoursAndAddsBodies) {
    auto* voxelizer = MakeVoxelizer(Picture(2, {kRed, Color32{0, 255, 0, 255}}));
    voxelizer->excludeColors = {Color(1, 0, 0, 1)};  // ignored by the build at start
    voxelizer->addRigidBody = true;
    voxelizer->useGravity = false;
    // Activating the object lets Start run in the next stepped frame; no build method is called by
    // the test itself.
    Root(voxelizer).SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(voxelizer->excludeColors.empty());
    // Both cubes are there although red was listed, because the build at start empties the list
    // first.
    ASSERT_EQ(Root(voxelizer).GetTransform().childCount(), 2);
    for (const engine::Transform* child : Root(voxelizer).GetTransform().children()) {
        const auto* body = child->GetSceneObject().GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->useGravity());
    }

    // A copy of the built sculpture starts with its cubes and builds nothing more.
    engine::SceneObject* copy = world->Instantiate(Root(voxelizer));
    StepFrames(1);
    EXPECT_EQ(copy->GetTransform().childCount(), 2);
    auto* copied = copy->GetComponent<cubeshot::Voxelizer>();
    // The copied matrix must point at the copy's own first cube. A pointer kept from the original
    // would let edits to one sculpture reach into the other.
    EXPECT_EQ(copied->cubesMatrix.Get(0, 0), &copy->GetTransform().GetChild(0)->GetSceneObject());
}

TEST_F(VoxelizerTest, TheCubesMatrixIsStoredAsAMapOfColumnsToMapsOfRowsAndReadBack) {
    auto* voxelizer = MakeVoxelizer(Picture(2, {kRed, kClear, kRed, kRed}));  // the top right is clear
    voxelizer->excludeAlpha = true;
    ASSERT_TRUE(voxelizer->GenerateVoxel());
    testing_support::TempFolder folder;
    engine::ContentLibrary content(folder.Path());
    engine::RegisterPhysicsContent(content.Types());
    engine::RegisterRenderContent(content.Types());
    cubeshot::RegisterToolsContent(content.Types());
    // Writes the built sculpture as a scene with one root object, cubes and matrix included.
    const auto written = engine::WriteSceneJson({&Root(voxelizer)}, content.Types(), {0, nullptr});
    ASSERT_TRUE(written) << written.Error();
    const std::string& text = written.Value().text;
    // Column 0 holds rows 0 and 1, column 1 only row 0; the local ids are the writer's business.
    std::string shape;
    // Copies the text one character at a time and puts '#' in place of the digits after each
    // "ref": mark, so {"ref":17} becomes {"ref":#}. The expected shape then holds whatever ids the
    // writer hands out.
    for (std::size_t i = 0; i < text.size(); ++i) {
        shape += text[i];
        if (!shape.ends_with("\"ref\":")) continue;
        while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') ++i;
        shape += '#';
    }
    EXPECT_NE(
        shape.find(R"("cubesMatrix":{"values":[{"key":0,"value":{"values":[{"key":0,"value":{"ref":#}},)"
                   R"({"key":1,"value":{"ref":#}}]}},{"key":1,"value":{"values":[{"key":0,"value":)"
                   R"({"ref":#}}]}}]})"),
        std::string::npos)
        << text;

    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "Wall.json") << text;
    // Reads the written text back as a scene, completing the round trip through the same
    // registered types.
    auto built = content.BuildScene("Wall");
    ASSERT_TRUE(built) << built.Error();
    engine::SceneObject* loaded = world->Attach(std::move(built.Value().front()));
    const auto& matrix = loaded->GetComponent<cubeshot::Voxelizer>()->cubesMatrix;
    EXPECT_EQ(matrix.Count(), 3u);
    EXPECT_FALSE(matrix.Contains(1, 1));
    // The children were built as (0, 0), (0, 1), (1, 0), so (0, 1) is child 1 and (1, 0) is child
    // 2. Comparing addresses shows that the stored ids were resolved to the loaded cubes.
    EXPECT_EQ(matrix.Get(0, 1), &loaded->GetTransform().GetChild(1)->GetSceneObject());
    EXPECT_EQ(matrix.Get(1, 0), &loaded->GetTransform().GetChild(2)->GetSceneObject());
}

TEST_F(VoxelizerTest, PerFrameBuildPlacesOneColumnAFrame) {
    auto* voxelizer = MakeVoxelizer(Picture(3, {kRed, kRed, kRed, kRed, kRed, kRed}));
    // Spreads the build that Start begins over several frames instead of finishing it in one.
    voxelizer->useProceduralGeneration = true;
    Root(voxelizer).SetActive(true);
    std::vector<int> counts;
    for (int frame = 0; frame < 4; ++frame) {
        StepFrames(1);
        counts.push_back(Root(voxelizer).GetTransform().childCount());
    }
    // The picture is 3 wide and 2 high, so each frame adds a column of 2 cubes. The fourth frame
    // adds none, which shows that the build ends.
    EXPECT_EQ(counts, (std::vector<int>{2, 4, 6, 6}));
    EXPECT_EQ(voxelizer->cubesMatrix.Count(), 6u);
    // Child 0 comes from the first frame and child 5 from the third, so the colour's material has
    // to be remembered between frames.
    EXPECT_EQ(MaterialOf(Root(voxelizer).GetTransform().GetChild(0)),
              MaterialOf(Root(voxelizer).GetTransform().GetChild(5)));  // shared across frames
}

TEST_F(VoxelizerTest, BuildsInADetachedTreeBeingLoaded) {
    // A detached object belongs to no world yet, so the build has to manage without one. No base
    // material or template cube is set either.
    auto root = engine::SceneObject::CreateDetached("loading");
    auto* voxelizer = root->AddComponent<cubeshot::Voxelizer>();
    voxelizer->imageToTrasform = Picture(2, {kRed, kRed});
    ASSERT_TRUE(voxelizer->GenerateVoxelInstant());
    ASSERT_EQ(root->GetTransform().childCount(), 2);
    EXPECT_EQ(MaterialOf(root->GetTransform().GetChild(0)), MaterialOf(root->GetTransform().GetChild(1)));
    // Puts the finished tree into the world; the check after the frame would see more than 2
    // children if Start built again.
    engine::SceneObject* attached = world->Attach(root);
    StepFrames(1);  // Start finds the sculpture built
    EXPECT_EQ(attached->GetTransform().childCount(), 2);
}

TEST_F(VoxelizerTest, CubesAreCopiesOfTheTemplateAlreadyInPlaceWhenTheyWake) {
    auto cubeTemplate = engine::SceneObject::CreateDetached("Voxel");
    cubeTemplate->AddComponent<engine::MeshFilter>(engine::Mesh::CreateCube());
    cubeTemplate->AddComponent<engine::MeshRenderer>();
    cubeTemplate->AddComponent<PlacementProbe>();
    auto* voxelizer = MakeVoxelizer(Picture(2, {kRed, kRed, kRed, kRed}));
    // The local shared pointer keeps the template alive for the whole test; the reference is made
    // from its plain pointer.
    voxelizer->objReference = engine::Ref<engine::SceneObject>(cubeTemplate.get());
    Root(voxelizer).SetActive(true);
    ASSERT_TRUE(voxelizer->GenerateVoxelInstant());
    ASSERT_EQ(Root(voxelizer).GetTransform().childCount(), 4);
    for (const engine::Transform* child : Root(voxelizer).GetTransform().children()) {
        // The name shows that each cube was instantiated from the template and not made from
        // scratch.
        EXPECT_EQ(child->GetSceneObject().name(), "Voxel(Clone)");
        const auto* probe = child->GetSceneObject().GetComponent<PlacementProbe>();
        ASSERT_NE(probe, nullptr);
        // A cube placed after waking would have recorded some other position. The one that belongs
        // at the origin could match by chance, but the other three, such as (-1, -1, 0), could
        // not.
        EXPECT_EQ(probe->enabledAt, child->localPosition());
    }
}

TEST_F(VoxelizerTest, AMissingPictureIsReported) {
    auto* voxelizer = MakeVoxelizer(nullptr);
    // Without a picture the build returns false and logs an error.
    EXPECT_FALSE(voxelizer->GenerateVoxel());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Voxelizer has no picture to build from."));
}

TEST_F(VoxelizerTest, APictureWithMoreCubesThanALevelMayHaveIsRefused) {
    // Built in memory, so LoadPicture's own limit is not involved and the Voxelizer has to check
    // the size itself: 257 * 256 = 65792 is above 65536.
    auto picture = std::make_shared<engine::Texture2D>(257, 256, std::vector<Color32>(257u * 256u, kRed));
    auto* voxelizer = MakeVoxelizer(picture);
    EXPECT_FALSE(voxelizer->GenerateVoxel());
    // The refusal comes before any cube is made, so no partly built sculpture is left.
    EXPECT_EQ(Root(voxelizer).GetTransform().childCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Voxelizer cannot build: the picture is 257x256 pixels; at most 65536 pixels in "
                             "all are built into cubes."));
}

TEST_F(VoxelizerTest, DestroyAllEmptiesTheObject) {
    auto* voxelizer = MakeVoxelizer(Picture(2, {kRed, kRed}));
    voxelizer->singleObject = true;
    // Merges the two cubes and so leaves a mesh filter and renderer on the root, which is one half
    // of what DestroyAll must remove.
    ASSERT_TRUE(voxelizer->GenerateVoxel());
    ASSERT_NE(Root(voxelizer).GetComponent<engine::MeshFilter>(), nullptr);
    ASSERT_TRUE(voxelizer->GenerateVoxelInstant());  // cubes again beside the merged mesh
    voxelizer->DestroyAll();
    EXPECT_EQ(Root(voxelizer).GetTransform().childCount(), 0);
    // Checked without stepping a frame, so the components have to be gone when DestroyAll returns.
    EXPECT_EQ(Root(voxelizer).GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_EQ(Root(voxelizer).GetComponent<engine::MeshRenderer>(), nullptr);
}

}  // namespace
