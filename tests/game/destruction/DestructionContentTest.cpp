/*
 * Builds a sculpture from JSON files instead of from code, then plays a knock and a restart on it.
 * Write puts the text into a temporary folder, the library turns it into scene objects, and the
 * world takes over the root before the controller is used. Setup and
 * ResetCubesTransformToRandomDefault then run without SetupCubes, because the file already holds
 * the cube list and the stored places.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DestructionFixture.h"
#include "TempFolder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsContent.h"
#include "game/destruction/DestructionContent.h"

namespace destruction_test {
namespace {

using engine::Vector3;

/// A level sculpture as the authoring steps store it, read back from content files.
class DestructionContentTest : public DestructionFixture {
protected:
    // Both sets of types are registered here so that the library knows the type names in the
    // files, such as Rigidbody and Cube, before a test builds a scene.
    DestructionContentTest() : library(folder.Path()) {
        engine::RegisterPhysicsContent(library.Types());
        cubeshot::RegisterDestructionContent(library.Types());
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto file = folder.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the library reads it.
        std::ofstream(file) << text;
    }

    // Declared before the library because members are initialised in this order and the library's
    // constructor needs the folder's path.
    testing_support::TempFolder folder;
    engine::ContentLibrary library;
};

TEST_F(DestructionContentTest, AStoredSculptureLoadsWithItsCubesAndPlaces) {
    Write("assets/Cubes/CubeConfig.json", R"({"type": "CubeConfig", "id": 200, "fields": {
        "activeLayer": {"layerIndex": 6}, "fallLayer": {"layerIndex": 7},
        "damagedZOffsetMin": -4, "damagedZOffsetMax": 4}})");
    // The second cube's stored place differs from where the file puts it: a restart uses the place.
    Write("scenes/Level.json", R"({"objects": [
        {"name": "Sculpture", "id": 1, "components": [{"type": "DestructionController", "fields": {
            "cubeConfig": "Cubes/CubeConfig", "defaultCubeHealth": 3,
            "allCubes": [{"ref": 12}, {"ref": 22}],
            "cubesTransformData": {"values": [
                {"key": {"ref": 12}, "value": {"position": [0, 1, 0], "rotation": [0, 0, 0, 1]}},
                {"key": {"ref": 22}, "value": {"position": [1, 2, 0], "rotation": [0, 0, 0, 1]}}]}}}],
         "children": [
            {"name": "Cube A", "id": 10, "layer": 6, "position": [0, 1, 0], "components": [
                {"type": "Rigidbody", "id": 11, "fields": {"isKinematic": true, "constraints": 48}},
                {"type": "BoxCollider"},
                {"type": "Cube", "id": 12, "fields": {"config": "Cubes/CubeConfig", "rb": {"ref": 11}, "defaultHealth": 3}}]},
            {"name": "Cube B", "id": 20, "layer": 6, "position": [1, 1, 0], "components": [
                {"type": "Rigidbody", "id": 21, "fields": {"isKinematic": true, "constraints": 48}},
                {"type": "BoxCollider"},
                {"type": "Cube", "id": 22, "fields": {"config": "Cubes/CubeConfig", "rb": {"ref": 21}, "defaultHealth": 3}}]}]}
    ]})");
    auto built = library.BuildScene("Level");
    ASSERT_TRUE(built) << built.Error();
    BuildPool();
    // The scene has a single root, so front() brings in the whole hierarchy with both cubes.
    engine::SceneObject* root = world->Attach(built.Value().front());
    auto* controller = root->GetComponent<cubeshot::DestructionController>();
    ASSERT_NE(controller, nullptr);
    // The list in the file refers to the Cube components 12 and 22, not to the objects 10 and 20
    // that carry them.
    ASSERT_EQ(controller->AllCubes().size(), 2u);
    EXPECT_EQ(controller->GetCubeConfig()->FallLayerIndex(), 7);
    auto& a = CubeAt(*controller, 0);
    auto& b = CubeAt(*controller, 1);
    EXPECT_EQ(a.GetSceneObject().name(), "Cube A");
    EXPECT_EQ(a.Body(), a.GetSceneObject().GetComponent<engine::Rigidbody>());
    EXPECT_EQ(a.Config(), controller->GetCubeConfig()) << "one shared settings asset";

    controller->Setup(50, progress);
    controller->ResetCubesTransformToRandomDefault();
    // 50 % of two cubes is 1, so the single knock below takes progress to 1 / 1.
    EXPECT_EQ(controller->TargetDestructionAmount(), 1);
    EXPECT_EQ(b.GetTransform().position(), Vector3(1, 2, 0));
    EXPECT_EQ(a.Health(), 3.0f);
    // The key is the scene object's runtime instance id, while the entry leads to its Cube
    // component.
    const auto* entry = controller->CubesDataByInstanceId().Find(a.GetSceneObject().GetInstanceID());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Get(), &a);

    KnockLoose(a);
    EXPECT_EQ(progress->Value(), 1.0f);
    StepSeconds(1.0f);
    EXPECT_LT(a.GetTransform().position().y, 0.0f) << "no floor: it falls";
    controller->ResetCubesTransformToRandomDefault();
    // The comparison can be exact because the restart puts back the stored place, however far the
    // cube has fallen.
    EXPECT_EQ(a.GetTransform().position(), Vector3(0, 1, 0));
    const engine::Rigidbody* body = a.Body();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace destruction_test
