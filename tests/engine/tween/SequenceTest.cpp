/*
 * Checks how a sequence lays tweens, pauses and callbacks on one timeline and plays, loops,
 * completes or kills them as a unit. Tests build a timeline through the tween system of the
 * fixture's world, advance it with StepFrames at 60 frames a second, then compare recorded events
 * and transform values. The order of building matters, because Append and Join place an item
 * relative to what is already there. Later tests cover ownership: nested tweens answer to their
 * sequence, and a linked object takes the sequence down with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::Vector3;

class SequenceTest : public testing_support::WorldFixture {
protected:
    engine::TweenSystem& tweens() { return engine::TweenSystem::Of(*world); }
    engine::Transform& MakeObject() { return world->CreateObject("piece")->GetTransform(); }
    // The callback holds this and the bare pointer, so it must not outlive the fixture, and the
    // name must stay valid until it runs; the callers pass string literals.
    std::function<void()> Record(const char* name) {
        return [this, name] { events.emplace_back(name); };
    }

    // c0 at 0.25, C ends at 0.5, A at 1, c1 at 1, c2 at 1.5, B at 2, then the sequence.
    Sequence BuildTimeline(engine::Transform& t) {
        Sequence s = tweens().NewSequence();
        // Append puts A at 0 to 1, so c1 lands at 1, and the pause then puts c2 at 1.5. Insert at
        // 0 makes B the latest tween, and Join starts C together with it at 0, not at the end of
        // the timeline, so C is over at 0.5. B's two seconds set the total length.
        s.Append(tweens().LocalMove(t, Vector3(1.0f), 1.0f).OnComplete(Record("A")))
            .AppendCallback(Record("c1"))
            .AppendInterval(0.5f)
            .AppendCallback(Record("c2"))
            .Insert(0.0f, tweens().LocalRotate(t, Vector3(0, 0, 90), 2.0f).OnComplete(Record("B")))
            .Join(tweens().Scale(t, 2.0f, 0.5f).OnComplete(Record("C")))
            .InsertCallback(0.25f, Record("c0"));
        s.OnComplete(Record("done"));
        return s;
    }

    std::vector<std::string> events;
};

TEST_F(SequenceTest, CallbacksFireInTimeOrderWhetherPlayedOrCompleted) {
    const std::vector<std::string> expected{"c0", "C", "A", "c1", "c2", "B", "done"};

    Sequence played = BuildTimeline(MakeObject());
    EXPECT_FLOAT_EQ(played.Duration(), 2.0f);
    StepFrames(130);
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(played.IsActive());

    events.clear();
    Sequence completed = BuildTimeline(MakeObject());
    // One frame brings the playhead to about 0.017 s, short of c0 at 0.25, so the jump still has
    // the whole list ahead of it.
    StepFrames(1);
    completed.Complete();  // one jump to the end passes every event in the same order
    EXPECT_EQ(events, expected);

    events.clear();
    engine::Transform& t = MakeObject();
    Sequence bigStep = BuildTimeline(t);
    tweens().Step(1.2f);  // one long frame: everything due by 1.2 s, in order
    EXPECT_EQ(events, (std::vector<std::string>{"c0", "C", "A", "c1"}));
    EXPECT_EQ(t.localPosition(), Vector3(1.0f));
    EXPECT_EQ(t.localScale(), Vector3(2.0f));
}

TEST_F(SequenceTest, UpdateCallbacksRunAfterTheChildrenMoved) {
    engine::Transform& flash = MakeObject();
    engine::Transform& cube = MakeObject();
    // This tween stands outside the sequence and is made before it. The exact comparison below
    // needs it to have moved the cube before the update callback copies the pose in the same
    // frame.
    tweens().LocalMove(cube, Vector3(0.0f, -5.0f, 0.0f), 0.5f).SetEase(Ease::Linear);
    Sequence s = tweens().NewSequence();
    int updates = 0;
    s.AppendInterval(1.0f).OnUpdate([&] {
        ++updates;
        flash.SetPositionAndRotation(cube.position(), cube.rotation());  // follow a falling cube
    });
    StepFrames(20);
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(flash.position(), cube.position());
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenReached) {
    engine::Transform& t = MakeObject();
    Sequence s = tweens().NewSequence();
    s.Append(tweens().LocalMove(t, Vector3(4.0f, 0, 0), 0.5f).SetEase(Ease::Linear))
        .Append(tweens().LocalMove(t, Vector3(10.0f, 0, 0), 0.5f).SetEase(Ease::Linear));
    // 45 frames are 0.75 s, a quarter second into the second tween. Starting from 4 gives 4 + 6 /
    // 2 = 7; a start read while building, at 0, would give 5.
    StepFrames(45);
    EXPECT_NEAR(t.localPosition().x, 7.0f, 1e-3);  // halfway from 4, where the first one ended
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineFromItsStart) {
    engine::Transform& t = MakeObject();
    int callbacks = 0;
    int rounds = 0;
    int completions = 0;
    Sequence s = tweens().NewSequence();
    s.Append(tweens().LocalMove(t, Vector3(1.0f, 0, 0), 0.5f).SetEase(Ease::Linear)).AppendCallback([&] {
        ++callbacks;
    });
    // The loop count is the total number of rounds, not of repeats after the first.
    s.SetLoops(3).OnStepComplete([&] { ++rounds; }).OnComplete([&] { ++completions; });
    StepFrames(45);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-3);  // back to the start, half way again
    EXPECT_EQ(callbacks, 1);
    StepFrames(60);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, EndlessPulseKilledCompletingEndsAtItsEndState) {
    engine::Transform& hint = MakeObject();
    int rounds = 0;
    Sequence pulse = tweens().NewSequence();
    pulse.Append(tweens().Scale(hint, 1.25f, 0.5f))
        .AppendInterval(0.1f)
        .Append(tweens().Scale(hint, 1.0f, 0.5f));
    pulse.SetLoops(-1).OnStepComplete([&] { ++rounds; });
    StepFrames(150);  // 2.5 s: two rounds of 1.1 s and part of a third
    EXPECT_EQ(rounds, 2);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_GT(hint.localScale().x, 1.05f);
    // The pulse is about 0.3 s into its round and still growing, so completing has to pass the
    // pause and the shrinking half to land on 1.
    pulse.Kill(true);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(hint.localScale(), Vector3(1.0f));
}

TEST_F(SequenceTest, GlowTurnsAFullCircleEveryRound) {
    engine::Transform& rays = MakeObject();
    Sequence glow = tweens().NewSequence();
    glow.Append(tweens().LocalRotate(rays, Vector3(0, 0, 180), 1.0f).SetEase(Ease::Linear))
        .Append(tweens().LocalRotate(rays, Vector3(0, 0, 360), 1.0f).SetEase(Ease::Linear));
    glow.SetLoops(-1);
    const float expected[] = {90.0f, 180.0f, 270.0f, 0.0f, 90.0f, 180.0f, 270.0f};
    for (const float z : expected) {
        StepFrames(30);
        // The small offset before fmod turns a reading such as 359.995 into 0.005, so an angle
        // just under a full turn compares as near 0 and not as 360.
        EXPECT_NEAR(std::fmod(rays.localEulerAngles().z + 0.01f, 360.0f), z + 0.01f, 0.05f);
    }
}

TEST_F(SequenceTest, AFlashThatReturnsItselfToThePoolEndsItsOwnSequence) {
    // The last callback disables the flash, whose OnDisable completes and kills the sequence.
    float alpha = 0.0f;
    int completions = 0;
    Sequence flash = tweens().NewSequence();
    flash.Append(tweens().To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.8f, 0.1f))
        .AppendInterval(0.1f)
        .Append(tweens().To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.1f))
        .AppendCallback([&] { flash.Kill(true); });
    flash.OnComplete([&] { ++completions; });
    // The kill comes at 0.3 s, after the second fade has brought alpha back to 0. The callback
    // holds the flash handle by reference, so the handle has to live until then.
    StepFrames(30);
    EXPECT_FALSE(flash.IsActive());
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(completions, 0);  // ended from inside its own callback: killed, not replayed
}

TEST_F(SequenceTest, ANestedTweenBelongsToItsSequence) {
    engine::Transform& t = MakeObject();
    Tween child = tweens().LocalMove(t, Vector3(3.0f), 1.0f);
    Sequence s = tweens().NewSequence();
    s.Append(child);
    EXPECT_TRUE(child.IsNested());
    child.Kill(true);  // ignored: the sequence plays, completes and kills it
    EXPECT_TRUE(child.IsActive());
    EXPECT_NE(t.localPosition(), Vector3(3.0f));

    Sequence other = tweens().NewSequence();
    other.Append(child);  // already in a sequence: refused
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    other.Append(s);
    EXPECT_TRUE(s.IsNested());
    s.Append(other);  // would hold itself: refused
    EXPECT_FALSE(other.IsNested());

    // The chain is now other, then s, then child, so one kill has to travel down two levels.
    other.Kill();  // takes its children with it
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, ALinkedSequenceDiesWithItsObjectWithoutItsCallbacks) {
    engine::Transform& popup = MakeObject();
    engine::SceneObject* hole = world->CreateObject("hole");
    int calls = 0;
    Sequence s = tweens().NewSequence();
    s.Append(tweens().Move(popup, Vector3(0.0f, 5.0f, -5.0f), 1.6f)).OnComplete([&] { ++calls; });
    // The link is to the hole, while the moved popup survives, so a popup that stops shows that
    // the link alone ended the move.
    s.SetLink(*hole);
    StepFrames(10);
    world->Destroy(hole);
    StepFrames(2);
    const Vector3 stopped = popup.position();
    EXPECT_FALSE(s.IsActive());
    s.Complete();
    StepFrames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(popup.position(), stopped);
}

}  // namespace
