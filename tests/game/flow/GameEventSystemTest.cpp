/*
 * Exercises the event bus from three sides: how it registers, what each raising operation
 * delivers, and how subscription lists behave while a raise is running. The delivery tests run
 * from one table whose rows pair a subscriber with a raise and the text expected from it, so an
 * event and its arguments compare as one string. The other tests use the fixture's own bus
 * directly to pin down stored state, the remembered aim point, changes made by listeners in
 * mid-raise, and duplicate subscriptions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"

namespace cubeshot {
namespace {

class GameEventSystemTest : public testing_support::GameFixture {
protected:
    // Adding the component is enough to register the bus, and the newest one takes over the
    // registration. The fixture's `bus` pointer is not changed by this.
    GameEventSystem* MakeBus() { return world->CreateObject("Events")->AddComponent<GameEventSystem>(); }

    // Starts from null, so a lookup that writes nothing shows up as a null result.
    GameEventSystem* Registered() {
        GameEventSystem* found = nullptr;
        MC::Instance().GetSingleComponent(this, found, true);
        return found;
    }
};

// The empty log at the end shows that replacing a registered bus is an ordinary step that reports
// nothing.
TEST_F(GameEventSystemTest, RegistersItselfWhenCreatedAndTheNewestReplaces) {
    EXPECT_EQ(Registered(), bus);
    GameEventSystem* next = MakeBus();
    EXPECT_EQ(Registered(), next);
    EXPECT_TRUE(log.Empty());
}

/// One raising operation and what its event must deliver, as text.
struct RaiseCase {
    const char* name;
    // The subscribed recorder keeps a reference to the vector, so the vector must outlive every
    // raise on that bus.
    std::function<void(GameEventSystem&, std::vector<std::string>&)> subscribe;
    std::function<void(GameEventSystem&)> raise;
    // The event member's name, then each argument after a space, as in "GunUpgrade damage 4".
    std::string expected;
};

// The cast to int keeps the expected strings short: 4.0 gives "4", where to_string on the float
// would give "4.000000". Fractions are cut off, so test values should be whole numbers.
std::string Text(const engine::Vector3& v) {
    return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) + "," +
           std::to_string(static_cast<int>(v.z));
}

// The plain overloads win over the template below for strings and vectors, which could not be cast
// to int.
std::string Piece(const std::string& a) {
    return a;
}
std::string Piece(const engine::Vector3& a) {
    return Text(a);
}
// Padded with a zero z to share the vector format, so {4, -5} reads "4,-5,0".
std::string Piece(const engine::Vector2& a) {
    return Text(engine::Vector3(a, 0.0f));
}
// Takes the ints and the enums. An enum is written as its number, so WinResult has to be 3 for its
// row to pass, and renumbering an enum breaks the table.
template <class E>
std::string Piece(E a) {
    return std::to_string(static_cast<int>(a));
}

// The argument types are named by the caller, since nothing in the call lets them be deduced.
// `name` is kept as a bare pointer and must stay valid as long as the listener; the macro below
// passes a string literal.
template <class... Args>
auto Record(const char* name, std::vector<std::string>& heard) {
    return [name, &heard](Args... args) {
        // The fold appends the arguments from left to right. With an empty pack it does nothing
        // and the line is just the event's name.
        std::string line = name;
        ((line.append(" ").append(Piece(args))), ...);
        heard.push_back(line);
    };
}

// Uses one token both as the member to subscribe to and as the recorded text, so the two cannot
// drift apart. The types after it must match the event's arguments; an event without arguments
// gives Record<>.
#define ON(event, ...) \
    [](GameEventSystem& b, std::vector<std::string>& h) { b.event.Subscribe(Record<__VA_ARGS__>(#event, h)); }

// A new raising operation needs a row here, because the tests below only know the events listed.
// The PlayerShoot row expects 0,0,0 since it runs on a bus that has had no aim point yet.
std::vector<RaiseCase> RaiseCases() {
    // Three different components, so a swapped coordinate would change the text. The lambdas
    // capture it by value because they outlive this function.
    const engine::Vector3 p{1.0f, 2.0f, 3.0f};
    return {
        {"LevelStart", ON(LevelStartCallback), [](GameEventSystem& b) { b.HandleLevelStart(); },
         "LevelStartCallback"},
        {"LevelComplete", ON(LevelCompleteCallback), [](GameEventSystem& b) { b.HandleLevelComplete(); },
         "LevelCompleteCallback"},
        {"SessionStart", ON(SessionStartCallback), [](GameEventSystem& b) { b.HandleSessionStart(); },
         "SessionStartCallback"},
        {"SessionComplete", ON(SessionCompleteCallback),
         [](GameEventSystem& b) { b.HandleSessionComplete(); }, "SessionCompleteCallback"},
        {"LevelCompleteWithResult", ON(LevelCompleteWithResultCallback),
         [](GameEventSystem& b) { b.HandleLevelCompleteWithResult(); }, "LevelCompleteWithResultCallback"},
        {"MoveToResult", ON(MoveToResultCallback), [](GameEventSystem& b) { b.HandleMoveToResult(); },
         "MoveToResultCallback"},
        {"ShootStarted", ON(PlayerShootStarted, engine::Vector3),
         [p](GameEventSystem& b) { b.OnShootStarted(p); }, "PlayerShootStarted 1,2,3"},
        {"ShootStopped", ON(PlayerShootStopped, engine::Vector3),
         [p](GameEventSystem& b) { b.OnShootStopped(p); }, "PlayerShootStopped 1,2,3"},
        {"AimPositionUpdate", ON(PlayerAimPositionUpdate, engine::Vector3),
         [p](GameEventSystem& b) { b.OnAimPositionUpdate(p); }, "PlayerAimPositionUpdate 1,2,3"},
        {"StartJoystickDrag", ON(StartJoystickDragCallback),
         [](GameEventSystem& b) { b.HandleStartJoystickDrag(); }, "StartJoystickDragCallback"},
        {"PlayerShoot", ON(PlayerShooted, engine::Vector3), [](GameEventSystem& b) { b.HandlePlayerShoot(); },
         "PlayerShooted 0,0,0"},
        {"UpdateJoystickDrag", ON(UpdateJoystickDragCallback, engine::Vector2),
         [](GameEventSystem& b) {
             b.HandleUpdateJoystickDrag({4.0f, -5.0f});
         },
         "UpdateJoystickDragCallback 4,-5,0"},
        {"EndJoystickDrag", ON(EndJoystickDragCallback),
         [](GameEventSystem& b) { b.HandleEndJoystickDrag(); }, "EndJoystickDragCallback"},
        {"ChangeGameState", ON(ChangedGameStateCallback, GameState),
         [](GameEventSystem& b) { b.HandleChangeGameState(GameState::WinResult); },
         "ChangedGameStateCallback 3"},
        {"ChangeLevelLoadingState", ON(ChangedLevelLoadingStateCallback, LevelLoadingState),
         [](GameEventSystem& b) { b.HandleChangeLevelLoadingState(LevelLoadingState::Run); },
         "ChangedLevelLoadingStateCallback 2"},
        {"ClickType", ON(InputClickCallback, ClickType),
         [](GameEventSystem& b) { b.HandleClickType(ClickType::RestartLevel); }, "InputClickCallback 3"},
        {"WeaponUpgrade", ON(WeaponUpgraded), [](GameEventSystem& b) { b.HandleWeaponUpgrade(); },
         "WeaponUpgraded"},
        {"GunUpgrade", ON(GunUpgrade, std::string, int),
         [](GameEventSystem& b) { b.HandleGunUpgrade("damage", 4); }, "GunUpgrade damage 4"},
        {"GunUpgradeRewarded", ON(GunUpgrade_Rewarded, std::string, int),
         [](GameEventSystem& b) { b.HandleGunUpgradeRewarded("radius", 2); }, "GunUpgrade_Rewarded radius 2"},
        {"TutorialComplete", ON(TutorialCompleted), [](GameEventSystem& b) { b.OnTutorialComplete(); },
         "TutorialCompleted"},
        {"NewSkin", ON(NewSkinCallback, std::string, std::string),
         [](GameEventSystem& b) { b.HandleNewSkin("gold", "Take"); }, "NewSkinCallback gold Take"},
        {"BoosterShown", ON(BoosterShownCallback, std::string),
         [](GameEventSystem& b) { b.HandleBoosterShown("ammo"); }, "BoosterShownCallback ammo"},
        {"BoosterActivated", ON(BoosterActivatedCallback, std::string),
         [](GameEventSystem& b) { b.HandleBoosterActivated("money"); }, "BoosterActivatedCallback money"},
        {"RewardShown", ON(RewardShownCallback, RewardedType),
         [](GameEventSystem& b) { b.HandleRewardShown(RewardedType::RewardMultiplierX5); },
         "RewardShownCallback 2"},
        {"RewardActivated", ON(RewardActivatedCallback, RewardedType),
         [](GameEventSystem& b) { b.HandleRewardActivated(RewardedType::FillTheClip); },
         "RewardActivatedCallback 3"},
    };
}
#undef ON

// Every recorder listens while a single operation runs, so a wrong, extra or missing event makes
// the list differ from its one expected line.
TEST_F(GameEventSystemTest, EachRaisingOperationRaisesOnlyItsOwnEventWithItsArguments) {
    const auto cases = RaiseCases();
    for (const RaiseCase& c : cases) {
        // A new bus for each case keeps the aim point and states stored by earlier rows out of
        // this one. It is not raised again after its iteration, when `heard` ends.
        GameEventSystem& fresh = *MakeBus();
        std::vector<std::string> heard;
        for (const RaiseCase& other : cases) other.subscribe(fresh, heard);  // every list listens
        c.raise(fresh);
        EXPECT_EQ(heard, std::vector<std::string>{c.expected}) << c.name;
    }
}

// Runs the whole table on one bus without calling `subscribe`, so every event meets an empty list.
TEST_F(GameEventSystemTest, RaisingWithoutListenersDoesNothingAndLogsNothing) {
    for (const RaiseCase& c : RaiseCases()) c.raise(*bus);
    EXPECT_TRUE(log.Empty());
}

TEST_F(GameEventSystemTest, StatesAreStoredBeforeTheirEventAndRaisedAgainWhenUnchanged) {
    EXPECT_EQ(bus->CurrentGameState(), GameState::Initialization);
    EXPECT_EQ(bus->CurrentLevelLoadingState(), LevelLoadingState::Prepare);
    std::vector<GameState> seen;
    std::vector<LevelLoadingState> seenLoading;
    // Reads the state back from the bus and ignores the argument. If the bus stored it after
    // raising, the first entry would be Initialization instead of Game.
    bus->ChangedGameStateCallback.Subscribe([&](GameState) { seen.push_back(bus->CurrentGameState()); });
    bus->ChangedLevelLoadingStateCallback.Subscribe(
        [&](LevelLoadingState) { seenLoading.push_back(bus->CurrentLevelLoadingState()); });
    bus->HandleChangeGameState(GameState::Game);
    // The same value again must still raise, so listeners cannot take an event as proof that the
    // state changed.
    bus->HandleChangeGameState(GameState::Game);
    bus->HandleChangeLevelLoadingState(LevelLoadingState::Loaded);
    bus->HandleChangeLevelLoadingState(LevelLoadingState::Loaded);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Game, GameState::Game}));
    EXPECT_EQ(seenLoading,
              (std::vector<LevelLoadingState>{LevelLoadingState::Loaded, LevelLoadingState::Loaded}));
}

// Each shot reports the position stored last: the origin before any touch, then the points given
// by the start, the aim update and the stop.
TEST_F(GameEventSystemTest, ShotIsAnnouncedAtTheLastAimPoint) {
    std::vector<engine::Vector3> shots;
    bus->PlayerShooted.Subscribe([&](engine::Vector3 p) { shots.push_back(p); });
    bus->HandlePlayerShoot();
    bus->OnShootStarted({1.0f, 1.0f, 1.0f});
    bus->HandlePlayerShoot();
    bus->OnAimPositionUpdate({2.0f, 3.0f, 4.0f});
    EXPECT_EQ(bus->LastTouchPosition(), engine::Vector3(2.0f, 3.0f, 4.0f));
    bus->HandlePlayerShoot();
    bus->OnShootStopped({5.0f, 0.0f, 0.0f});
    bus->HandlePlayerShoot();
    EXPECT_EQ(shots, (std::vector<engine::Vector3>{
                         {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {2.0f, 3.0f, 4.0f}, {5.0f, 0.0f, 0.0f}}));
}

/// A listener that, like the boosters and the tutorial, changes its subscriptions from inside
/// a raise.
class Reentrant final : public engine::ComponentOf<Reentrant> {
public:
    // Needed by OnSessionStart only; a test that subscribes just OnLater may leave it null.
    GameEventSystem* bus = nullptr;
    std::vector<std::string>* heard = nullptr;

    void OnSessionStart() {
        heard->push_back("once");
        bus->SessionStartCallback.Unsubscribe(this, &Reentrant::OnSessionStart);  // one-shot
        bus->SessionStartCallback.Subscribe(this, &Reentrant::OnLater);
    }
    void OnLater() { heard->push_back("later"); }
};

// The first raise still calls the listener removed during it and skips the one added during it.
TEST_F(GameEventSystemTest, SubscriptionChangesDuringARaiseTakeEffectFromTheNextRaise) {
    std::vector<std::string> heard;
    auto* listener = world->CreateObject("listener")->AddComponent<Reentrant>();
    listener->bus = bus;
    listener->heard = &heard;
    bus->SessionStartCallback.Subscribe(listener, &Reentrant::OnSessionStart);
    // Declared ahead of the lambda that captures it by reference, and filled in only when the
    // second listener subscribes. The raise therefore has to come after both.
    engine::EventToken second;
    bus->SessionStartCallback.Subscribe([&] {
        heard.push_back("first");
        bus->SessionStartCallback.Unsubscribe(second);  // still called in this raise
    });
    second = bus->SessionStartCallback.Subscribe([&] { heard.push_back("second"); });

    bus->HandleSessionStart();
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "first", "second"}));
    heard.clear();
    // "once" and "second" are gone by now, and "later" comes last because it was added at the end.
    // The first listener unsubscribes the used token again, which changes nothing.
    bus->HandleSessionStart();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "later"}));
}

// The running total is 2 after the first raise, 3 once a single subscription is left, and still 3
// when none remains.
TEST_F(GameEventSystemTest, TwiceSubscribedIsTwiceCalledAndOneUnsubscribeLeavesOne) {
    std::vector<std::string> heard;
    auto* listener = world->CreateObject("listener")->AddComponent<Reentrant>();
    listener->heard = &heard;
    bus->TutorialCompleted.Subscribe(listener, &Reentrant::OnLater);
    bus->TutorialCompleted.Subscribe(listener, &Reentrant::OnLater);
    bus->OnTutorialComplete();
    EXPECT_EQ(heard.size(), 2u);
    bus->TutorialCompleted.Unsubscribe(listener, &Reentrant::OnLater);
    bus->OnTutorialComplete();
    EXPECT_EQ(heard.size(), 3u);
    bus->TutorialCompleted.Unsubscribe(listener, &Reentrant::OnLater);
    bus->TutorialCompleted.Unsubscribe(listener, &Reentrant::OnLater);  // not subscribed: nothing
    bus->OnTutorialComplete();
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
}  // namespace cubeshot
