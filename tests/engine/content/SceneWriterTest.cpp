/*
 * Writes object trees back to scene JSON and checks that nothing is lost. The first test goes from
 * file to objects to text and round once more, then compares both the texts and the rebuilt
 * objects. The second builds detached objects by hand to separate the two kinds of trouble: a
 * reference leaving the written trees gives a warning, while a component type without a registered
 * name makes the write fail.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "TempFolder.h"
#include "engine/content/SceneWriter.h"

namespace {

using namespace content_test;

// The result borrows the objects, so the vector of shared pointers must outlive its use.
std::vector<const engine::SceneObject*> Roots(
    const std::vector<std::shared_ptr<engine::SceneObject>>& built) {
    std::vector<const engine::SceneObject*> roots;
    for (const auto& root : built) roots.push_back(root.get());
    return roots;
}

TEST(SceneWriterTest, AWrittenSceneReadsBackToTheSameObjects) {
    testing_support::TempFolder folder;
    WriteContent(folder.Path(), "assets/Shots/Basic.json",
                 R"({"type": "ShotConfig", "id": 10, "fields": {"effect": {"template": "Effects/Boom"}}})");
    WriteContent(folder.Path(), "templates/Effects/Boom.json", R"({"name": "Boom"})");
    // References of each kind appear here: to an object (3), to a component (4), to a template and
    // to an asset. Reference 3 and 4 point to a child that comes later in the text.
    WriteContent(folder.Path(), "scenes/Main.json", R"({"objects": [
        {"name": "Root", "layer": 8, "position": [1, 2.5, 3], "rotation": {"euler": [0, 90, 0]},
         "components": [{"type": "Spinner", "fields": {"speed": 0.1, "target": {"ref": 3}, "partner": {"ref": 4},
                                                      "config": "Shots/Basic"}},
                        {"type": "Spinner", "enabled": false, "fields": {"target": {"template": "Effects/Boom"}}}],
         "children": [{"name": "Child", "id": 3, "active": false, "scale": [2, 2, 2],
                       "components": [{"type": "Spinner", "id": 4}]}]},
        {"name": "Plain"}
    ]})");
    engine::ContentLibrary content(folder.Path());
    RegisterTestContent(content.Types());
    const auto first = content.BuildScene("Main");
    ASSERT_TRUE(first) << first.Error();

    engine::SceneWriteOptions options;
    // The scene refers to a template, so the writer is given the library that resolves templates.
    options.templates = &content;
    const auto written = engine::WriteSceneJson(Roots(first.Value()), content.Types(), options);
    ASSERT_TRUE(written) << written.Error();
    EXPECT_TRUE(written.Value().warnings.empty());
    // Saved under a second name, so the next build can read nothing but the written text.
    WriteContent(folder.Path(), "scenes/Again.json", written.Value().text);

    const auto second = content.BuildScene("Again");
    ASSERT_TRUE(second) << second.Error() << "\n" << written.Value().text;
    const auto again = engine::WriteSceneJson(Roots(second.Value()), content.Types(), options);
    ASSERT_TRUE(again);
    // Writing the rebuilt scene must give identical text. This also catches a difference in fields
    // that the checks below do not look at.
    EXPECT_EQ(again.Value().text, written.Value().text);

    const auto& root = *second.Value()[0];
    auto spinners = root.GetComponents<Spinner>();
    ASSERT_EQ(spinners.size(), 2u);
    const auto& child = root.GetTransform().GetChild(0)->GetSceneObject();
    EXPECT_EQ(spinners[0]->target.Get(), &child);
    EXPECT_EQ(spinners[0]->partner.Get(), child.GetComponent<Spinner>());
    EXPECT_EQ(spinners[0]->config->path(), "Shots/Basic");
    // Compared exactly: the float has to survive the trip through text without rounding to a
    // neighbour.
    EXPECT_EQ(spinners[0]->speed, 0.1f);
    EXPECT_FALSE(spinners[1]->Enabled());
    // Pointer equality shows that the reference names the library's own template object and not a
    // copy of it.
    EXPECT_EQ(spinners[1]->target.Get(), content.ResolveTemplate("Effects/Boom").Value().get());
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_EQ(root.layer(), 8);
}

TEST(SceneWriterTest, ReferencesOutOfTheTreesAndUnnamedTypesAreReported) {
    engine::ContentTypes types;
    RegisterTestContent(types);
    auto outside = engine::SceneObject::CreateDetached("Outside");
    auto root = engine::SceneObject::CreateDetached("Root");
    auto* spinner = root->AddComponent<Spinner>();
    // The target is alive but not under any root passed to the writer, so the file has no record
    // that it could point to.
    spinner->target = outside.get();
    const auto written = engine::WriteSceneJson({root.get()}, types);
    // Such a reference does not stop the write; it is reported in the warnings, with the path of
    // the field.
    ASSERT_TRUE(written);
    ASSERT_EQ(written.Value().warnings.size(), 1u);
    EXPECT_NE(written.Value().warnings[0].find("$.target: a reference to an object outside the file"),
              std::string::npos);

    // Left out of the registered types on purpose, because the writer needs a name to put into the
    // component's "type".
    class Unnamed : public engine::ComponentOf<Unnamed> {};
    root->AddComponent<Unnamed>();
    const auto refused = engine::WriteSceneJson({root.get()}, types);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("has no registered content name"), std::string::npos);
}

}  // namespace
