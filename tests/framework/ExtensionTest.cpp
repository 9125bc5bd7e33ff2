/*
 * Pins down the results, log texts and edge cases of helper functions for containers, null checks,
 * scene objects, delayed calls, dictionaries, clamping and vectors. Tests on plain values use
 * TEST, while those that need a world, frames or the captured log build on one fixture class.
 * Destroyed objects and components are checked after a stepped frame, since that is when their
 * references are expected to read as gone. Several helpers come in an array form and a list form
 * that treat missing elements differently, and the tests set the two side by side.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "framework/ArrayExtension.h"
#include "framework/BehaviourExtensions.h"
#include "framework/BodyExtension.h"
#include "framework/ColorExtension.h"
#include "framework/DictionaryExtension.h"
#include "framework/EngineObjectExtension.h"
#include "framework/ExceptionExtensions.h"
#include "framework/IListExtension.h"
#include "framework/ListExtension.h"
#include "framework/Log.h"
#include "framework/ObjectExtension.h"
#include "framework/SceneObjectExtension.h"
#include "framework/SerializedDictionary.h"
#include "framework/Vector2Extension.h"
#include "framework/Vector3Extension.h"

namespace cubeshot {
namespace {

/// The value of `key`, or the value type's default when absent.
template <class Map, class Key>
auto ValueAt(const Map& map, const Key& key) {
    // Looks up with find because the map is const and a query must not insert the key.
    const auto it = map.find(key);
    // decltype of a plain member access gives the member's declared type, so the braces build a
    // fresh value, such as an empty string. The auto return type hands back a copy, not a
    // reference into the map.
    return it == map.end() ? decltype(it->second){} : it->second;
}

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;

class Tag final : public engine::ComponentOf<Tag> {};
// Unrelated to Tag, so a list holding one of these gives the conversion to Tag something it has to
// reject.
class Other final : public engine::ComponentOf<Other> {};

class FrameworkExtensionTest : public testing_support::WorldFixture {
protected:
    std::vector<std::string> Lines() const { return log.Lines(); }
};

struct IndexCase {
    int length;
    int index;
    bool contains;
    bool isLast;
};

TEST(FrameworkIndexHelpers, ContainsIndexHasNoLowerBoundAndLastIndexNeverGoesBelowZero) {
    // The case {0, -1} counts as contained because the test is just index < length, and -1 < 0.
    // Callers that may hold a negative index have to check it themselves.
    const IndexCase cases[] = {
        {0, 0, false, false}, {0, -1, true, false}, {3, -1, true, false},
        {3, 2, true, true},   {3, 3, false, false}, {1, 0, true, true},
    };
    for (const IndexCase& c : cases) {
        const std::vector<int> list(static_cast<std::size_t>(c.length), 7);
        SCOPED_TRACE(std::to_string(c.length) + " / " + std::to_string(c.index));
        // An empty list reports 0, the same as a list of one, so the result alone does not prove
        // that an element exists.
        EXPECT_EQ(ArrayExtension::LastIndex(list), c.length == 0 ? 0 : c.length - 1);
        EXPECT_EQ(ArrayExtension::ContainsIndex(list, c.index), c.contains);
        // For length 0 and index 0 this must be false although LastIndex returns 0, so the answer
        // cannot come from comparing with LastIndex alone.
        EXPECT_EQ(ArrayExtension::IsLastIndex(list, c.index), c.isLast);
    }
}

TEST(FrameworkIndexHelpers, ItemsAndRandomPicks) {
    std::array<int, 3> array{1, 2, 3};
    // The setters return the value they stored, so both the result and the array are checked.
    EXPECT_EQ(ArrayExtension::SetFirstItem(array, 9), 9);
    EXPECT_EQ(ArrayExtension::SetLastItem(array, 8), 8);
    EXPECT_EQ(array, (std::array<int, 3>{9, 2, 8}));
    std::vector<int> list{1, 2, 3};
    IListExtension::RemoveLastItem(list);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    engine::Random random(5);
    std::vector<int> empty;
    // Picks come back as pointers, which lets null stand for an empty list or for no element that
    // matches.
    EXPECT_EQ(ArrayExtension::GetRandomItem(empty, random), nullptr);
    EXPECT_EQ(ArrayExtension::GetRandomWhere(
                  list, [](int x) { return x > 5; }, random),
              nullptr);
    // One random pick could be right by luck, so the draws are repeated.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(*ArrayExtension::GetRandomWhere(
                      array, [](int x) { return x == 2; }, random),
                  2);
        const int* pick = ArrayExtension::GetRandomItem(array, random);
        // The address has to lie inside the array's own storage; a pointer to a copy of the
        // element would fail here.
        EXPECT_TRUE(pick >= array.data() && pick < array.data() + 3);
    }
    EXPECT_TRUE(ArrayExtension::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(ArrayExtension::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ArrayExtension::IsNullOrEmpty(&list));
}

TEST_F(FrameworkExtensionTest, PlainNullChecksLogAsDocumented) {
    const int* nothing = nullptr;
    const int value = 1;
    EXPECT_TRUE(ObjectExtension::IsNull(nothing, "x"));
    EXPECT_FALSE(ObjectExtension::IsNull(&value, "y"));
    EXPECT_TRUE(ObjectExtension::IsNull(std::shared_ptr<int>()));
    EXPECT_TRUE(ObjectExtension::NotNull(&value));
    EXPECT_TRUE(ObjectExtension::LogIfNull(nothing));
    EXPECT_FALSE(ObjectExtension::LogNotNull(nothing));
    EXPECT_TRUE(ObjectExtension::LogNotNull(&value));
    // Seven calls leave three lines: the given text at info level from the first, then one warning
    // each from LogIfNull and LogNotNull on the null pointer. Checks that find an object, and null
    // checks without a text, write nothing.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"info: x", "warning: Object is null.", "warning: Object is null."}));
}

TEST_F(FrameworkExtensionTest, EngineLivenessChecksTellDestroyedFromRealNull) {
    Tag* live = world->CreateObject("live")->AddComponent<Tag>();
    Ref<Tag> destroyed(world->CreateObject("doomed")->AddComponent<Tag>());
    world->Destroy(destroyed.Get());
    StepFrames(1);
    const Ref<Tag> realNull;
    // The log spells out the full type name, unnamed namespace included, so renaming Tag or moving
    // it to another namespace changes the expected text.
    const std::string name = "cubeshot::(anonymous namespace)::Tag";

    struct Case {
        Ref<Tag> ref;
        bool isNull;
        std::vector<std::string> lines;
    };
    // Three states are told apart: alive, destroyed while the reference still remembers it, and
    // never set. The last two both count as null here but are logged with different words.
    const Case cases[] = {
        {Ref<Tag>(live), false, {}},
        {destroyed, true, {"warning: Object of type " + name + " has been destroyed. Here is null."}},
        {realNull, true, {"warning: Object of type " + name + " is real null."}},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(EngineObjectExtension::IsNull(c.ref), c.isNull);
        EXPECT_EQ(EngineObjectExtension::NotNull(c.ref), !c.isNull);
        EXPECT_EQ(EngineObjectExtension::LogIfNull(c.ref), c.isNull);
        EXPECT_EQ(EngineObjectExtension::LogNotNull(c.ref), !c.isNull);
        std::vector<std::string> twice = c.lines;
        // Each line is expected twice, once from LogIfNull and once from LogNotNull, as the two
        // plain checks are silent. The range comes from c.lines because a vector must not insert
        // from its own elements.
        twice.insert(twice.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Lines(), twice);
    }
    log.Clear();
    EXPECT_FALSE(EngineObjectExtension::IsNull(destroyed, "gone"));  // destroyed counts as present here
    EXPECT_TRUE(EngineObjectExtension::IsNull(realNull, "missing"));
    EXPECT_TRUE(EngineObjectExtension::IsNull(static_cast<const Tag*>(nullptr), "raw"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"info: missing", "info: raw"}));

    const Ref<Tag> liveRef(live);
    EngineObjectExtension::DestroyNotNull(liveRef);
    // This reference died earlier in the test; passing it again has to do no harm.
    EngineObjectExtension::DestroyNotNull(destroyed);
    StepFrames(1);
    EXPECT_FALSE(liveRef);
    EXPECT_EQ(world->ObjectCount(), 2u);  // components went, their objects stay
}

TEST_F(FrameworkExtensionTest, ListUpdateKeepsOnlyLiveObjectsInOrder) {
    std::vector<Ref<SceneObject>> list;
    for (const char* name : {"a", "b", "c", "d"}) list.emplace_back(world->CreateObject(name));
    list.emplace_back();  // real null
    // The entry stays in the list as a dead reference until ListUpdate runs, so five entries, one
    // dead and one null, shrink to three.
    world->Destroy(list[1].Get());
    StepFrames(1);
    ListExtension::ListUpdate(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->name(), "a");
    EXPECT_EQ(list[1]->name(), "c");
    EXPECT_EQ(list[2]->name(), "d");
}

TEST_F(FrameworkExtensionTest, ConvertKeepsMissingInArraysAndCleansLists) {
    SceneObject* holder = world->CreateObject("holder");
    std::vector<Ref<engine::Component>> list{Ref<engine::Component>(holder->AddComponent<Tag>()),
                                             {},
                                             Ref<engine::Component>(holder->AddComponent<Tag>())};
    // The array form keeps positions: the empty middle entry becomes a null at index 1. It has to
    // run before the list form below, which removes that entry from the source.
    const auto array = ArrayExtension::Convert<Tag>(list);
    ASSERT_TRUE(array);
    ASSERT_EQ(array.Value().size(), 3u);
    EXPECT_EQ(array.Value()[1], nullptr);

    const auto converted = IListExtension::Convert<Tag>(list);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted.Value().size(), 2u);
    EXPECT_EQ(list.size(), 2u);  // the source was cleaned

    list.emplace_back(holder->AddComponent<Other>());
    // One element of the wrong type fails the whole conversion; it is neither skipped nor turned
    // into null.
    EXPECT_FALSE(ArrayExtension::Convert<Tag>(list));
}

TEST_F(FrameworkExtensionTest, DoWithEveryoneSkipsMissingOnlyInTheArrayForm) {
    std::vector<Tag*> list{world->CreateObject("a")->AddComponent<Tag>(), nullptr};
    int arrayCalls = 0;
    int listCalls = 0;
    ArrayExtension::DoWithEveryone(list, [&](Tag*) { ++arrayCalls; });
    // The list form passes the null entry on, so a callback given to it must cope with null.
    IListExtension::DoWithEveryone(list, [&](Tag*) { ++listCalls; });
    EXPECT_EQ(arrayCalls, 1);
    EXPECT_EQ(listCalls, 2);
}

TEST_F(FrameworkExtensionTest, SceneHelpersParentActivateEnableAndDestroy) {
    SceneObject* parent = world->CreateObject("parent");
    std::vector<Ref<SceneObject>> objects{Ref<SceneObject>(world->CreateObject("a")),
                                          Ref<SceneObject>(world->CreateObject("b"))};
    // These raw pointers are good only while both objects live, so they are used before the
    // destruction at the end of the test.
    std::vector<engine::Transform*> transforms{&objects[0]->GetTransform(), &objects[1]->GetTransform()};
    IListExtension::SetParentAll(transforms, &parent->GetTransform());
    EXPECT_EQ(parent->GetTransform().childCount(), 2);
    ArrayExtension::UnparentAll(transforms);
    EXPECT_EQ(parent->GetTransform().childCount(), 0);
    SceneObjectExtension::Parent(*objects[0], &parent->GetTransform());
    EXPECT_EQ(objects[0]->GetTransform().parent(), &parent->GetTransform());
    SceneObjectExtension::Unparent(*objects[0]);
    EXPECT_EQ(objects[0]->GetTransform().parent(), nullptr);

    ArrayExtension::SetActiveAll(objects, false);
    EXPECT_FALSE(objects[1]->ActiveSelf());
    std::vector<Tag*> tags{parent->AddComponent<Tag>()};
    ArrayExtension::SetEnabled(tags, false);
    EXPECT_FALSE(tags[0]->Enabled());

    SceneObject* copy = SceneObjectExtension::InstantiateAndGet(
        *world, *parent, engine::Vector3(1.0f, 2.0f, 3.0f), engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(copy->GetTransform().position(), engine::Vector3(1.0f, 2.0f, 3.0f));
    ArrayExtension::DestroyAllNotNull(objects);
    StepFrames(1);
    EXPECT_FALSE(objects[0]);
    EXPECT_FALSE(objects[1]);
}

TEST_F(FrameworkExtensionTest, InvokeWithDelayFiresOneFrameLaterAtTheEarliestAndCanBeStopped) {
    Tag* owner = world->CreateObject("owner")->AddComponent<Tag>();
    int zeroCalls = 0;
    int laterCalls = 0;
    int stoppedCalls = 0;
    BehaviourExtensions::InvokeWithDelay(
        *owner, [&] { ++zeroCalls; }, 0.0f);
    EXPECT_EQ(zeroCalls, 0);  // not within the call
    BehaviourExtensions::InvokeWithDelay(
        *owner, [&] { ++laterCalls; }, 0.05f);
    // Also has no delay, but is stopped before the first frame, so its action must not run at all.
    engine::RoutineHandle stopped = BehaviourExtensions::InvokeWithDelay(
        *owner, [&] { ++stoppedCalls; }, 0.0f);
    BehaviourExtensions::InvokeWithDelay(*owner, nullptr, 0.0f);  // a missing action does nothing
    stopped.Stop();
    StepFrames(1);
    EXPECT_EQ(zeroCalls, 1);
    EXPECT_EQ(laterCalls, 0);
    StepFrames(1);
    EXPECT_EQ(laterCalls, 0);
    StepFrames(1);  // 3 frames of 1/60 s: 0.05 s have passed
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(stoppedCalls, 0);
    // The action fires once and does not repeat on later frames.
    EXPECT_EQ(zeroCalls, 1);
}

TEST_F(FrameworkExtensionTest, SharedLoggersWriteTheirTexts) {
    Log::NoEventListener();
    Log::NoEventListener("LevelStartCallback");
    ExceptionExtensions::Debug(std::runtime_error("bad save"));
    ExceptionExtensions::Debug(std::logic_error("oops"), "at Load()", "persistence");
    // Debug writes three lines: the message, its second argument and its third. Left out, the
    // second is an empty line and the third becomes the exception's type name.
    EXPECT_EQ(
        log.Messages(LogLevel::Warning),
        (std::vector<std::string>{"Event has no listeners.", "LevelStartCallback has no listeners.",
                                  "bad save\n\nstd::runtime_error\n", "oops\nat Load()\npersistence\n"}));
}

TEST(FrameworkDictionaryHelpers, AddOrReplaceAndAddIfNotContains) {
    SerializedDictionary<int, std::string> map;
    DictionaryExtension::AddOrReplace(map, 1, std::string("a"));
    DictionaryExtension::AddOrReplace(map, 1, std::string("b"));
    EXPECT_TRUE(DictionaryExtension::AddIfNotContains(map, 2, std::string("c")));
    // A refused add returns false and leaves the stored "c" in place, whereas AddOrReplace above
    // overwrites "a" with "b".
    EXPECT_FALSE(DictionaryExtension::AddIfNotContains(map, 2, std::string("d")));
    EXPECT_EQ(ValueAt(map, 1), "b");
    EXPECT_EQ(ValueAt(map, 2), "c");
    std::map<int, int> plain;
    // The same helper has to accept a standard map as well as the project's own dictionary.
    DictionaryExtension::AddOrReplace(plain, 3, 4);
    EXPECT_EQ(plain.at(3), 4);
}

struct ClampCase {
    float value, min, max, expected;
};

TEST(FrameworkVectorHelpers, ClampFollowsTheLowerBoundFirstRule) {
    // The last two cases have crossed bounds, min 3 and max 1. The lower bound is tested first: 0
    // is below 3 and gives 3, while 5 is not, so it meets the upper bound and gives 1. std::clamp
    // leaves such bounds undefined and cannot simply stand in.
    const ClampCase cases[] = {{-1, 0, 1, 0}, {2, 0, 1, 1}, {0.5f, 0, 1, 0.5f}, {5, 3, 1, 1}, {0, 3, 1, 3}};
    for (const ClampCase& c : cases) {
        EXPECT_EQ(ClampValue(c.value, c.min, c.max), c.expected);
        EXPECT_EQ(Vector3Extension::Clamp({c.value, c.value, c.value}, c.min, c.max),
                  engine::Vector3(c.expected));
        // The x of 7 lies outside the bounds in these cases and must still come through unchanged.
        EXPECT_EQ(Vector2Extension::ClampY({7.0f, c.value}, c.min, c.max), engine::Vector2(7.0f, c.expected));
    }
    EXPECT_EQ(Vector3Extension::Clamp({-5, 5, 0.5f}, {0, 0, 0}, {1, 2, 3}), engine::Vector3(0, 2, 0.5f));
    EXPECT_EQ(Vector3Extension::ClampX({5, 5, 5}, 0, 1), engine::Vector3(1, 5, 5));
    EXPECT_EQ(Vector3Extension::ClampZ({5, 5, -5}, 0, 1), engine::Vector3(5, 5, 0));
    EXPECT_EQ(Vector2Extension::Clamp({-5, 5}, {0, 0}, {1, 2}), engine::Vector2(0, 2));
}

TEST_F(FrameworkExtensionTest, ClampVelocityClampsEachComponentOfADynamicBody) {
    engine::PhysicsSystem::Of(*world);
    engine::SceneObject* object = world->CreateObject("Body");
    object->AddComponent<engine::BoxCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    // With gravity off, the velocity depends only on what the test sets.
    body->SetUseGravity(false);
    StepFrames(1);
    body->SetVelocity({5.0f, -20.0f, 0.5f});
    BodyExtension::ClampVelocity(*body, -1.0f, 1.0f);
    // No frame runs between setting, clamping and reading, so the solver cannot alter the numbers
    // and exact comparison works.
    EXPECT_EQ(body->velocity(), engine::Vector3(1.0f, -1.0f, 0.5f));
    body->SetVelocity({5.0f, -20.0f, 0.5f});
    // Here each axis has its own range. On y, -20 lies above the range -30..-25 and drops to -25;
    // on z, 0.5 is raised to 1.
    BodyExtension::ClampVelocity(*body, engine::Vector3(0.0f, -30.0f, 1.0f),
                                 engine::Vector3(2.0f, -25.0f, 3.0f));
    EXPECT_EQ(body->velocity(), engine::Vector3(2.0f, -25.0f, 1.0f));
}

TEST(FrameworkVectorHelpers, RotationsAndOffsets) {
    const engine::Vector3 rotated =
        Vector3Extension::Rotate(engine::Vector3(0, 0, 1), engine::Vector3(0, 90, 0));
    EXPECT_NEAR(rotated.x, 1.0f, 1e-5f);
    EXPECT_NEAR(rotated.z, 0.0f, 1e-5f);
    const engine::Vector2 turned = Vector2Extension::Rotate(engine::Vector2(1, 0), engine::Vector3(0, 0, 90));
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    // Only the length along y is checked, which leaves the direction of the turn open.
    EXPECT_NEAR(std::abs(turned.y), 1.0f, 1e-5f);
    EXPECT_EQ(Vector3Extension::Add({1, 2, 3}, 1), engine::Vector3(2, 3, 4));
    EXPECT_EQ(Vector3Extension::Sub({1, 2, 3}, 1), engine::Vector3(0, 1, 2));
    EXPECT_EQ(Vector3Extension::AddY({1, 2, 3}, 5), engine::Vector3(1, 7, 3));
    // The three colour channels must come through exactly; just the fourth component changes.
    EXPECT_EQ(ColorExtension::Fade(engine::Vector4(0.1f, 0.2f, 0.3f, 1.0f), 0.5f),
              engine::Vector4(0.1f, 0.2f, 0.3f, 0.5f));
}

}  // namespace
}  // namespace cubeshot
