/*
 * Exercises the registry behind MC::Instance(): registration, lookup, permissions, locks and
 * searches that poll from frame to frame. A type marked ISingleComponent holds one live object in
 * a numbered slot, a type marked IComponents holds a list, and an unmarked type is refused. The
 * registry is shared static state, so the fixture drops it before and after each test. Lookups go
 * through Find, which names the caller because permissions depend on the caller's class. The
 * search tests add a calling component and an Outcome filled by callbacks, and advance the search
 * with StepFrames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/MC.h"
#include "framework/MediatorSystem.h"

namespace cubeshot {
namespace {

using engine::LogLevel;

class Service final : public engine::ComponentOf<Service>, public ISingleComponent {};
class OtherService final : public engine::ComponentOf<OtherService>, public ISingleComponent {};
// Not a component, so it has no scene object whose destruction could show that it is gone. Passed
// by raw pointer, it must outlive its use in the registry.
struct PlainRecord : ISingleComponent {
    int value = 0;
};
struct Unmarked {};
class Listener : public engine::ComponentOf<Listener>, public IComponents {};
class Caller : public engine::ComponentOf<Caller> {};
// Derives from Caller to show that a permission for the base class does not extend to a derived
// one.
class CallerChild final : public engine::ComponentOf<CallerChild, Caller> {};
class Stranger final : public engine::ComponentOf<Stranger> {};
/// An interface whose implementations may be components or plain objects.
struct IWrapper : ISingleComponent {};
class ComponentWrapper final : public engine::ComponentOf<ComponentWrapper>, public IWrapper {};
struct PlainWrapper final : IWrapper {};

// Expected in full, including the qualified type name, so moving Service to another namespace
// changes this text.
const std::string kServiceMissing =
    "Object of type cubeshot::(anonymous namespace)::Service was not found in the Mediator.";

class RegistryTest : public testing_support::WorldFixture {
protected:
    // Starts each test with no registry, so slot numbers begin at zero and no entry of an earlier
    // test is met.
    RegistryTest() { MC::ResetInstance(); }
    // Runs before the base fixture is torn down, so the registry does not carry this test's
    // objects into the next one.
    ~RegistryTest() override { MC::ResetInstance(); }

    template <class T>
    T* Make(const std::string& name = "object") {
        return world->CreateObject(name)->AddComponent<T>();
    }
    // A null result means the lookup failed. With loging false the "not found" line is left out,
    // but the access and null caller lines still appear.
    template <class T, class TAppeal>
    T* Find(const TAppeal* caller, bool loging = true) {
        T* found = nullptr;
        MC::Instance().GetSingleComponent(caller, found, loging);
        return found;
    }
    std::vector<std::string> Warnings() const { return log.Messages(LogLevel::Warning); }
    std::vector<std::string> Infos() const { return log.Messages(LogLevel::Info); }

    // Asks for the instance on each call instead of keeping a reference, since tests reset the
    // registry midway and must then reach the new one.
    IMediator& mc() { return MC::Instance(); }
};

TEST_F(RegistryTest, SlotIndicesAreNumberedPerListFromZero) {
    PlainRecord record;
    EXPECT_EQ(mc().Add(Make<Service>(), SetMode::None), 0);
    EXPECT_EQ(mc().Add(&record, SetMode::None), 1);
    EXPECT_EQ(mc().Add(Make<Listener>(), SetMode::None), 0);  // the many-kind list counts on its own
    // Gets 2, not 3: the Listener between went to the other list and used up no index here.
    EXPECT_EQ(mc().Add(Make<OtherService>(), SetMode::None), 2);
    EXPECT_EQ(Find<PlainRecord>(&record), &record);
    EXPECT_TRUE(log.Empty());
}

TEST_F(RegistryTest, SecondLiveRegistrationWithNoneIsRefusedAndForceReplacesInTheSameSlot) {
    Service* first = Make<Service>();
    Service* second = Make<Service>();
    Service* third = Make<Service>();
    Caller* caller = Make<Caller>();
    ASSERT_EQ(mc().Add(first, SetMode::None), 0);
    // The refusal is told by -1 and a warning, and the lookup below shows that the first object
    // keeps its place.
    EXPECT_EQ(mc().Add(second, SetMode::None), -1);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "The object is already registered! cubeshot::(anonymous namespace)::Service"}));
    EXPECT_EQ(Find<Service>(caller), first);
    // Force replaces a live object and returns the same index 0, so an index stands for the type's
    // slot and not for one object.
    EXPECT_EQ(mc().Add(third, SetMode::Force), 0);
    EXPECT_EQ(Find<Service>(caller), third);
}

TEST_F(RegistryTest, DestroyedObjectFreesItsSlotForTheNextRegistration) {
    // Takes index 0 so that Service lands on 1. Getting 1 again later then proves reuse: a fresh
    // slot would be 2.
    mc().Add(Make<OtherService>(), SetMode::None);
    Service* first = Make<Service>();
    ASSERT_EQ(mc().Add(first, SetMode::None), 1);
    world->Destroy(&first->GetSceneObject());
    StepFrames(1);

    Caller* caller = Make<Caller>();
    EXPECT_EQ(Find<Service>(caller, false), nullptr);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(Find<Service>(caller, true), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{kServiceMissing});

    log.Clear();
    Service* next = Make<Service>();
    EXPECT_EQ(mc().Add(next, SetMode::None), 1);  // the old index, silently
    EXPECT_TRUE(log.Empty());
    // The Ref overload must find the new object, not the destroyed one that held the slot before.
    engine::Ref<Service> ref;
    EXPECT_TRUE(mc().GetSingleComponent(caller, ref, true));
    EXPECT_EQ(ref.Get(), next);
}

TEST_F(RegistryTest, LivenessIsAskedOfEachObjectWhateverTheRecordsKind) {
    // The type's record is made by a plain object; a component registered later and destroyed
    // must still read as gone, never as a dangling pointer.
    PlainWrapper plain;
    // IWrapper is named explicitly so that both objects register under the interface. Deduced from
    // the arguments, they would be two separate types.
    ASSERT_EQ(mc().Add<IWrapper>(&plain, SetMode::None), 0);
    ComponentWrapper* component = Make<ComponentWrapper>();
    // Force is needed because the plain object is still registered and counts as present.
    ASSERT_EQ(mc().Add<IWrapper>(component, SetMode::Force), 0);
    world->Destroy(&component->GetSceneObject());
    StepFrames(1);
    EXPECT_EQ(Find<IWrapper>(&plain, false), nullptr);
}

TEST_F(RegistryTest, SharedPlainObjectsReadAsGoneOnceFreed) {
    auto record = std::make_shared<PlainRecord>();
    ASSERT_EQ(mc().Add(record, SetMode::None), 0);
    EXPECT_EQ(Find<PlainRecord>(record.get()), record.get());
    // Releases the only owner outside the registry. The lookup below then fails, so the registry
    // does not keep a shared object alive.
    record.reset();
    EXPECT_EQ(Find<PlainRecord>(static_cast<const void*>(nullptr), false), nullptr);
    auto next = std::make_shared<PlainRecord>();
    // SetMode::None is enough here, since a slot whose object has been freed counts as empty.
    EXPECT_EQ(mc().Add(next, SetMode::None), 0);
}

TEST_F(RegistryTest, RefusedRegistrationsLogTheirLines) {
    Unmarked unmarked;
    EXPECT_EQ(mc().Add(&unmarked, SetMode::None), -1);
    // Force overrides an occupied slot but not the need for a marker interface.
    EXPECT_EQ(mc().Add(&unmarked, SetMode::Force), -1);
    EXPECT_EQ(
        Warnings(),
        (std::vector<std::string>(
            2, "Not implemented interface for the mediator. cubeshot::(anonymous namespace)::Unmarked")));
    // A refused type must leave no trace in the registry's list of types.
    EXPECT_TRUE(dynamic_cast<MediatorSystem&>(mc()).TypeOfInterfaces().empty());

    log.Clear();
    const TypeList callers = TypesOf<Caller>();
    EXPECT_EQ(mc().Add<Service>(nullptr, SetMode::None), -1);
    EXPECT_EQ(mc().Add<Service>(nullptr, SetMode::None, &callers), -1);
    // A null list is refused, while an empty list is accepted and leaves the type open, as a later
    // test shows. Null arguments are logged as information, not as warnings.
    EXPECT_EQ(mc().Add(Make<Service>(), SetMode::None, nullptr), -1);
    EXPECT_EQ(Infos(),
              (std::vector<std::string>{"Value is null.", "Value is null.", "PermissionTypes is null."}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(RegistryTest, PermissionSetAdmitsExactlyTheListedClasses) {
    const TypeList callers = TypesOf<Caller>();
    ASSERT_EQ(mc().Add(Make<Service>(), SetMode::None, &callers), 0);
    EXPECT_NE(Find<Service>(Make<Caller>()), nullptr);
    EXPECT_TRUE(log.Empty());

    struct Case {
        const engine::Component* caller;
        std::string name;
    };
    // Neither class is listed itself. A refused lookup logs two lines, first the access line and
    // then the same "not found" line as for an absent object.
    for (const Case& c : {Case{Make<CallerChild>(), "cubeshot::(anonymous namespace)::CallerChild"},
                          Case{Make<Stranger>(), "cubeshot::(anonymous namespace)::Stranger"}}) {
        log.Clear();
        EXPECT_EQ(Find<Service>(c.caller), nullptr) << c.name;
        EXPECT_EQ(Warnings(), (std::vector<std::string>{
                                  "Have No Access " + c.name + " -> cubeshot::(anonymous namespace)::Service",
                                  kServiceMissing}));
    }
    log.Clear();
    EXPECT_EQ(Find<Service>(Make<Stranger>(), false), nullptr);  // without loging: the access line only
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(RegistryTest, NullCallerPassesOpenTypesButNoPermissionSet) {
    mc().Add(Make<OtherService>(), SetMode::None);
    const TypeList callers = TypesOf<Caller>();
    mc().Add(Make<Service>(), SetMode::None, &callers);
    // The cast gives the null pointer a type, which the template needs to deduce the caller. An
    // open type is still found, while a type with a permission set is not.
    EXPECT_NE(Find<OtherService>(static_cast<const Caller*>(nullptr), false), nullptr);
    EXPECT_EQ(Find<Service>(static_cast<const Caller*>(nullptr), false), nullptr);
    // One line for each of the two lookups, even though loging is false.
    EXPECT_EQ(Infos(), (std::vector<std::string>(2, "AppealType is null.")));
}

TEST_F(RegistryTest, PermissionListOfARefusedDuplicateStillReplacesTheSet) {
    const TypeList first = TypesOf<Caller>();
    const TypeList second = TypesOf<Stranger>();
    mc().Add(Make<Service>(), SetMode::None, &first);
    // The object is refused with -1, yet its list takes effect: Stranger now finds the first
    // Service and Caller no longer does.
    EXPECT_EQ(mc().Add(Make<Service>(), SetMode::None, &second), -1);
    EXPECT_NE(Find<Service>(Make<Stranger>()), nullptr);
    log.Clear();
    EXPECT_EQ(Find<Service>(Make<Caller>(), false), nullptr);
    EXPECT_EQ(Warnings().size(), 1u);  // Have No Access
}

TEST_F(RegistryTest, EmptyPermissionListLeavesTheTypeOpen) {
    const TypeList none;
    mc().Add(Make<Service>(), SetMode::None, &none);
    EXPECT_NE(Find<Service>(Make<Stranger>()), nullptr);
    EXPECT_TRUE(log.Empty());
}

TEST_F(RegistryTest, LockedTypeFailsLookupsWithoutTheAccessLineButStillRegisters) {
    const TypeList callers = TypesOf<Caller>();
    // Set before anything is registered, so a lock belongs to the type and needs no object.
    mc().SetLock<Service>(true);
    EXPECT_EQ(mc().Add(Make<Service>(), SetMode::None, &callers), 0);
    // Stranger is also missing from the permission list, but the lock settles the lookup first, so
    // no access line appears.
    EXPECT_EQ(Find<Service>(Make<Stranger>()), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{kServiceMissing});
    mc().SetLock<Service>(false);
    EXPECT_NE(Find<Service>(Make<Caller>()), nullptr);
}

TEST_F(RegistryTest, EmptyTypesAreReportedAsInformation) {
    // A checker of its own, apart from the registry; only the SetLock call below goes through
    // mc().
    PermissionChecker checker;
    const TypeList empty;
    checker.SetPermission(nullptr, &empty);
    checker.SetPermission(&typeid(Service), nullptr);
    mc().SetLock(nullptr, true);
    EXPECT_EQ(checker.CheckPermission(nullptr, &typeid(Service)), PermissionStates::PermissionNotFound);
    EXPECT_EQ(checker.CheckPermission(&typeid(Caller), nullptr), PermissionStates::PermissionNotFound);
    // Both types are given but no set was stored, so the answer is the same as for null, without a
    // log line.
    EXPECT_EQ(checker.CheckPermission(&typeid(Caller), &typeid(Service)),
              PermissionStates::PermissionNotFound);
    EXPECT_FALSE(checker.IsLocked(&typeid(Service)));
    // In call order: three lines from the setters, then two from the checks with a null type.
    EXPECT_EQ(Infos(), (std::vector<std::string>{"Type is null.", "Types is null.", "Type is null.",
                                                 "AppealType is null.", "CheckType is null"}));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(RegistryTest, ManyKindKeepsEveryObjectAndDropsDestroyedMembers) {
    Listener* a = Make<Listener>();
    Listener* b = Make<Listener>();
    EXPECT_EQ(mc().Add(a, SetMode::None), 0);
    EXPECT_EQ(mc().Add(b, SetMode::None), 0);
    // The index names the type's list, not a place inside it, so it stays 0. Duplicates are kept,
    // and the lookup returns them in order of registration.
    EXPECT_EQ(mc().Add(a, SetMode::None), 0);  // twice: listed twice
    std::vector<Listener*> found;
    ASSERT_TRUE(mc().GetComponents(this, found, true));
    EXPECT_EQ(found, (std::vector<Listener*>{a, b, a}));

    world->Destroy(&a->GetSceneObject());
    world->Destroy(&b->GetSceneObject());
    StepFrames(1);
    // A known list without live members still succeeds and replaces the old contents of found with
    // nothing. A type that was never registered, tried below, fails with a warning.
    EXPECT_TRUE(mc().GetComponents(this, found, true));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(log.Empty());

    std::vector<OtherService*> none;
    EXPECT_FALSE(mc().GetComponents(this, none, true));
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{
                  "Object of type std::vector<cubeshot::(anonymous namespace)::OtherService*> was "
                  "not found in the Mediator."});
}

TEST_F(RegistryTest, InstanceWorksWithoutSceneObjectsAndIsDroppedWithItsMc) {
    PlainRecord record;
    mc().Add(&record, SetMode::None);
    auto* object = world->CreateObject("registry");
    auto* keeper = object->AddComponent<MC>();
    keeper->removeMediatorOnDestroy = true;
    // The record was added before the MC component existed and is still found, so adding the
    // component did not replace the registry.
    EXPECT_EQ(Find<PlainRecord>(&record), &record);
    world->Destroy(object);
    StepFrames(1);
    // Has to be checked before the next Find, which goes through MC::Instance() and creates an
    // empty registry again.
    EXPECT_FALSE(MC::HasInstance());
    EXPECT_EQ(Find<PlainRecord>(&record, false), nullptr);
}

TEST_F(RegistryTest, KeptMcSurvivesSceneChanges) {
    auto object = engine::SceneObject::CreateDetached("registry");
    // The flag is set while the object is detached, so it is already in place when the world takes
    // the object over.
    object->AddComponent<MC>()->keepAcrossScenesOnEnable = true;
    engine::SceneObject* attached = world->Attach(object);
    EXPECT_EQ(attached->SceneHandle(), world->PersistentScene().handle);
}

// Asynchronous searches -------------------------------------------------------------------------

class RegistrySearchTest : public RegistryTest {
protected:
    // Keeps the result callback (calls, found, callFrame) apart from the completion callback
    // (completions, result), as a failed search runs only the latter. A callFrame of -1 means no
    // result came.
    struct Outcome {
        int calls = 0;
        int callFrame = -1;
        Service* found = nullptr;
        int completions = 0;
        bool result = false;
    };

    // The callbacks hold the outcome by reference, so it has to outlive the search; the tests
    // declare it first.
    AsyncSearch Search(float budget, Outcome& outcome) {
        return mc().GetSingleComponentsAsync<Service>(
            *searcher,
            [this, &outcome](Service* s) {
                ++outcome.calls;
                outcome.found = s;
                outcome.callFrame = static_cast<int>(world->GetTime().frameCount());
            },
            budget,
            [&outcome](bool r) {
                ++outcome.completions;
                outcome.result = r;
            });
    }

    // Initialised after the base fixture has built the world. Search reads it on each call, so a
    // test may point it at another component.
    Caller* searcher = Make<Caller>("searcher");
};

TEST_F(RegistrySearchTest, FindsARegisteredObjectWithinTheCall) {
    Service* service = Make<Service>();
    mc().Add(service, SetMode::None);
    Outcome outcome;
    // No frame is stepped in this test: the first attempt and both callbacks happen inside the
    // call.
    AsyncSearch search = Search(1.0f, outcome);
    EXPECT_TRUE(search.IsDone());
    EXPECT_TRUE(search.Succeeded());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.found, service);
    EXPECT_EQ(outcome.completions, 1);
}

TEST_F(RegistrySearchTest, CallsBackOnceAtTheFirstAttemptAfterTheRegistration) {
    Outcome outcome;
    AsyncSearch search = Search(1.0f, outcome);
    StepFrames(3);
    EXPECT_FALSE(search.IsDone());
    Service* service = Make<Service>();
    mc().Add(service, SetMode::None);  // between frames 3 and 4
    StepFrames(1);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.callFrame, 4);
    EXPECT_EQ(outcome.found, service);
    // Further frames show that a finished search does not call back again, although the object is
    // still registered.
    StepFrames(5);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(search.Succeeded());
    EXPECT_FALSE(search.IsRunning());
    EXPECT_TRUE(log.Empty());  // no warnings while polling
}

TEST_F(RegistrySearchTest, BudgetOfZeroOrLessFailsAtOnce) {
    for (float budget : {0.0f, -1.0f}) {
        log.Clear();
        // A Service is present, so the failure can only come from the budget. Force is needed
        // because the second round finds the first round's object still in the slot.
        mc().Add(Make<Service>(), SetMode::Force);
        Outcome outcome;
        AsyncSearch search = Search(budget, outcome);
        EXPECT_TRUE(search.IsDone());
        EXPECT_FALSE(search.Succeeded());
        EXPECT_EQ(outcome.calls, 0);
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(Warnings(), std::vector<std::string>{"Search time is zero or less than zero."});
    }
}

TEST_F(RegistrySearchTest, TimesOutOnceTheBudgetIsSpent) {
    StepFrames(1);  // frames of 1/60 s from here on
    Outcome outcome;
    // The budget lies between 5/60 s (about 0.083) and 6/60 s (0.1), well away from both, so
    // rounding in the summed frame times cannot shift the result by a frame.
    AsyncSearch search = Search(0.09f, outcome);
    // Attempts while the elapsed time is within the budget: with 0, 1/60, ..., 5/60 s elapsed,
    // the first within the call; the next check finds 6/60 s > 0.09 s.
    StepFrames(5);
    EXPECT_FALSE(search.IsDone());
    StepFrames(1);
    EXPECT_TRUE(search.IsDone());
    EXPECT_FALSE(search.Succeeded());
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "Search term timed out for (cubeshot::(anonymous namespace)::Service)."});
}

TEST_F(RegistrySearchTest, EndsWithoutResultWhenTheCallerDiesAndFailsWhenItIsInactive) {
    Outcome outcome;
    AsyncSearch search = Search(1.0f, outcome);
    world->Destroy(&searcher->GetSceneObject());
    StepFrames(1);
    // Registered only after the caller is gone; a search still polling would find it and raise the
    // call count.
    mc().Add(Make<Service>(), SetMode::None);
    StepFrames(2);
    EXPECT_FALSE(search.IsRunning());
    EXPECT_EQ(outcome.calls, 0);

    searcher = Make<Caller>("inactive");
    searcher->GetSceneObject().SetActive(false);
    Outcome refused;
    AsyncSearch none = Search(1.0f, refused);
    // The Service registered above is live, so this refusal within the call is due to the inactive
    // caller alone.
    EXPECT_TRUE(none.IsDone());
    EXPECT_FALSE(none.Succeeded());
    EXPECT_EQ(refused.calls, 0);
}

TEST_F(RegistrySearchTest, ErrorInTheCallbackFailsTheSearch) {
    mc().Add(Make<Service>(), SetMode::None);
    // Starts as true, so that false below proves the completion callback ran and reported failure.
    bool result = true;
    AsyncSearch search = mc().GetSingleComponentsAsync<Service>(
        *searcher, [](Service*) { throw std::runtime_error("boom"); }, 1.0f, [&](bool r) { result = r; });
    EXPECT_TRUE(search.IsDone());
    EXPECT_FALSE(result);
    ASSERT_EQ(Warnings().size(), 1u);
    // A search limited to position 0, so it tests that the warning begins with the error text and
    // a line break. What follows is left open.
    EXPECT_EQ(Warnings()[0].rfind("boom\n", 0), 0u);
}

TEST_F(RegistrySearchTest, ListSearchWaitsForALiveMember) {
    // Registered and then destroyed to leave a list that exists but has no live member, which must
    // not count as a result.
    Listener* gone = Make<Listener>();
    mc().Add(gone, SetMode::None);
    world->Destroy(&gone->GetSceneObject());
    StepFrames(1);

    std::vector<Listener*> heard;
    int calls = 0;
    // The test itself is the caller and is no component, so the world is passed separately.
    AsyncSearch search = mc().GetComponentsAsync<Listener>(
        *world, this,
        [&](const std::vector<Listener*>& items) {
            ++calls;
            heard = items;
        },
        1.0f);
    StepFrames(2);
    EXPECT_FALSE(search.IsDone());  // the list exists but is empty
    Listener* live = Make<Listener>();
    mc().Add(live, SetMode::None);
    StepFrames(1);
    EXPECT_TRUE(search.Succeeded());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heard, std::vector<Listener*>{live});
}

TEST_F(RegistrySearchTest, DroppedRegistryEndsTheSearch) {
    Outcome outcome;
    AsyncSearch search = Search(1.0f, outcome);
    // The search belongs to the registry dropped here. It must end without success instead of
    // finding the Service that goes into the new one.
    MC::ResetInstance();
    mc().Add(Make<Service>(), SetMode::None);  // into the new registry
    StepFrames(1);
    EXPECT_TRUE(search.IsDone());
    EXPECT_FALSE(search.Succeeded());
}

}  // namespace
}  // namespace cubeshot
