/*
 * Checks observable values and serialisable dictionaries, sets and lists. The containers hold
 * their data twice: a live form that code works on, and a plain stored vector that is written to
 * and read from records. OnBeforeSerialize bakes the live form into the stored one, and
 * OnAfterDeserialize rebuilds the live form from it; tests call these by hand or let the JSON
 * functions drive them. Values and dictionaries load without notifying anyone, while the
 * observable list announces its rebuild.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/RecordJson.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/ObservableCollection.h"
#include "framework/ObservableDictionary.h"
#include "framework/ObservableObject.h"
#include "framework/SerializedDictionary.h"
#include "framework/SerializedHashSet.h"
#include "framework/SerializedObservableCollection.h"
#include "framework/SerializedObservableData.h"

namespace cubeshot {
namespace {

/// The value of `key`, or the value type's default when absent.
template <class Map, class Key>
auto ValueAt(const Map& map, const Key& key) {
    // Key is deduced apart from the map's own key type, so a string literal can be looked up among
    // std::string keys.
    const auto it = map.find(key);
    return it == map.end() ? decltype(it->second){} : it->second;
}

using Pairs = std::vector<std::pair<int, int>>;

// Reads the live form in enumeration order, so comparing the result with a list of pairs checks
// the order as well as the content.
template <class Map>
Pairs Entries(const Map& map) {
    Pairs out;
    for (const auto& [key, value] : map) out.emplace_back(key, value);
    return out;
}

// Reads the stored form as it stands, without baking first; live changes since the last bake do
// not show up here.
template <class Dictionary>
Pairs Stored(const Dictionary& dictionary) {
    Pairs out;
    for (const auto& pair : dictionary.values) out.emplace_back(pair.key, pair.value);
    return out;
}

// Stands in for a load: it replaces the stored pairs and leaves the live form alone until
// OnAfterDeserialize is called.
template <class Dictionary>
void SetStored(Dictionary& dictionary, const Pairs& pairs) {
    dictionary.values.clear();
    for (const auto& [key, value] : pairs) dictionary.values.push_back({key, value});
}

// Both observable values behave alike: one fixture body, run for each.
template <class Observable, class Changed>
void ExpectNotifiesEveryAssignment(Observable& observable, Changed& changed) {
    std::vector<int> heard;
    std::vector<int> seenInside;
    // The listeners refer to locals of this function and stay subscribed, so a caller must not
    // assign through Value(v) once it has returned.
    changed.Subscribe([&](int v) { heard.push_back(v); });
    // Reads the value back from inside the event, which shows that it is stored before listeners
    // are called.
    changed.Subscribe([&](int) { seenInside.push_back(observable.Value()); });
    observable.Value(4);
    observable.Value(4);  // same value: called again
    EXPECT_EQ(heard, (std::vector<int>{4, 4}));
    EXPECT_EQ(seenInside, (std::vector<int>{4, 4}));
    observable.value = 9;  // what loading does: nobody hears it
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(observable.Value(), 9);
}

TEST(ObservableValue, ObservableObjectNotifiesEveryAssignmentWithTheNewValue) {
    ObservableObject<int> ammo(3);
    EXPECT_EQ(ammo.Value(), 3);
    ExpectNotifiesEveryAssignment(ammo, ammo.ChangedCallback);
}

TEST(ObservableValue, SerializedObservableDataStartsAtDefaultAndNotifiesEveryAssignment) {
    SerializedObservableData<int> money;
    EXPECT_EQ(money.Value(), 0);
    // The event member has another name in this class, which is why the shared body takes it as a
    // separate argument.
    ExpectNotifiesEveryAssignment(money, money.DataChanged);
}

struct MoneyRecord {
    SerializedObservableData<float> progress;
    ObservableObject<int> ammo{0};
    // One description serves both reading and writing, and the order of the calls is the order of
    // the fields in the JSON text.
    void Fields(engine::FieldVisitor& v) {
        v.Field("progress", progress);
        v.Field("ammo", ammo);
    }
};

TEST(ObservableValue, StoredAsObjectWithValueAndLoadedSilently) {
    MoneyRecord record;
    record.progress.Value(0.5f);
    record.ammo.Value(7);
    EXPECT_EQ(engine::WriteRecordJson(record).text, R"({"progress":{"value":0.5},"ammo":{"value":7}})");

    MoneyRecord loaded;
    int calls = 0;
    // Subscribed before the load, so a count of zero really shows that loading is silent.
    loaded.ammo.ChangedCallback.Subscribe([&](int) { ++calls; });
    ASSERT_TRUE(engine::ReadRecordJson(R"({"progress":{"value":0.25},"ammo":{"value":2}})", loaded));
    EXPECT_EQ(loaded.progress.Value(), 0.25f);
    EXPECT_EQ(loaded.ammo.Value(), 2);
    EXPECT_EQ(calls, 0);
}

TEST(ObservableDictionaryOrder, EnumeratesInInsertionOrderThroughEraseAndReinsert) {
    SerializedDictionary<int, int> map;
    // The keys are deliberately unsorted: a container that enumerates by key would give 1, 3, 7,
    // 11 and fail.
    for (int key : {7, 3, 11, 1}) map[key] = key * 10;
    EXPECT_EQ(Entries(map), (Pairs{{7, 70}, {3, 30}, {11, 110}, {1, 10}}));
    EXPECT_EQ(map.erase(3), 1u);
    EXPECT_EQ(map.erase(3), 0u);
    EXPECT_FALSE(map.emplace(7, 0).second);  // present: refused, value kept
    map.emplace(3, 33);
    // Key 3 was erased from second place and comes back at the end, so its old position is not
    // remembered.
    EXPECT_EQ(Entries(map), (Pairs{{7, 70}, {11, 110}, {1, 10}, {3, 33}}));
    ASSERT_NE(map.find(11), map.end());
    EXPECT_EQ(map.find(11)->second, 110);
    EXPECT_EQ(map.find(99), map.end());

    auto copy = map;  // the copy has its own index
    map.clear();
    EXPECT_EQ(copy.find(1)->second, 10);
    EXPECT_EQ(Entries(copy), (Pairs{{7, 70}, {11, 110}, {1, 10}, {3, 33}}));
}

TEST(ObservableDictionaryStore, BakeKeepsEnumerationOrderAndIsIdempotent) {
    SerializedDictionary<int, int> map;
    map.emplace(3, 1);
    map.emplace(7, 2);
    map.OnBeforeSerialize();
    // A second bake has to replace the stored pairs; appending would leave four.
    map.OnBeforeSerialize();
    EXPECT_EQ(Stored(map), (Pairs{{3, 1}, {7, 2}}));
}

TEST(ObservableDictionaryStore, NonDefaultConstructorsBake) {
    std::unordered_map<int, int> source{{5, 50}};
    EXPECT_EQ(Stored(SerializedDictionary<int, int>(source)), (Pairs{{5, 50}}));
    // The argument 8 must not create entries. The extra parentheses keep the comma between the
    // template arguments from splitting the macro's argument.
    EXPECT_TRUE((SerializedDictionary<int, int>(8).values.empty()));
    EXPECT_TRUE((SerializedDictionary<int, int>().values.empty()));
}

/// A component with a dictionary of references into its own tree, as button templates have.
class ViewSlots final : public engine::ComponentOf<ViewSlots> {
public:
    SerializedDictionary<int, engine::Ref<engine::SceneObject>> views;
    void Fields(engine::FieldVisitor& v) { v.Field("views", views); }
    // Runs the references inside the dictionary through the clone map, so that those into the
    // original tree become references into the copied one.
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapFieldReferences(*this, map); }
};

TEST(ObservableDictionaryStore, ACopiedTreesDictionaryOfReferencesPointsIntoTheCopy) {
    engine::World world(1u);
    engine::SceneObject* original = world.CreateObject("Button");
    auto* slots = original->AddComponent<ViewSlots>();
    engine::SceneObject* view = world.CreateObject("View", &original->GetTransform());
    slots->views.emplace(1, engine::Ref<engine::SceneObject>(view));  // live form only, not baked

    engine::SceneObject* copy = world.Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    // The expected object is found through the copy's transform tree, independently of the
    // dictionary under test.
    const engine::SceneObject* copiedView = &copy->GetTransform().GetChild(0)->GetSceneObject();
    const auto& copied = copy->GetComponent<ViewSlots>()->views;
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied.find(1)->second.Get(), copiedView) << "the live form follows the remap";
    // The source was not baked by hand, yet the copy's stored form must be filled too and point
    // into the copy.
    ASSERT_EQ(copied.values.size(), 1u);
    EXPECT_EQ(copied.values[0].value.Get(), copiedView);
    EXPECT_EQ(slots->views.find(1)->second.Get(), view) << "the original keeps its own";
}

struct RebuildCase {
    const char* name;
    Pairs stored;
    Pairs expected;
    std::size_t warnings;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }
};

class ObservableDictionaryRebuild : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(ObservableDictionaryRebuild, SerializedAndObservableDictionariesAgree) {
    const RebuildCase& c = GetParam();
    {
        // Each block captures its own log, so the warnings of one dictionary are not counted for
        // the other.
        engine::LogCapture log;
        SerializedDictionary<int, int> map;
        map.emplace(42, 42);  // replaced by the rebuild
        SetStored(map, c.stored);
        map.OnAfterDeserialize();
        EXPECT_EQ(Entries(map), c.expected);
        EXPECT_FALSE(map.IsDeserializeNow());
        EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), c.warnings);
    }
    {
        engine::LogCapture log;
        ObservableDictionary<int, int> map;
        int calls = 0;
        // Added before anyone subscribes, so this entry, which the rebuild must discard, does not
        // raise the count.
        map.Add(42, 42);
        map.ItemAddedCallback.Subscribe([&](int) { ++calls; });
        map.ItemDeletedCallback.Subscribe([&](int) { ++calls; });
        map.ItemChangedCallback.Subscribe([&](int) { ++calls; });
        SetStored(map, c.stored);
        map.OnAfterDeserialize();
        EXPECT_EQ(Entries(map), c.expected);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), c.warnings);
        map.Add(1000, 1);  // events flow again afterwards
        EXPECT_EQ(calls, 1);
    }
}

// A repeated key moves to the default key if that is free: {3,1},{3,5} becomes {3,1},{0,5}. With 0
// already taken, the pairs {0,2} and {0,3} are dropped with a warning each, hence 2. The names
// become part of the test names, so they must be unique and use just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObservableDictionaryRebuild,
    ::testing::Values(
        RebuildCase{"Unique", {{3, 1}, {7, 2}}, {{3, 1}, {7, 2}}, 0},
        RebuildCase{"RepeatGoesToDefaultKey", {{3, 1}, {3, 5}}, {{3, 1}, {0, 5}}, 0},
        RebuildCase{"DefaultKeyTakenTooIsDropped", {{0, 1}, {0, 2}, {0, 3}, {4, 4}}, {{0, 1}, {4, 4}}, 2},
        RebuildCase{"Empty", {}, {}, 0}),
    [](const ::testing::TestParamInfo<RebuildCase>& param) { return std::string(param.param.name); });

TEST(ObservableDictionaryRebuild, StringKeysHaveNoDefaultToFallBackOn) {
    engine::LogCapture log;
    SerializedDictionary<std::string, int> map;
    map.values = {{"a", 1}, {"a", 2}, {"b", 3}};
    map.OnAfterDeserialize();
    EXPECT_EQ(map.size(), 2u);
    // The first pair with a key wins; the repeat is dropped with one warning instead of moving to
    // a default key as it would with int keys.
    EXPECT_EQ(ValueAt(map, "a"), 1);
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
}

// A key comparer that re-enters the dictionary's bake while the live form is being rebuilt.
struct ReenteringEqual {
    // A pointer to a function owned by the test, so the hook can be set and cleared after the
    // comparer has been handed to the map.
    std::function<void()>* hook = nullptr;
    bool operator()(int a, int b) const {
        if (hook && *hook) (*hook)();
        return a == b;
    }
};

TEST(ObservableDictionaryStore, BakeDuringRebuildLeavesStoredFormUntouched) {
    std::function<void()> hook;
    SerializedDictionary<int, int, std::hash<int>, ReenteringEqual> map(ReenteringEqual{&hook});
    // The two equal keys make the rebuild compare keys, and that comparison is what fires the
    // hook.
    map.values = {{1, 1}, {1, 2}};
    // Set after the map is built and filled, so it acts during the rebuild. A bake taking effect
    // there would overwrite the stored pairs from a half-built live form and lose the second one.
    hook = [&map] { map.OnBeforeSerialize(); };
    map.OnAfterDeserialize();
    // Cleared so that later key comparisons no longer trigger a bake.
    hook = nullptr;
    EXPECT_EQ(map.values.size(), 2u);
    EXPECT_EQ(map.values[1].value, 2);
    EXPECT_EQ(Entries(map), (Pairs{{1, 1}, {0, 2}}));
}

struct UpgradeRecord {
    SerializedDictionary<int, int> upgradeLvlData;
    void Fields(engine::FieldVisitor& v) { v.Field("upgradeLvlData", upgradeLvlData); }
};

TEST(ObservableDictionaryStore, JsonRoundTripKeepsTheFilesPairOrder) {
    UpgradeRecord record;
    const char* text =
        R"({"upgradeLvlData":{"values":[{"key":9,"value":1},{"key":2,"value":4},{"key":5,"value":0}]}})";
    ASSERT_TRUE(engine::ReadRecordJson(text, record));
    EXPECT_EQ(Entries(record.upgradeLvlData), (Pairs{{9, 1}, {2, 4}, {5, 0}}));
    record.upgradeLvlData[2] = 6;  // live change, baked on write
    // Assigning to a key that is present keeps its place, so 2 stays between 9 and 5 with its new
    // value.
    EXPECT_EQ(
        engine::WriteRecordJson(record).text,
        R"({"upgradeLvlData":{"values":[{"key":9,"value":1},{"key":2,"value":6},{"key":5,"value":0}]}})");
}

TEST(ObservableDictionaryEvents, OperationsAnnounceAsDocumented) {
    ObservableDictionary<int, std::string> map;
    std::vector<std::string> heard;
    map.ItemAddedCallback.Subscribe([&](int k) { heard.push_back("add " + std::to_string(k)); });
    map.ItemDeletedCallback.Subscribe([&](int k) { heard.push_back("del " + std::to_string(k)); });
    map.ItemChangedCallback.Subscribe([&](int k) { heard.push_back("set " + std::to_string(k)); });

    EXPECT_TRUE(map.Add(1, "a"));
    EXPECT_FALSE(map.Add(1, "b"));  // refused, nobody called
    map.Set(2, "b");
    map.Set(2, "c");
    EXPECT_FALSE(map.Remove(5));  // absent: still announced
    std::string value;
    EXPECT_TRUE(map.TryGetValue(2, value));
    EXPECT_EQ(value, "c");
    EXPECT_TRUE(map.ContainsKey(1));
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    // Set reports "set" whether it creates the key or replaces its value. Clear reports one
    // deletion per key, in insertion order.
    EXPECT_EQ(heard, (std::vector<std::string>{"add 1", "set 2", "set 2", "del 5", "del 1", "del 2"}));

    map.Add(3, "x");
    map.OnBeforeSerialize();  // baking announces nothing
    // Six events from before plus "add 3" make seven; the bake adds none.
    EXPECT_EQ(heard.size(), 7u);
    ASSERT_EQ(map.values.size(), 1u);
    EXPECT_EQ(map.values[0].value, "x");
}

TEST(ObservableHashSet, StoresEveryElementAndLoadsRepeatsOnce) {
    SerializedHashSet<int> set(std::vector<int>{1, 2});
    set.Add(3);
    set.OnBeforeSerialize();
    std::vector<int> stored = set.items;
    // The order of elements in the stored form is not relied on, so they are sorted before
    // comparing.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3}));

    set.items = {4, 4, 5};
    set.OnAfterDeserialize();
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_TRUE(set.Contains(4));
    // The rebuild replaces the old elements and does not merge with them, so 1 is gone.
    EXPECT_FALSE(set.Contains(1));
}

TEST(ObservableHashSet, SetOperations) {
    const std::vector<int> abc{1, 2, 3};
    SerializedHashSet<int> set(std::vector<int>{1, 2});
    EXPECT_TRUE(set.IsSubsetOf(abc));
    EXPECT_TRUE(set.IsProperSubsetOf(abc));
    EXPECT_FALSE(set.IsSupersetOf(abc));
    EXPECT_TRUE(set.IsSupersetOf(std::vector<int>{2, 2}));
    // Repeats in the argument count once: {1, 2, 2} is the same set as {1, 2}, so the superset is
    // not a proper one.
    EXPECT_FALSE(set.IsProperSupersetOf(std::vector<int>{1, 2, 2}));
    EXPECT_TRUE(set.SetEquals(std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(set.Overlaps(std::vector<int>{9, 2}));
    // 2 is present and leaves, 3 is absent and joins. The second 3 must not take it out again, so
    // {1, 3} remains.
    set.SymmetricExceptWith(std::vector<int>{2, 3, 3});
    EXPECT_TRUE(set.SetEquals(std::vector<int>{1, 3}));
    set.UnionWith(std::vector<int>{5, 6});
    // The union has made {1, 3, 5, 6}; this leaves {1, 5, 6}, and removing 6 gives {1, 5}.
    set.IntersectWith(std::vector<int>{1, 5, 6});
    set.ExceptWith(std::vector<int>{6});
    EXPECT_TRUE(set.SetEquals(std::vector<int>{1, 5}));
    EXPECT_EQ(set.RemoveWhere([](int x) { return x > 2; }), 1);
    std::vector<int> array(2, 0);
    // The set holds one element and the array has two slots, so starting at index 2 leaves no room
    // and is refused; starting at 1 just fits.
    EXPECT_FALSE(set.CopyTo(array, 2));
    EXPECT_TRUE(set.CopyTo(array, 1));
    EXPECT_EQ(array, (std::vector<int>{0, 1}));
}

TEST(ObservableCollectionStore, RebuildAnnouncesResetThenEachAddition) {
    SerializedObservableCollection<int> list(std::vector<int>{1, 2});
    EXPECT_EQ(list.values, (std::vector<int>{1, 2}));
    std::vector<CollectionChangeAction> heard;
    list.CollectionChanged.Subscribe([&](const CollectionChange<int>& c) { heard.push_back(c.action); });
    list.values = {7, 8, 9};
    list.OnAfterDeserialize();
    EXPECT_EQ(list.Items(), (std::vector<int>{7, 8, 9}));
    // Unlike the dictionaries, this rebuild is heard: one reset, then one addition for each of the
    // three stored elements.
    EXPECT_EQ(heard, (std::vector<CollectionChangeAction>{
                         CollectionChangeAction::Reset, CollectionChangeAction::Add,
                         CollectionChangeAction::Add, CollectionChangeAction::Add}));
    list.Move(0, 2);
    list.Set(0, 5);
    list.RemoveAt(1);
    list.OnBeforeSerialize();
    // From 7, 8, 9 the move gives 8, 9, 7, the set gives 5, 9, 7 and the removal leaves 5, 7,
    // which the bake then stores.
    EXPECT_EQ(list.values, (std::vector<int>{5, 7}));
}

}  // namespace
}  // namespace cubeshot
