// After-deserialize hooks of scene and template files run once the file's local references exist.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "TempFolder.h"
#include "engine/content/ContentLibrary.h"
#include "framework/SerializedDictionary.h"

namespace {

using content_test::WriteContent;

// The key type of the dictionaries under test. Its tag is how a test tells which marker a
// reference ended up naming, since the ids in the file cannot be read from the component.
class Marker : public engine::ComponentOf<Marker> {
public:
    int tag = 0;
    void Fields(engine::FieldVisitor& v) { v.Field("tag", tag); }
};

/// Counts per marker; its own hook notes what the dictionary held when it ran.
class Tally : public engine::ComponentOf<Tally> {
public:
    std::string label;
    // Keyed by references, so an entry can be found only through what its key names. That makes
    // the moment at which the references are filled in matter to the dictionary.
    cubeshot::SerializedDictionary<engine::Ref<Marker>, int> counts;
    std::vector<std::string>* journal = nullptr;  // not configured

    void Fields(engine::FieldVisitor& v) {
        v.Field("label", label);
        v.Field("counts", counts);
    }
    // Notes the entry count and the count of keys that name a live marker as two numbers. A lost
    // entry lowers the first and an unresolved key lowers the second; three entries with one
    // unresolved key would give "board 3/2".
    void OnAfterDeserialize() {
        int assignedKeys = 0;
        for (const auto& [marker, count] : counts) assignedKeys += marker.Get() != nullptr ? 1 : 0;
        Journal().push_back(label + " " + std::to_string(counts.size()) + "/" + std::to_string(assignedKeys));
    }

    // Static because the library creates the components and a hook has no way to reach the test.
    // It lives as long as the process, so the entries of one test would leak into the next without
    // the clear in the fixture's constructor.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
};

class SceneHooksTest : public ::testing::Test {
protected:
    // The names given here must equal the "type" strings in the JSON below. The members are
    // already built when this body runs, so the library can be used at once.
    SceneHooksTest() {
        library.Types().RegisterComponent<Marker>("Marker");
        library.Types().RegisterComponent<Tally>("Tally");
        Tally::Journal().clear();
    }
    void Write(const std::string& relative, const std::string& text) {
        WriteContent(folder.Path(), relative, text);
    }

    // Must stay declared before the library, whose initializer reads the folder's path.
    // Destruction runs in reverse, so the folder also outlives the library.
    testing_support::TempFolder folder;
    engine::ContentLibrary library{folder.Path()};
};

// Three markers, the last one referenced before it appears in the file.
constexpr const char* kTallyObjects = R"(
    {"name": "Board", "id": 1,
     "components": [{"type": "Tally", "fields": {"label": "board", "counts": {"values": [
         {"key": {"ref": 12}, "value": 3}, {"key": {"ref": 10}, "value": 1}, {"key": {"ref": 21}, "value": 2}]}}}],
     "children": [
        {"name": "A", "id": 10, "components": [{"type": "Marker", "fields": {"tag": 1}}]},
        {"name": "B", "id": 12, "components": [{"type": "Marker", "id": 13, "fields": {"tag": 2}}]}]},
    {"name": "Second", "components": [{"type": "Tally", "fields": {"label": "second", "counts": {"values": [
         {"key": {"ref": 13}, "value": 7}]}}}]},
    {"name": "C", "id": 21, "components": [{"type": "Marker", "fields": {"tag": 3}}]})";

// Returns void because the ASSERT macros need that. A fatal failure leaves this function alone,
// and the calling test carries on with its next line.
void ExpectBoardCounts(const engine::SceneObject& board) {
    const auto* tally = board.GetComponent<Tally>();
    ASSERT_NE(tally, nullptr);
    const auto& children = board.GetTransform().children();
    ASSERT_EQ(children.size(), 2u);
    // Tags and counts are collected in iteration order, so one comparison covers the keys, the
    // values and their order.
    std::vector<std::pair<int, int>> tagsAndCounts;
    for (const auto& [marker, count] : tally->counts) {
        const Marker* key = marker.Get();
        ASSERT_NE(key, nullptr);
        tagsAndCounts.emplace_back(key->tag, count);
    }
    // Key 12 is B with tag 2 and count 3, key 10 is A with tag 1 and count 1, and key 21 is C with
    // tag 3 and count 2.
    EXPECT_EQ(tagsAndCounts, (std::vector<std::pair<int, int>>{{2, 3}, {1, 1}, {3, 2}}));  // file order
    // A reference made here, not one read from the file, must find the entry too. children[0] is
    // A, whose marker was stored with the value 1.
    const engine::Ref<Marker> first(children[0]->GetSceneObject().GetComponent<Marker>());
    const auto found = tally->counts.find(first);
    ASSERT_NE(found, tally->counts.end());
    EXPECT_EQ(found->second, 1);
}

TEST_F(SceneHooksTest, ADictionaryKeyedByReferencesInASceneKeepsEveryKey) {
    // The shared objects carry no enclosing array, so each test can close it itself or append
    // further records first.
    Write("scenes/Main.json", std::string(R"({"objects": [)") + kTallyObjects + "]}");

    auto built = library.BuildScene("Main");
    ASSERT_TRUE(built) << built.Error();
    // The roots are Board, Second and C; A and B are children of Board and are not counted here.
    ASSERT_EQ(built.Value().size(), 3u);
    ExpectBoardCounts(*built.Value()[0]);
    const auto* second = built.Value()[1]->GetComponent<Tally>();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->counts.size(), 1u);
    const Marker* secondKey = second->counts.begin()->first.Get();
    ASSERT_NE(secondKey, nullptr);
    EXPECT_EQ(secondKey->tag, 2);  // a component id, not an object's
    // Hooks ran with every reference in place, in the order the records appear, the dictionary's
    // before that of the component holding it.
    EXPECT_EQ(Tally::Journal(), (std::vector<std::string>{"board 3/3", "second 1/1"}));
}

TEST_F(SceneHooksTest, ATemplateAndItsCopiesKeepTheirKeys) {
    // Here the file's top level is a single object, so C moves under Board. Reference 21 still
    // points forward to an object that comes later in the text.
    Write("templates/Boards/Board.json", R"({"name": "Board", "id": 1,
        "components": [{"type": "Tally", "fields": {"label": "board", "counts": {"values": [
            {"key": {"ref": 12}, "value": 3}, {"key": {"ref": 10}, "value": 1}, {"key": {"ref": 21}, "value": 2}]}}}],
        "children": [
            {"name": "A", "id": 10, "components": [{"type": "Marker", "fields": {"tag": 1}}]},
            {"name": "B", "id": 12, "components": [{"type": "Marker", "fields": {"tag": 2}}]},
            {"name": "C", "id": 21, "components": [{"type": "Marker", "fields": {"tag": 3}}]}]})");

    auto board = library.ResolveTemplate("Boards/Board");
    ASSERT_TRUE(board) << board.Error();
    const auto* tally = board.Value()->GetComponent<Tally>();
    ASSERT_NE(tally, nullptr);
    std::vector<int> tags;
    for (const auto& [marker, count] : tally->counts) {
        const Marker* key = marker.Get();
        // A null key becomes -1, a tag that no marker has, so the comparison below fails with a
        // readable list instead of the loop reading through null.
        tags.push_back(key != nullptr ? key->tag : -1);
    }
    EXPECT_EQ(tags, (std::vector<int>{2, 1, 3}));
    // One entry means the hook ran once for the resolved template, with its three keys already in
    // place.
    EXPECT_EQ(Tally::Journal(), (std::vector<std::string>{"board 3/3"}));
}

TEST_F(SceneHooksTest, AFileThatFailsAfterReadingRunsNoHooks) {
    // Reference 99 matches no id in the file. The bad record comes last, after Board and Second,
    // whose own references are fine.
    Write("scenes/Broken.json", std::string(R"({"objects": [)") + kTallyObjects +
                                    R"(, {"name": "D", "components": [{"type": "Tally", "fields": {"counts":
                                        {"values": [{"key": {"ref": 99}, "value": 1}]}}}]}]})");

    auto built = library.BuildScene("Broken");
    ASSERT_FALSE(built);
    EXPECT_NE(built.Error().find("dangling reference"), std::string::npos) << built.Error();
    // Board and Second must stay silent as well. Running hooks record by record while reading
    // would already have left their two lines here.
    EXPECT_TRUE(Tally::Journal().empty());
}

}  // namespace
