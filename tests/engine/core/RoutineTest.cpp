/*
 * Checks when coroutine routines run, wait and end, counted in frames. A routine takes its first
 * step inside StartRoutine, then a co_await hands control back to the world, which resumes it
 * during a later frame once the wait is over. The routines report through shared_ptr parameters,
 * which are copied into the coroutine frame and so stay valid however long the routine lives.
 * Tests step frames and compare what was recorded with the expected frame numbers or counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {

using engine::NextFrame;
using engine::Routine;
using engine::Seconds;
using engine::Until;

class Host : public engine::ComponentOf<Host> {};

// Records the frame number at each step of the routine.
Routine Recorder(std::shared_ptr<std::vector<std::int64_t>> frames, engine::World* world, float wait,
                 int steps) {
    frames->push_back(world->GetTime().frameCount());
    for (int i = 0; i < steps; ++i) {
        co_await Seconds{wait};
        frames->push_back(world->GetTime().frameCount());
    }
}

class RoutineTest : public testing_support::WorldFixture {
protected:
    Host* MakeHost() { return world->CreateObject("host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, FirstStepRunsWithinTheStartCall) {
    auto frames = std::make_shared<std::vector<std::int64_t>>();
    // With no steps the routine ends without waiting, so the single entry is the start frame, 0.
    MakeHost()->StartRoutine(Recorder(frames, world.get(), 0.0f, 0));
    EXPECT_EQ(*frames, (std::vector<std::int64_t>{0}));
}

TEST_F(RoutineTest, WaitTimingTable) {
    struct Case {
        float wait;
        int steps;
        std::vector<std::int64_t> frames;  // frame counts at which each step ran
    };
    const Case cases[] = {
        {0.0f, 2, {0, 1, 2}},          // 0 s means the next frame, never the same one
        {1.0f / 60.0f, 2, {0, 1, 2}},  // exactly one frame
        {0.05f, 1, {0, 3}},            // 3 frames of 1/60 s
        {1.0f, 1, {0, 60}},            // 60 frames, not 61, despite float rounding
    };
    for (const Case& c : cases) {
        auto frames = std::make_shared<std::vector<std::int64_t>>();
        // A fresh world restarts the frame count at 0, which the table's numbers are relative to,
        // and discards the previous case's host.
        world = std::make_unique<engine::World>(1);
        MakeHost()->StartRoutine(Recorder(frames, world.get(), c.wait, c.steps));
        StepFrames(70);
        EXPECT_EQ(*frames, c.frames) << "wait " << c.wait;
    }
}

Routine Child(std::shared_ptr<std::vector<int>> log) {
    log->push_back(1);
    co_await NextFrame{};
    log->push_back(2);
}

Routine Parent(std::shared_ptr<std::vector<int>> log) {
    log->push_back(0);
    // Runs Child up to its own wait at once; Parent goes on in the same frame in which Child ends,
    // giving 2 and 3 together after one frame step.
    co_await Child(log);
    log->push_back(3);
    co_await NextFrame{};
    log->push_back(4);
}

TEST_F(RoutineTest, AwaitedChildRunsAtOnceAndResumesTheParentWhenItEnds) {
    auto steps = std::make_shared<std::vector<int>>();
    auto handle = MakeHost()->StartRoutine(Parent(steps));
    EXPECT_EQ(*steps, (std::vector<int>{0, 1}));
    StepFrames(1);
    EXPECT_EQ(*steps, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(handle.IsRunning());
    StepFrames(1);
    EXPECT_EQ(*steps, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(handle.IsRunning());
}

Routine WaitFlag(std::shared_ptr<bool> flag, std::shared_ptr<int> done) {
    Until until{[flag] { return *flag; }};
    co_await until;
    ++*done;
}

TEST_F(RoutineTest, UntilChecksFromTheNextFrame) {
    auto flag = std::make_shared<bool>(true);
    auto done = std::make_shared<int>(0);
    MakeHost()->StartRoutine(WaitFlag(flag, done));
    // The flag is already true, yet the condition is not tested in the starting call.
    EXPECT_EQ(*done, 0);
    StepFrames(1);
    EXPECT_EQ(*done, 1);

    *flag = false;
    world->StartRoutine(WaitFlag(flag, done));
    StepFrames(3);
    EXPECT_EQ(*done, 1);
    *flag = true;
    StepFrames(1);
    EXPECT_EQ(*done, 2);
}

Routine Forever(std::shared_ptr<int> ticks, std::shared_ptr<int> destroyed) {
    // A local in the coroutine frame whose destructor counts the frame's destruction. The loop
    // does not exit on its own, so the count rises when the suspended frame is destroyed from
    // outside.
    struct Sentinel {
        std::shared_ptr<int> d;
        ~Sentinel() { ++*d; }
    } sentinel{destroyed};
    while (true) {
        ++*ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, EndsWhenStoppedDeactivatedOrDestroyed) {
    enum class Ending { Stop, Deactivate, DestroyObject, DestroyComponent };
    for (Ending ending :
         {Ending::Stop, Ending::Deactivate, Ending::DestroyObject, Ending::DestroyComponent}) {
        auto ticks = std::make_shared<int>(0);
        auto destroyed = std::make_shared<int>(0);
        Host* host = MakeHost();
        auto handle = host->StartRoutine(Forever(ticks, destroyed));
        StepFrames(2);
        // One tick in the start call plus one for each of the two frames.
        EXPECT_EQ(*ticks, 3);
        switch (ending) {
            case Ending::Stop:
                handle.Stop();
                break;
            case Ending::Deactivate:
                host->GetSceneObject().SetActive(false);
                break;
            case Ending::DestroyObject:
                world->DestroyImmediate(&host->GetSceneObject());
                break;
            case Ending::DestroyComponent:
                world->DestroyImmediate(host);
                break;
        }
        // Checked without stepping a frame, as each ending has to take effect inside the call that
        // causes it.
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(*destroyed, 1) << "the frame's locals are destroyed at once";
        if (ending == Ending::Deactivate) host->GetSceneObject().SetActive(true);  // does not resume
        StepFrames(2);
        EXPECT_EQ(*ticks, 3);
    }
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt) {
    auto ticks = std::make_shared<int>(0);
    auto destroyed = std::make_shared<int>(0);
    Host* host = MakeHost();
    host->StartRoutine(Forever(ticks, destroyed));
    host->SetEnabled(false);
    StepFrames(2);
    // Same 1 + 2 ticks as with an enabled host: unlike deactivating the object, disabling the
    // component leaves its routine running.
    EXPECT_EQ(*ticks, 3);
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
    Host* host = MakeHost();
    host->GetSceneObject().SetActive(false);
    auto handle = host->StartRoutine(Forever(std::make_shared<int>(0), std::make_shared<int>(0)));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
}

Routine StopSelf(std::shared_ptr<engine::RoutineHandle> self, std::shared_ptr<int> after) {
    co_await NextFrame{};
    self->Stop();  // takes effect at the routine's next wait
    ++*after;
    co_await NextFrame{};
    ++*after;
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    // The routine needs its own handle, which exists once StartRoutine returns. Sharing an empty
    // one works because the first step stops at NextFrame before self is read, and the assignment
    // happens before any frame is stepped.
    auto self = std::make_shared<engine::RoutineHandle>();
    auto after = std::make_shared<int>(0);
    *self = MakeHost()->StartRoutine(StopSelf(self, after));
    StepFrames(3);
    // Code after Stop still runs up to the next wait, adding 1; the second increment is not
    // reached.
    EXPECT_EQ(*after, 1);
    EXPECT_FALSE(self->IsRunning());
}

TEST_F(RoutineTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    Host* host = MakeHost();
    host->Invoke([&] { ++calls; }, 0.0f);
    EXPECT_EQ(calls, 0);
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    auto handle = host->Invoke([&] { ++calls; }, 0.1f);
    // 0.1 s is 6 frames of 1/60 s: not yet due after 5, due after the next.
    StepFrames(5);
    EXPECT_EQ(calls, 1);
    StepFrames(1);
    EXPECT_EQ(calls, 2);
    auto cancelled = world->InvokeDelayed([&] { ++calls; }, 0.0f);
    cancelled.Stop();
    StepFrames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(RoutineTest, ScaledTimeSlowsWaits) {
    auto frames = std::make_shared<std::vector<std::int64_t>>();
    world->GetTime().SetTimeScale(0.5f);
    MakeHost()->StartRoutine(Recorder(frames, world.get(), 0.1f, 1));
    StepFrames(20);
    // At half speed a frame adds 1/120 s of scaled time, so 0.1 s takes 12 frames.
    EXPECT_EQ(*frames, (std::vector<std::int64_t>{0, 12}));
}

}  // namespace
