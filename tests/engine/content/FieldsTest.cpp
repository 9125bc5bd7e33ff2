/*
 * Checks two services built on field lists: redirecting object references when a tree is copied,
 * and registering component types by name. Linker holds a single reference and a list of them, and
 * passes the clone map on to `RemapFieldReferences`. The registry test uses a local registry and
 * needs no content files.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Fields.h"

namespace {

enum class Kind : std::uint8_t { A = 0, B = 1 };

struct Pair {
    int key = 0;
    std::string value;
    void Fields(engine::FieldVisitor& v) {
        v.Field("key", key);
        v.Field("value", value);
    }
};

class Linker : public engine::ComponentOf<Linker> {
public:
    Kind kind = Kind::A;
    std::vector<Pair> pairs;
    engine::Ref<engine::SceneObject> target;
    std::vector<engine::Ref<Linker>> others;

    void Fields(engine::FieldVisitor& v) {
        v.Field("kind", kind);
        v.Field("pairs", pairs);
        v.Field("target", target);
        v.Field("others", others);
    }
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }
};

using FieldsTest = testing_support::WorldFixture;

TEST_F(FieldsTest, CopyOfATreeRemapsReferencesInsideItAndKeepsThoseOutside) {
    auto* outside = world->CreateObject("Outside");
    auto* root = world->CreateObject("Root");
    auto* child = world->CreateObject("Child", &root->GetTransform());
    auto* rootLinker = root->AddComponent<Linker>();
    auto* childLinker = child->AddComponent<Linker>();
    rootLinker->target = child;
    // One reference points into the tree to be copied and one outside it, so both outcomes are
    // tested within a single list.
    rootLinker->others = {childLinker, outside->AddComponent<Linker>()};
    rootLinker->pairs = {{3, "x"}};

    auto* copy = world->Instantiate(*root);
    auto* copyLinker = copy->GetComponent<Linker>();
    ASSERT_NE(copyLinker, nullptr);
    auto* copyChild = copy->GetTransform().GetChild(0);
    // References into the tree must lead to the copied child and its component. The outside one,
    // checked last, has no counterpart in the copy and stays as it was.
    EXPECT_EQ(copyLinker->target.Get(), &copyChild->GetSceneObject());
    EXPECT_EQ(copyLinker->others[0].Get(), copyChild->GetSceneObject().GetComponent<Linker>());
    EXPECT_EQ(copyLinker->others[1].Get(), outside->GetComponent<Linker>());
    EXPECT_EQ(copyLinker->pairs[0].value, "x");
}

TEST_F(FieldsTest, RegistryRefusesASecondNameOrType) {
    engine::ContentTypes types;
    EXPECT_TRUE(types.RegisterComponent<Linker>("Linker"));
    EXPECT_FALSE(types.RegisterComponent<Linker>("Other"));
    ASSERT_NE(types.FindComponent("Linker"), nullptr);
    // The refused call must leave no trace: the second name finds nothing, and the first still
    // works.
    EXPECT_EQ(types.FindComponent("Other"), nullptr);
    auto created = types.FindComponent("Linker")->create();
    // Pointer equality shows that looking up by instance and by name reach the same registry
    // entry.
    EXPECT_EQ(types.ComponentTypeOf(*created), types.FindComponent("Linker"));
}

}  // namespace
