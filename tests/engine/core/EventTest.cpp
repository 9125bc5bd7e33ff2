/*
 * Checks the contract of events: the order of calls, what identifies a subscription, and what
 * happens when listeners change during a raise. Listeners are plain methods, lambdas or
 * components, and most tests compare the calls they recorded or counted with an expected result.
 * Tokens and lifetimes go together: a token removes one subscription, and the lifetime tells
 * whether the set of listeners it belongs to still exists. The last test covers an event that its
 * owner alone may raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace {

using engine::Event;

// Several recorders share one list, so the order of calls across objects can be seen. The list
// must outlive them.
struct Recorder {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
};

TEST(EventTest, CallsInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    Event<int> event;
    event.Subscribe(&a, &Recorder::OnValue);
    event.Subscribe(&b, &Recorder::OnValue);
    event.Subscribe(&a, &Recorder::OnValue);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(EventTest, UnsubscribeRemovesTheLatestSubscriptionOnly) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    Event<int> event;
    event.Subscribe(&a, &Recorder::OnValue);
    event.Subscribe(&b, &Recorder::OnValue);
    event.Subscribe(&a, &Recorder::OnValue);
    // The order a, b, a loses its last entry. Had the first one been removed, the raise would give
    // "b2", "a2".
    event.Unsubscribe(&a, &Recorder::OnValue);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
    event.Unsubscribe(&a, &Recorder::OnValue);
    event.Unsubscribe(&a, &Recorder::OnValue);  // absent: nothing happens
    calls.clear();
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b3"}));
}

TEST(EventTest, IdentityIsObjectAndMethod) {
    // Two methods on one type and two objects of it, so that a match on the object alone or on the
    // method alone would remove the wrong listener.
    struct Two {
        int first = 0, second = 0;
        void First() { ++first; }
        void Second() { ++second; }
    } x, y;
    Event<> event;
    event.Subscribe(&x, &Two::First);
    event.Subscribe(&x, &Two::Second);
    event.Subscribe(&y, &Two::First);
    event.Unsubscribe(&x, &Two::First);
    event.Raise();
    EXPECT_EQ(x.first, 0);
    EXPECT_EQ(x.second, 1);
    EXPECT_EQ(y.first, 1);
}

// A raise calls the list as it stood when the raise began.
TEST(EventTest, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the lambdas, which capture them by reference. The token in second is
    // assigned after the first listener is subscribed, but is read only when the event is raised.
    engine::EventToken late, second;
    late = {};
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);                                 // still called in this raise
        late = event.Subscribe([&] { calls.push_back("late"); });  // first called next raise
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Here late holds the token from the first raise, so removing it leaves just the first
    // listener. The next raise calls that one, which subscribes another "late" too late to be
    // heard in the same raise.
    event.Unsubscribe(late);  // the first raise's "late" stays; the list is now first, late
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(EventTest, RaiseWithoutListenersDoesNothingAndCopiesDropListeners) {
    Event<int> event;
    event.Raise(1);
    int count = 0;
    event.Subscribe([&](int) { ++count; });
    // A copy starts with an empty list, so raising it does not reach the listener of the original.
    Event<int> copy = event;
    copy.Raise(1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(copy.ListenerCount(), 0u);
}

// A subscriber's lifetime says whether its token still names its own subscription at that address.
TEST(EventTest, TheLifetimeEndsWithTheEventOrWithTheListenersAMoveReplaced) {
    auto owned = std::make_unique<Event<int>>();
    // Does not keep the event alive; it can merely be asked whether it has expired.
    const auto gone = owned->Lifetime();
    EXPECT_FALSE(gone.expired());
    owned.reset();
    EXPECT_TRUE(gone.expired());

    Event<int> event;
    int oldHeard = 0;
    event.Subscribe([&](int) { ++oldHeard; });
    const auto replaced = event.Lifetime();
    Event<int> other;
    int newHeard = 0;
    other.Subscribe([&](int) { ++newHeard; });
    // Moving into an event drops its old listeners and takes over the other's. The address stays
    // the same, so the address alone could not tell an old token from a valid one.
    event = std::move(other);
    EXPECT_TRUE(replaced.expired()) << "the old token would remove a listener it never added";
    event.Raise(1);
    EXPECT_EQ(oldHeard, 0);
    EXPECT_EQ(newHeard, 1);
    // The event gets a fresh lifetime in place of the expired one, for subscriptions made from now
    // on.
    EXPECT_FALSE(event.Lifetime().expired());

    Event<int> source;
    const auto kept = source.Lifetime();
    source.Subscribe([&](int) { ++newHeard; });
    // Move construction takes the listeners but leaves the source's lifetime running, unlike the
    // assignment above, which ends the target's.
    Event<int> moved(std::move(source));
    EXPECT_FALSE(kept.expired()) << "the moved-from object is still there";
    EXPECT_EQ(moved.ListenerCount(), 1u);
}

class Listener : public engine::ComponentOf<Listener> {
public:
    int heard = 0;
    void Hear() { ++heard; }
};

TEST(EventTest, DestroyedComponentListenersAreSkipped) {
    engine::World world;
    auto* object = world.CreateObject("listener");
    auto* listener = object->AddComponent<Listener>();
    Event<> event;
    event.Subscribe(listener, &Listener::Hear);
    event.Raise();
    EXPECT_EQ(listener->heard, 1);
    // Nothing unsubscribes the listener, so the event itself has to notice that the component is
    // destroyed.
    world.DestroyImmediate(object);
    event.Raise();  // the memory is still held until the end of the frame: must not be called
    EXPECT_EQ(listener->heard, 1);
}

/// True when code outside the event's owner may raise it with `args`.
template <class E, class... A>
concept RaisableBy = requires(E& event, A&... args) {
    // Only checked for validity, not executed. A Raise that the caller may not access makes the
    // concept false instead of breaking the build.
    event.Raise(args...);
};

TEST(OwnedEventTest, OnlyTheWorldRaisesTheActiveSceneChange) {
    // The counterpart to the next line: a plain event with the same arguments can be raised, so
    // the refusal there comes from the world's event type and not from the arguments.
    static_assert(RaisableBy<Event<engine::Scene, engine::Scene>, engine::Scene, engine::Scene>);
    static_assert(!RaisableBy<decltype(engine::World::ActiveSceneChanged), engine::Scene, engine::Scene>);
    engine::World world{1};
    std::vector<std::string> heard;
    world.ActiveSceneChanged.Subscribe([&heard](engine::Scene previous, engine::Scene next) {
        heard.push_back(previous.name + ">" + next.name);
    });
    const engine::Scene first = world.CreateScene("A");
    const engine::Scene second = world.CreateScene("B");
    ASSERT_TRUE(world.SetActiveScene(first));
    // Changes the active scene without raising the event, so the count stays at the one entry from
    // activating A.
    ASSERT_TRUE(world.SetActiveScene(second, false));
    EXPECT_EQ(heard.size(), 1u) << "activated without the announcement";
    // Makes up for the skipped announcement. The argument is the previous scene and the active one
    // is passed as the next, which gives "A>B".
    world.AnnounceActiveScene(first);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard.back(), "A>B");
}

}  // namespace
