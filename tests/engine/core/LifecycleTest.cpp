/*
 * Checks the order in which a world drives component callbacks and how long handles to its objects
 * stay readable. Probe components write tagged callback names into the vector that journal points
 * to, which the fixture owns; a test calls into the world or steps frames and then compares the
 * whole sequence. Later tests cover destruction (deferred to the end of a frame or immediate),
 * scene unloading and cloning, mostly through Ref handles that read empty once their target is
 * destroyed. Clearing calls between steps limits a comparison to what the last step caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace {

using engine::Ref;
using engine::SceneObject;

// Points at the running fixture's calls vector without owning it, since probes have no link to the
// fixture. It is null outside a LifecycleTest, and Note then drops the entry.
std::vector<std::string>* journal = nullptr;

class Probe : public engine::ComponentOf<Probe> {
public:
    std::string tag = "p";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
};

class LifecycleTest : public testing_support::WorldFixture {
protected:
    LifecycleTest() { journal = &calls; }
    // Runs before the members and the base fixture, which holds world, are destroyed. Callbacks
    // raised while the world is torn down would thus find null instead of the dead calls vector.
    ~LifecycleTest() override { journal = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, FollowsTheEngineOrder) {
    auto* object = world->CreateObject("o");
    object->AddComponent<Probe>();
    // Both callbacks run inside AddComponent because the object is active; Start waits for the
    // first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    calls.clear();
    StepFrames(2);
    // Start runs once, ahead of the first Update, so two frames give 1 + 2 * 2 = 5 entries.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p:Start", "p:Update", "p:LateUpdate", "p:Update", "p:LateUpdate"}));
    calls.clear();
    world->Destroy(object);
    EXPECT_TRUE(calls.empty()) << "Destroy is deferred to the end of the frame";
    StepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivation) {
    auto* parent = world->CreateObject("parent");
    parent->SetActive(false);
    auto* child = world->CreateObject("child", &parent->GetTransform());
    // Setting the tag after adding still catches Awake, as the inactive parent holds it back.
    child->AddComponent<Probe>()->tag = "c";
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:OnDisable"}));
    calls.clear();
    StepFrames(1);
    EXPECT_TRUE(calls.empty()) << "no Start or Update while inactive";
}

TEST_F(LifecycleTest, DisabledComponentAwakesButWaitsForStart) {
    auto* object = world->CreateObject("o");
    auto probe = std::make_shared<Probe>();
    // Has to happen before the component is attached: AddComponent<Probe>() on an active object
    // would have run OnEnable before returning.
    probe->SetEnabled(false);
    object->AddComponentInstance(probe);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake"}));
    StepFrames(1);
    EXPECT_EQ(calls.size(), 1u);
    probe->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
}

// Handle lifecycle: create, destroy (deferred and immediate), scene switch.
TEST_F(LifecycleTest, RefsReadEmptyOnceTheObjectIsDestroyed) {
    auto* a = world->CreateObject("a");
    auto* b = world->CreateObject("b");
    auto* probe = b->AddComponent<Probe>();
    Ref<SceneObject> refA(a), refB(b);
    Ref<Probe> refProbe(probe);
    Ref<SceneObject> never;
    EXPECT_TRUE(refA && refB && refProbe);
    EXPECT_FALSE(never.IsAssigned());

    world->Destroy(a);
    EXPECT_TRUE(refA) << "alive until the end of the frame";
    StepFrames(1);
    EXPECT_FALSE(refA);
    // IsAssigned tells a handle whose target died from one that was never given a target: both
    // read false, but this one stays assigned.
    EXPECT_TRUE(refA.IsAssigned());

    world->DestroyImmediate(b);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refProbe) << "a component dies with its object";
    EXPECT_EQ(refProbe.Get(), nullptr);
    StepFrames(1);  // memory released; the handles still read empty
    EXPECT_FALSE(refB);
}

TEST_F(LifecycleTest, InstanceIdsAreUniqueAndNeverZero) {
    std::vector<int> ids;
    for (int i = 0; i < 50; ++i) {
        auto* o = world->CreateObject("o");
        ids.push_back(o->GetInstanceID());
        // The transform has an id of its own, so 50 objects give 100 ids that must not collide
        // across the two kinds.
        ids.push_back(o->GetTransform().GetInstanceID());
    }
    std::sort(ids.begin(), ids.end());
    // After sorting, equal ids would be neighbours, so finding no equal pair proves the ids
    // unique.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 0), ids.end());
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsSubtree) {
    auto* parent = world->CreateObject("parent");
    auto* child = world->CreateObject("child", &parent->GetTransform());
    auto* grandChild = world->CreateObject("grandchild", &child->GetTransform());
    grandChild->AddComponent<Probe>()->tag = "g";
    Ref<SceneObject> refGrand(grandChild);
    world->DestroyImmediate(parent);
    EXPECT_FALSE(refGrand);
    EXPECT_EQ(world->ObjectCount(), 0u);
    EXPECT_EQ(calls.back(), "g:OnDestroy");
}

class SelfDestroyer : public engine::ComponentOf<SelfDestroyer> {
public:
    void Update() override {
        // Update keeps running on this object afterwards, so its memory must outlive the call.
        GetWorld().DestroyImmediate(&GetSceneObject());
        updatedAfter = GetSceneObject().IsDestroyed();  // the object stays readable this frame
    }
    bool updatedAfter = false;
};

TEST_F(LifecycleTest, DestroyImmediateOfOwnObjectInsideUpdateIsSafe) {
    auto* object = world->CreateObject("o");
    auto* self = object->AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(self);
    // The first frame destroys the object; the second would reach a stale entry if the world still
    // kept the component in its update list.
    StepFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveUnloadingTheirScene) {
    const engine::Scene first = world->ActiveScene();
    auto* keeper = world->CreateObject("keeper");
    auto* keeperChild = world->CreateObject("keeperChild", &keeper->GetTransform());
    auto* level = world->CreateObject("level");
    world->DontDestroyOnLoad(keeperChild);  // applies to its root
    Ref<SceneObject> refKeeper(keeper), refLevel(level);

    const engine::Scene second = world->CreateScene("second");
    std::vector<std::pair<int, int>> changes;
    world->ActiveSceneChanged.Subscribe(
        [&](engine::Scene from, engine::Scene to) { changes.emplace_back(from.handle, to.handle); });
    // The switch comes first, so first is no longer the active scene when it is unloaded, and the
    // list must hold the single pair from this call.
    ASSERT_TRUE(world->SetActiveScene(second));
    world->UnloadScene(first);

    EXPECT_TRUE(refKeeper);
    EXPECT_FALSE(refLevel);
    EXPECT_EQ(keeper->SceneHandle(), world->PersistentScene().handle);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{first.handle, second.handle}}));
}

class Holder : public engine::ComponentOf<Holder> {
public:
    Ref<SceneObject> target;
    Ref<SceneObject> outside;
    int value = 0;
    // Cloning hands over a map from originals to copies. Remap returns the copy for an object
    // inside the cloned tree and the same pointer for one outside it, so both fields can go
    // through it without a check.
    void RemapReferences(const engine::CloneMap& map) override {
        target = Ref<SceneObject>(map.Remap(target.Get()));
        outside = Ref<SceneObject>(map.Remap(outside.Get()));
    }
};

TEST_F(LifecycleTest, InstantiateCopiesTheTreeWithFreshIdsAndRemappedReferences) {
    auto* outsider = world->CreateObject("outsider");
    auto* original = world->CreateObject("template");
    original->SetActive(false);
    original->SetLayer(7);
    auto* child = world->CreateObject("part", &original->GetTransform());
    child->GetTransform().SetLocalPosition({1, 2, 3});
    auto* holder = original->AddComponent<Holder>();
    holder->target = Ref<SceneObject>(child);
    holder->outside = Ref<SceneObject>(outsider);
    holder->value = 42;

    auto* copy = world->Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "template(Clone)");
    EXPECT_NE(copy->GetInstanceID(), original->GetInstanceID());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->layer(), 7);
    ASSERT_EQ(copy->GetTransform().childCount(), 1);
    auto& copiedChild = copy->GetTransform().GetChild(0)->GetSceneObject();
    EXPECT_EQ(copiedChild.name(), "part");
    EXPECT_NE(&copiedChild, child);
    EXPECT_EQ(copiedChild.GetTransform().localPosition(), engine::Vector3(1, 2, 3));
    auto* copiedHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copiedHolder, nullptr);
    EXPECT_EQ(copiedHolder->value, 42);
    EXPECT_EQ(copiedHolder->target.Get(), &copiedChild) << "references inside the tree point at the copies";
    EXPECT_EQ(copiedHolder->outside.Get(), outsider) << "references out of the tree stay";
}

}  // namespace
