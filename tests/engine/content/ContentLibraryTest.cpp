/*
 * Writes small JSON files into a temporary content folder and checks what ContentLibrary builds
 * from them or how it refuses them. Good content is followed from scene to components, assets and
 * templates, with identity checks that tell a shared object from a copy. Bad content is run
 * through a table of faults, each of which must yield a message that begins with the scene's path
 * and explains the fault. The last tests cover checking a whole folder at once and the limit on
 * how many objects a file may build.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "TempFolder.h"
#include "WorldFixture.h"
#include "engine/content/ContentLimits.h"
#include "engine/core/Asset.h"

namespace {

using namespace content_test;

// Supplies a content folder and a library on it with the test types registered. The library stands
// alone: it is not a system of the fixture's world, which matters where resources are looked up
// through the world.
class ContentLibraryTest : public testing_support::WorldFixture {
protected:
    ContentLibraryTest() { RegisterTestContent(library.Types()); }
    // Takes a path relative to the content folder. Tests may write after the library is
    // constructed, because it reads a file when that file is asked for.
    void Write(const std::string& relative, const std::string& text) {
        WriteContent(folder.Path(), relative, text);
    }
    // The full path as error messages print it, for comparing whole messages.
    std::string File(const std::string& relative) const { return (folder.Path() / relative).string(); }

    // Has to stay above the library, whose initialiser reads the folder's path; members are
    // initialised in the order of declaration.
    testing_support::TempFolder folder;
    engine::ContentLibrary library{folder.Path()};
};

TEST_F(ContentLibraryTest, BuildsObjectsComponentsAndReferencesOfASceneFile) {
    // An asset can point at a template through an object with a template member, and at other
    // assets by bare path. Both targets are written further down, so the order of writing does not
    // matter.
    Write("assets/Shots/Basic.json", R"({"type": "ShotConfig", "id": 10,
        "fields": {"count": 3, "effect": {"template": "Effects/Boom"}, "next": ["Shots/Strong"]}})");
    Write("assets/Shots/Strong.json", R"({"type": "ShotConfig", "id": 11, "fields": {"power": 9}})");
    Write("templates/Effects/Boom.json", R"({"name": "Boom", "scale": [2, 2, 2],
        "components": [{"type": "Spinner", "fields": {"speed": 4}}]})");
    // The first Spinner refers to ids 3 and 4, which appear later in the file, so references
    // cannot be settled while reading from top to bottom. The child's Spinner points back at id 1,
    // which closes a loop between the two. The second object is a template copy that overrides
    // only its name and position.
    Write("scenes/Main.json", R"({"objects": [
        {"name": "Root", "id": 1, "layer": 8, "position": [1, 2, 3], "rotation": {"euler": [0, 90, 0]},
         "components": [{"type": "Spinner", "id": 2,
                         "fields": {"speed": 0.5, "target": {"ref": 3}, "partner": {"ref": 4}, "config": "Shots/Basic"}}],
         "children": [{"name": "Child", "id": 3, "active": false,
                       "components": [{"type": "Spinner", "id": 4, "enabled": false, "fields": {"partner": {"ref": 1}}}]}]},
        {"template": "Effects/Boom", "name": "Boom A", "position": [0, 5, 0]}
    ]})");

    auto built = library.BuildScene("Main");
    ASSERT_TRUE(built) << built.Error();
    // Counts top-level objects only; the child hangs below the first one.
    ASSERT_EQ(built.Value().size(), 2u);
    const auto& root = *built.Value()[0];
    EXPECT_EQ(root.name(), "Root");
    EXPECT_EQ(root.layer(), 8);
    EXPECT_EQ(root.GetTransform().localPosition(), engine::Vector3(1, 2, 3));
    ASSERT_EQ(root.GetTransform().childCount(), 1);
    const auto& child = root.GetTransform().GetChild(0)->GetSceneObject();
    EXPECT_FALSE(child.ActiveSelf());

    // Found on an inactive child as well: being inactive or disabled does not keep content from
    // being built.
    auto* spinner = root.GetComponent<Spinner>();
    auto* childSpinner = child.GetComponent<Spinner>();
    ASSERT_TRUE(spinner && childSpinner);
    EXPECT_EQ(spinner->speed, 0.5f);
    // Compares addresses, so the reference has to lead to the child built in this scene and not to
    // an equal one.
    EXPECT_EQ(spinner->target.Get(), &child);
    EXPECT_EQ(spinner->partner.Get(), childSpinner);
    EXPECT_EQ(childSpinner->partner.Get(), spinner);  // an object stands for its component of the type
    EXPECT_FALSE(childSpinner->Enabled());
    ASSERT_TRUE(spinner->config);
    EXPECT_EQ(spinner->config->count, 3);
    EXPECT_EQ(spinner->config->id(), 10);
    EXPECT_EQ(spinner->config->path(), "Shots/Basic");
    ASSERT_EQ(spinner->config->next.size(), 1u);
    // Reached through two assets: the scene names Shots/Basic, whose next list names Shots/Strong.
    EXPECT_EQ(spinner->config->next[0]->power, 9.0f);

    const auto& copy = *built.Value()[1];
    EXPECT_EQ(copy.name(), "Boom A");
    EXPECT_EQ(copy.GetTransform().localPosition(), engine::Vector3(0, 5, 0));
    EXPECT_EQ(copy.GetTransform().localScale(), engine::Vector3(2, 2, 2));  // kept from the template
    // The scene gives this copy no components, so the value comes from the template.
    EXPECT_EQ(copy.GetComponent<Spinner>()->speed, 4.0f);
    // The asset's template reference is the library's template itself, never a copy.
    EXPECT_EQ(spinner->config->effect.Get(), library.ResolveTemplate("Effects/Boom").Value().get());
    // The object placed in the scene is a separate instance, while the asset keeps pointing at the
    // shared template.
    EXPECT_NE(&copy, spinner->config->effect.Get());
}

TEST_F(ContentLibraryTest, ResourcesResolveByPathAndType) {
    Write("assets/ObjectPooler/PooledObjectsInfoAsset.json", R"({"type": "ShotConfig", "id": 1})");
    // The world has no content library yet, and the fixture's own one does not count, so the
    // lookup gives null even though the file exists.
    EXPECT_TRUE(engine::LoadResource<ShotConfig>(*world, "ObjectPooler/PooledObjectsInfoAsset") == nullptr);
    world->AddSystem<engine::ContentLibrary>(folder.Path());
    auto& installed = *world->GetSystem<engine::ContentLibrary>();
    // The installed library has its own type registry, so registering on the fixture's library did
    // not cover it.
    RegisterTestContent(installed.Types());
    auto asset = engine::LoadResource<ShotConfig>(*world, "ObjectPooler/PooledObjectsInfoAsset");
    ASSERT_TRUE(asset);
    // The second load returns the same object, so users of an asset share one instance.
    EXPECT_EQ(asset, engine::LoadResource<ShotConfig>(*world, "ObjectPooler/PooledObjectsInfoAsset"));
    // The asset exists but has another type, which gives null just like a missing file or a path
    // that leaves the folder.
    EXPECT_EQ(engine::LoadResource<OtherConfig>(*world, "ObjectPooler/PooledObjectsInfoAsset"), nullptr);
    EXPECT_EQ(engine::LoadResource<ShotConfig>(*world, "ObjectPooler/Missing"), nullptr);
    EXPECT_EQ(engine::LoadResource<ShotConfig>(*world, "../../etc/passwd"), nullptr);
    // A lookup that finds nothing is an ordinary answer and stays out of the log, unlike the
    // malformed file in the next test.
    EXPECT_TRUE(log.Empty());
}

TEST_F(ContentLibraryTest, AMalformedAssetIsLoggedOnceAndGivesNothing) {
    Write("assets/Broken.json", R"({"type": "ShotConfig", "id": 1, "fields": {"count": "many"}})");
    EXPECT_EQ(library.LoadAsset("Broken"), nullptr);
    // Asking again gives null again but must not add a second log entry.
    EXPECT_EQ(library.LoadAsset("Broken"), nullptr);
    const auto errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The whole text is compared: the file, the JSON path of the value, what was expected and what
    // was found.
    EXPECT_EQ(errors[0],
              File("assets/Broken.json") +
                  ": $.fields.count: expected a whole number from -2147483648 to 2147483647, got the "
                  "string \"many\"");
}

struct FaultCase {
    const char* name;
    // Left empty for the case in which the scene itself is missing.
    std::vector<std::pair<std::string, std::string>> files;  // relative path, text
    std::string file;                                        // the file the message names
    // An @ stands for the case's content folder, whose path is only known once the case runs. The
    // text is searched for within the error, so it may be just the telling part of a longer
    // message.
    std::string message;                                     // expected text after "<file>: "
};

TEST_F(ContentLibraryTest, EveryMalformedFileGivesOneMessageWithFilePathAndExpectation) {
    const std::string scene = "scenes/Main.json";
    // Wraps component JSON in a scene with a single object, which is why many of the paths below
    // begin with $.objects[0].components[0].
    const auto one = [](const std::string& components) {
        return R"({"objects": [{"name": "A", "components": [)" + components + "]}]}";
    };
    // Each row names the scene as the file, even when the fault lies in an asset or template: the
    // error starts at the scene and carries the inner message along. In the row for a duplicate
    // asset id, A loads first and takes id 7, so B is the one refused and the message names both
    // files. The cycle rows need content that leads back to itself, through two assets or through
    // one template. The last row nests 200 arrays, well past the limit of 64.
    const FaultCase cases[] = {
        {"bad json", {{scene, "{\"objects\": [}"}}, scene, "syntax error while parsing value"},
        {"not a scene", {{scene, "[1]"}}, scene, "$: expected a scene {\"objects\": [...]}, got an array"},
        {"unknown scene member",
         {{scene, R"({"object": []})"}},
         scene,
         "$.object: unknown member; a scene has: objects"},
        {"unknown component type",
         {{scene, one(R"({"type": "Spiner"})")}},
         scene,
         "$.objects[0].components[0].type: unknown component type \"Spiner\"; registered: Spinner"},
        {"missing component type",
         {{scene, one(R"({"fields": {}})")}},
         scene,
         "$.objects[0].components[0]: expected a member \"type\" naming the component type"},
        {"unknown field",
         {{scene, one(R"({"type": "Spinner", "fields": {"sped": 2}})")}},
         scene,
         "$.objects[0].components[0].fields.sped: unknown member; content_test::Spinner"},
        {"wrongly typed field",
         {{scene, one(R"({"type": "Spinner", "fields": {"speed": "fast"}})")}},
         scene,
         "$.objects[0].components[0].fields.speed: expected a number, got the string \"fast\""},
        {"dangling reference",
         {{scene, one(R"({"type": "Spinner", "fields": {"target": {"ref": 99}}})")}},
         scene,
         "$.objects[0].components[0].fields.target: dangling reference: no object or component in this file "
         "has "
         "the local id 99"},
        {"reference to an object without the component",
         {{scene, R"({"objects": [{"components": [{"type": "Spinner", "fields": {"partner": {"ref": 2}}}]},
                                  {"id": 2, "name": "Plain"}]})"}},
         scene,
         "$.objects[0].components[0].fields.partner: expected a reference to content_test::"
         "Spinner; the local id 2 is engine::SceneObject 'Plain'"},
        {"duplicate local id",
         {{scene, R"({"objects": [{"id": 1}, {"id": 1}]})"}},
         scene,
         "$.objects[1].id: the local id 1 is used twice in this file"},
        {"unknown object member",
         {{scene, R"({"objects": [{"nmae": "A"}]})"}},
         scene,
         "$.objects[0].nmae: unknown member; an object has: name, id, active, layer, position, rotation, "
         "scale, "
         "components, children"},
        {"layer out of range",
         {{scene, R"({"objects": [{"layer": 40}]})"}},
         scene,
         "$.objects[0].layer: expected a layer from 0 to 31, got 40"},
        {"missing scene file", {}, scene, "the file does not exist"},
        {"missing asset file",
         {{scene, one(R"({"type": "Spinner", "fields": {"config": "Shots/None"}})")}},
         scene,
         "$.objects[0].components[0].fields.config: the asset \"Shots/None\" could not be loaded: " +
             (std::string("@") + "assets/Shots/None.json: the file does not exist")},
        {"missing template file",
         {{scene, R"({"objects": [{"template": "Nope"}]})"}},
         scene,
         "$.objects[0].template: the template \"Nope\" could not be loaded: @templates/Nope.json: the file "
         "does not "
         "exist"},
        {"path outside the content folder",
         {{scene, one(R"({"type": "Spinner", "fields": {"config": "../secret"}})")}},
         scene,
         "$.objects[0].components[0].fields.config: the asset \"../secret\" could not be loaded: "
         "\"../secret\" is "
         "not a resource path: the path may not contain \".\" or \"..\" parts"},
        {"asset of another type",
         {{scene, one(R"({"type": "Spinner", "fields": {"config": "Other"}})")},
          {"assets/Other.json", R"({"type": "OtherConfig", "id": 5})"}},
         scene,
         "$.objects[0].components[0].fields.config: expected a content_test::ShotConfig "
         "asset; \"Other\" is a content_test::OtherConfig"},
        {"duplicate asset id",
         {{scene, R"({"objects": [{"components": [{"type": "Spinner", "fields": {"config": "A"}},
                                                  {"type": "Spinner", "fields": {"config": "B"}}]}]})"},
          {"assets/A.json", R"({"type": "ShotConfig", "id": 7})"},
          {"assets/B.json", R"({"type": "ShotConfig", "id": 7})"}},
         scene,
         "$.objects[0].components[1].fields.config: the asset \"B\" could not be loaded: @assets/B.json: "
         "$.id: "
         "the id 7 is already used by @assets/A.json"},
        {"asset without id",
         {{scene, one(R"({"type": "Spinner", "fields": {"config": "A"}})")},
          {"assets/A.json", R"({"type": "ShotConfig"})"}},
         scene,
         "@assets/A.json: $: expected a member \"id\", the asset's whole-number id"},
        {"asset cycle",
         {{scene, one(R"({"type": "Spinner", "fields": {"config": "A"}})")},
          {"assets/A.json", R"({"type": "ShotConfig", "id": 1, "fields": {"next": ["B"]}})"},
          {"assets/B.json", R"({"type": "ShotConfig", "id": 2, "fields": {"next": ["A"]}})"}},
         scene,
         "@assets/A.json: the asset refers back to itself"},
        {"local reference in an asset",
         {{scene, one(R"({"type": "Spinner", "fields": {"config": "A"}})")},
          {"assets/A.json", R"({"type": "ShotConfig", "id": 1, "fields": {"effect": {"ref": 1}}})"}},
         scene,
         "@assets/A.json: $.fields.effect: local references ({\"ref\": id}) are only possible in scene and "
         "template files"},
        {"bad template file",
         {{scene, R"({"objects": [{"template": "T"}]})"}, {"templates/T.json", R"({"name": 5})"}},
         scene,
         "@templates/T.json: $.name: expected a string, got the number 5"},
        {"template of itself",
         {{scene, R"({"objects": [{"template": "T"}]})"},
          {"templates/T.json", R"({"children": [{"template": "T"}]})"}},
         scene,
         "@templates/T.json: the template contains a copy of itself"},
        {"deep nesting",
         {{scene, "{\"objects\": " + std::string(200, '[') + std::string(200, ']') + "}"}},
         scene,
         "nesting deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        // A new folder and library for each case keep files, loaded assets and used ids from
        // carrying over into the next one.
        testing_support::TempFolder root;
        for (const auto& [path, text] : c.files) WriteContent(root.Path(), path, text);
        engine::ContentLibrary content(root.Path());
        RegisterTestContent(content.Types());
        const auto built = content.BuildScene("Main");
        ASSERT_FALSE(built) << c.name;
        std::string expected = c.message;
        // Puts the folder in place of each marker, so @assets/B.json becomes the full path of that
        // file. It loops because a message can name two files.
        for (auto at = expected.find('@'); at != std::string::npos; at = expected.find('@'))
            expected.replace(at, 1, root.Path().string() + "/");
        // Checked apart from the message: the error has to begin with this path, while the
        // expected text may stand anywhere in it.
        const std::string prefix = (root.Path() / c.file).string() + ": ";
        EXPECT_EQ(built.Error().rfind(prefix, 0), 0u) << c.name << ": " << built.Error();
        EXPECT_NE(built.Error().find(expected), std::string::npos)
            << c.name << ":\n  " << built.Error() << "\n  expected: " << expected;
    }
}

TEST_F(ContentLibraryTest, AllAssetsOfTheFolderAreValidatedTogether) {
    Write("assets/A.json", R"({"type": "ShotConfig", "id": 1})");
    Write("assets/Sub/B.json", R"({"type": "ShotConfig", "id": 1})");
    Write("assets/C.json", R"({"type": "Nope", "id": 3})");
    // Checking goes on after a fault, so both bad files are reported in one call while A.json
    // loads without complaint.
    const auto errors = library.LoadAllAssets();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("C.json: $.type: unknown asset type \"Nope\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("B.json: $.id: the id 1 is already used by"), std::string::npos) << errors[1];
}

/// A file whose objects are `count` copies of template `path`.
std::string Copies(const std::string& member, const std::string& path, int count) {
    // With the member children, the path T0 and a count of 2 this gives {"children": [{"template":
    // "T0"}, {"template": "T0"}]}.
    std::string text = "{\"" + member + "\": [";
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : ", ") + std::string("{\"template\": \"") + path + "\"}";
    return text + "]}";
}

TEST_F(ContentLibraryTest, ContentThatMultipliesItselfIsRefusedBeforeItIsBuilt) {
    // Each level copies the one below a hundred times: 1, 101, 10101 objects, then a scene of
    // twenty copies of the last one (202020) is refused at the copy that crosses the limit.
    Write("templates/T0.json", R"({"name": "Leaf"})");
    // The text starts with an opening brace. substr(1) drops it below, so that a name can be put
    // in front of the children within the same JSON object.
    std::string t1 = Copies("children", "T0", 100);
    Write("templates/T1.json", "{\"name\": \"T1\", " + t1.substr(1));
    // Each object counts itself as well: T1 is 1 + 100 × 1 = 101 objects, and T2 is 1 + 100 × 101
    // = 10101.
    std::string t2 = Copies("children", "T1", 100);
    Write("templates/T2.json", "{\"name\": \"T2\", " + t2.substr(1));
    Write("scenes/Copies.json", Copies("objects", "T2", 20));
    const auto copies = library.BuildScene("Copies");
    ASSERT_FALSE(copies);
    // Nine copies make 9 × 10101 = 90909 objects and still fit. The tenth, at index 9, would make
    // 101010 and is the one the message names.
    EXPECT_EQ(copies.Error(),
              File("scenes/Copies.json") +
                  ": $.objects[9].template: this copy of \"T2\" (10101 objects) would make the "
                  "file build more than 100000 objects, the most a scene or template may hold");

    // Described one by one, too many objects are refused before any is built: 317 objects of
    // 316 children each.
    std::string children = "[{}";
    // The string already holds one child, so counting from 1 adds 315 more and makes 316.
    for (int i = 1; i < 316; ++i) children += ", {}";
    std::string many = "{\"objects\": [";
    // Each of the 317 objects counts together with its 316 children: 317 × 317 = 100489
    // descriptions, just over the limit of 100000.
    for (int i = 0; i < 317; ++i)
        many += (i == 0 ? "" : ", ") + std::string("{\"children\": ") + children + "]}";
    Write("scenes/Many.json", many + "]}");
    const auto described = library.BuildScene("Many");
    ASSERT_FALSE(described);
    // The path names the list as a whole and not an entry, since the total of the descriptions is
    // what breaks the limit.
    EXPECT_EQ(described.Error(),
              File("scenes/Many.json") +
                  ": $.objects: 100489 object descriptions; a scene holds at most 100000 objects");
}

}  // namespace
