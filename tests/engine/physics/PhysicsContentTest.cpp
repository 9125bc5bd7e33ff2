/*
 * Checks that physics components and settings read from JSON content act as those set up in code.
 * The fixture registers the physics types with a content library over a temporary folder; tests
 * write templates or scenes there, load them through the library or the scene manager, and inspect
 * the resulting components and simulation. One test applies a PhysicsSettings directly to the
 * world instead, to see how it replaces the layer matrix.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "TempFolder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {
namespace {

using engine::RigidbodyConstraints;
using engine::Vector3;
using Lines = std::vector<std::string>;

/// A content folder with the physics types (and the recording trigger component) registered.
class PhysicsContentTest : public PhysicsFixture {
protected:
    // The component types are registered before the scene manager is added, and so before any
    // load: the JSON names components by type, TriggerLog included.
    PhysicsContentTest() : content(world->AddSystem<engine::ContentLibrary>(folder.Path())) {
        engine::RegisterPhysicsContent(content.Types());
        content.Types().RegisterComponent<TriggerLog>("TriggerLog");
        scenes = &world->AddSystem<engine::SceneManager>(*world, content);
    }

    // Creates the parent folders as needed. The stream is a temporary, closed at the end of its
    // statement, so the file is complete when a test goes on to load it.
    void Write(const std::string& relative, const std::string& text) {
        const auto file = folder.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Searches only the root objects of the active scene, not their children. Returns the first
    // with that name, or null if there is none.
    engine::SceneObject* Find(const std::string& name) {
        for (auto* object : world->RootObjects(world->ActiveScene()))
            if (object->name() == name) return object;
        return nullptr;
    }

    // Declared before content because the constructor passes its path to the library, and members
    // are initialised in the order of declaration.
    testing_support::TempFolder folder;
    engine::ContentLibrary& content;
    engine::SceneManager* scenes = nullptr;
};

TEST_F(PhysicsContentTest, ALoadedCubeFallsIntoALoadedTriggerUnderTheScenesLayerMatrix) {
    // Constraints are read as a bit mask: 48 is 16 + 32, the X and Y rotation freezes checked
    // below.
    Write("templates/Physics/Cube.json", R"({"name": "Cube", "components": [
        {"type": "Rigidbody", "fields": {"mass": 2, "constraints": 48}},
        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        {"type": "TriggerLog"}]})");
    // The hole's top is at y = 0; the ghost's layer is set not to meet the hole's.
    Write("scenes/Drop.json", R"({"objects": [
        {"name": "Settings", "components": [{"type": "PhysicsSettings", "fields": {
            "fixedTimestep": 0.01, "ignoredCollisions": [{"layerA": 8, "layerB": 9}]}}]},
        {"name": "Hole", "layer": 8, "position": [0, -2, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
            {"type": "TriggerLog"}]},
        {"template": "Physics/Cube", "name": "Cube", "position": [-1, 6, 0]},
        {"template": "Physics/Cube", "name": "Ghost", "layer": 9, "position": [1, 6, 0]}]})");
    const engine::Status loaded = scenes->LoadScene("Drop");
    ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
    // A recorder read from a file has nowhere to write yet, so each is pointed at the fixture's
    // list after loading and before the first step.
    for (auto* recorder : world->FindObjectsOfType<TriggerLog>()) recorder->lines = &triggerLines;

    engine::SceneObject* cube = Find("Cube");
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(Find("Ghost"), nullptr);
    const engine::Rigidbody* body = cube->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 2.0f);
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(8, 9));
    EXPECT_FLOAT_EQ(world->GetTime().fixedDeltaTime(), 0.01f);
    // The cube and the ghost; the hole has no Rigidbody and does not count.
    EXPECT_EQ(physics.Stats().live, 2);

    // The cube's underside starts at 5.5. After 0.9 s it has fallen about 4 m and is still above
    // the hole; after 1.2 s it has fallen about 7 m, so its centre is below 0.
    StepSeconds(0.9f);  // the cube reaches the top after 1.06 s
    EXPECT_TRUE(triggerLines.empty());
    StepSeconds(0.3f);
    // The ghost carries a recorder as well, so the exact list also proves that neither it nor the
    // hole noted their overlap.
    EXPECT_EQ(triggerLines, (Lines{"Hole enter:Cube", "Cube enter:Hole"}));
    EXPECT_LT(Position(cube).y, 0.0f);
    EXPECT_LT(Position(Find("Ghost")).y, 0.0f);  // it fell just as far, unseen
}

// Out-of-range values are corrected, not refused: a negative mass becomes the minimum of 1e-7, a
// negative drag 0, and negative sizes and radii lose their sign. The constraints value 17 is 16 +
// 1, of which only 16 is kept.
TEST_F(PhysicsContentTest, FieldsReadFromContentAreTakenAsTheSettersTakeThem) {
    Write("templates/Physics/Odd.json", R"({"name": "Odd", "components": [
        {"type": "Rigidbody", "fields": {"mass": -1, "drag": -2, "angularDrag": 0.3, "useGravity": false,
            "isKinematic": true, "constraints": 17, "freezeWhenCalm": false}},
        {"type": "BoxCollider", "fields": {"size": [-2, 1, 3], "center": [0, 0.5, 0], "isTrigger": true}},
        {"type": "SphereCollider", "fields": {"radius": -0.75}}]})");
    auto loaded = content.ResolveTemplate("Physics/Odd");
    ASSERT_TRUE(loaded) << loaded.Error();
    const engine::SceneObject& odd = *loaded.Value();
    const auto* body = odd.GetComponent<engine::Rigidbody>();
    const auto* box = odd.GetComponent<engine::BoxCollider>();
    const auto* sphere = odd.GetComponent<engine::SphereCollider>();
    ASSERT_TRUE(body != nullptr && box != nullptr && sphere != nullptr);
    EXPECT_EQ(body->mass(), 1e-7f);
    EXPECT_EQ(body->drag(), 0.0f);
    EXPECT_EQ(body->angularDrag(), 0.3f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotationX);  // bit 1 means nothing
    EXPECT_FALSE(body->freezeWhenCalm());
    EXPECT_EQ(box->size(), Vector3(2.0f, 1.0f, 3.0f));
    EXPECT_EQ(box->center(), Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(sphere->radius(), 0.75f);

    // An unknown field, unlike a bad value, fails the whole template, and the error names the
    // field so that its writer can find it.
    Write("templates/Physics/Typo.json",
          R"({"name": "Typo", "components": [{"type": "Rigidbody", "fields": {"masss": 1}}]})");
    auto typo = content.ResolveTemplate("Physics/Typo");
    ASSERT_FALSE(typo);
    EXPECT_NE(typo.Error().find("masss"), std::string::npos) << typo.Error();
}

TEST_F(PhysicsContentTest, SettingsReplaceTheWholeMatrixAndLeaveOutLayersOutOfRange) {
    Floor();
    auto* cube = Box("Cube", {0.0f, 0.5f, 0.0f}, Kind::Dynamic, Vector3(1.0f), 3);
    physics.IgnoreLayerCollision(3, 4);
    // The cube has to be at rest and frozen first, or the later check that the settings wake it
    // would show nothing.
    StepSeconds(2.0f);
    ASSERT_EQ(physics.Stats().frozen, 1);

    engine::PhysicsSettings settings;
    settings.gravity = {0.0f, -5.0f, 0.0f};
    settings.queriesHitTriggers = false;
    // The invalid pair stands in the middle on purpose of order: {3, 0} after it must still be
    // applied. The pair of 3 and 4 set earlier is not listed, so it collides again.
    settings.ignoredCollisions = {{8, 9}, {40, 2}, {3, 0}};
    settings.Apply(*world);
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 4));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(0, 3));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(2, 2));
    EXPECT_EQ(physics.gravity(), Vector3(0.0f, -5.0f, 0.0f));
    EXPECT_FALSE(physics.queriesHitTriggers());
    EXPECT_EQ(
        log.Messages(engine::LogLevel::Warning),
        Lines{"PhysicsSettings: the ignored collision of layers 40 and 2 names a layer outside 0 to 31; "
              "left out"});

    // The cube's layer no longer meets the floor's: it wakes and falls through.
    EXPECT_EQ(physics.Stats().frozen, 0);
    // Under the new gravity of 5 the cube falls about 2.5 m in this second, from 0.5 to around -2.
    StepSeconds(1.0f);
    EXPECT_LT(Position(cube).y, -1.0f);
}

}  // namespace
}  // namespace physics_test
