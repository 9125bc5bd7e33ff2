/*
 * Checks single tweens: easing, delays, loops, early endings, rotation, jumps, punches, time scale
 * and slot reuse. A test starts a tween on a new object, lets StepFrames advance the world at 60
 * frames a second, and compares values at moments where the ease can be worked out by hand. Tweens
 * are held by handles that can go stale, so several tests act on ended handles and expect no
 * effect. Callbacks capture local counters by reference, which works because the counters live on
 * while the frames are stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Vector3;

// An angle in degrees as a signed turn in (-180, 180], so 359.99 reads as -0.01.
float Signed(float degrees) {
    // fmod keeps the sign of its argument, so d lies between -360 and 360 and one correction is
    // enough: 350 becomes -10, and -350 becomes 10. Exactly -180 turns into 180, which keeps the
    // range half open.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

class TweenTest : public testing_support::WorldFixture {
protected:
    engine::TweenSystem& tweens() { return engine::TweenSystem::Of(*world); }
    engine::Transform& MakeObject(const Vector3& position = Vector3(0.0f)) {
        engine::SceneObject* object = world->CreateObject("moved");
        object->GetTransform().SetLocalPosition(position);
        return object->GetTransform();
    }
};

TEST_F(TweenTest, MoveFollowsItsEaseAndEndsExactlyOnTarget) {
    struct Case {
        Ease ease;
        int frames;
        float x;  // of a move from 0 to 60 over one second
    };
    const Case cases[] = {
        {Ease::Linear, 30, 30.0f},   {Ease::Linear, 15, 15.0f},
        {Ease::OutQuad, 15, 26.25f},  // the default ease: 60 * 0.4375
        {Ease::InQuad, 30, 15.0f},   {Ease::OutBounce, 60, 60.0f},
    };
    for (const Case& c : cases) {
        // A new world drops the tweens of the previous case, some of which are still running. The
        // system is looked up through world on every call, so tweens() follows the replacement.
        world = std::make_unique<engine::World>(1);
        engine::Transform& t = MakeObject();
        int completed = 0;
        Tween tween = tweens().Move(t, Vector3(60.0f, 0.0f, 0.0f), 1.0f);
        // The OutQuad row leaves the ease unset, so it tests the default itself: a quarter of the
        // way in, 1 - 0.75 * 0.75 = 0.4375.
        if (c.ease != engine::kDefaultEase) tween.SetEase(c.ease);
        tween.OnComplete([&] { ++completed; });
        StepFrames(c.frames);
        EXPECT_NEAR(t.position().x, c.x, 1e-3) << engine::EaseName(c.ease) << " after " << c.frames;
        // Sixty frames fill the one second exactly, so the tween has to end on that very frame and
        // not one later.
        EXPECT_EQ(tween.IsActive(), c.frames < 60);
        EXPECT_EQ(completed, c.frames >= 60 ? 1 : 0);
    }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
    engine::Transform& t = MakeObject();
    tweens().LocalMove(t, Vector3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    StepFrames(15);
    EXPECT_EQ(t.localPosition().x, 0.0f);           // still waiting
    t.SetLocalPosition(Vector3(6.0f, 0.0f, 0.0f));  // moved during the delay
    // Fifteen frames finish the half-second delay and thirty run half the move: 6 + 4 / 2 = 8,
    // where a start at 0 would give 5.
    StepFrames(15 + 30);
    EXPECT_NEAR(t.localPosition().x, 8.0f, 1e-3);  // halfway from 6, not from 0
    StepFrames(30);
    EXPECT_EQ(t.localPosition().x, 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCountTheirRounds) {
    engine::Transform& restart = MakeObject();
    engine::Transform& yoyo = MakeObject();
    int steps = 0;
    int completed = 0;
    tweens()
        .LocalMove(restart, Vector3(1.0f, 0.0f, 0.0f), 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completed; });
    tweens()
        .LocalMove(yoyo, Vector3(1.0f, 0.0f, 0.0f), 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    // At mid-round both loop types pass 0.5, so this point cannot tell them apart; the five extra
    // frames below do. Frame 50 is two thirds into the round: restart shows 2/3, yoyo 1 - 2/3.
    StepFrames(45);  // 0.75 s: half way through the second round
    EXPECT_NEAR(restart.localPosition().x, 0.5f, 1e-3);
    EXPECT_NEAR(yoyo.localPosition().x, 0.5f, 1e-3);
    EXPECT_EQ(steps, 1);
    StepFrames(5);                                          // 0.833 s
    EXPECT_NEAR(restart.localPosition().x, 0.6667f, 1e-3);  // going out again
    EXPECT_NEAR(yoyo.localPosition().x, 0.3333f, 1e-3);     // coming back
    StepFrames(60);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(restart.localPosition().x, 1.0f);
    EXPECT_EQ(yoyo.localPosition().x, 0.0f);
}

TEST_F(TweenTest, CompleteAndKillTable) {
    enum class Action { Complete, KillCompleting, Kill };
    struct Case {
        Action action;
        bool endless;
        float x;  // of a linear move from 0 to 10 over 1 s, acted on after 0.25 s
        int completions;
    };
    // Fifteen frames of a linear one-second move stand at 2.5. A plain kill leaves the object
    // there, while completing jumps to 10 and reports once.
    const Case cases[] = {
        {Action::Complete, false, 10.0f, 1},
        {Action::KillCompleting, false, 10.0f, 1},
        {Action::Kill, false, 2.5f, 0},
        {Action::Complete, true, 10.0f, 1},  // an endless loop ends at the end of its round
        {Action::Kill, true, 2.5f, 0},
    };
    for (const Case& c : cases) {
        world = std::make_unique<engine::World>(1);
        engine::Transform& t = MakeObject();
        int completions = 0;
        Tween tween = tweens().LocalMove(t, Vector3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
        if (c.endless) tween.SetLoops(-1);
        tween.OnComplete([&] { ++completions; });
        StepFrames(15);
        if (c.action == Action::Complete) tween.Complete();
        if (c.action == Action::KillCompleting) tween.Kill(true);
        if (c.action == Action::Kill) tween.Kill();
        EXPECT_FALSE(tween.IsActive());
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-3);
        EXPECT_EQ(completions, c.completions);
        // A finished handle is inert: acting on it again changes nothing.
        tween.Complete();
        tween.Kill(true);
        // Sixty more frames would carry a single-round tween that was still alive past its end, to
        // 10 and one more completion.
        StepFrames(60);
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-3);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, AStaleHandleNeverTouchesTheTweenThatReusesItsSlot) {
    engine::Transform& a = MakeObject();
    engine::Transform& b = MakeObject();
    Tween first = tweens().LocalMove(a, Vector3(1.0f), 0.1f);
    StepFrames(10);
    // Asserted and not just expected, since the slot is free for the second tween only once the
    // first has ended.
    ASSERT_FALSE(first.IsActive());
    Tween second = tweens().LocalMove(b, Vector3(5.0f), 1.0f).SetEase(Ease::Linear);
    first.Kill();
    first.Complete();
    EXPECT_TRUE(second.IsActive());
    StepFrames(60);
    EXPECT_EQ(b.localPosition(), Vector3(5.0f));
}

TEST_F(TweenTest, DestroyedTargetsAndLinksEndTheirTweensWithoutCompleting) {
    engine::Transform& moved = MakeObject();
    engine::SceneObject* owner = world->CreateObject("owner");
    float value = 0.0f;
    int completions = 0;
    Tween move = tweens().Move(moved, Vector3(10.0f), 1.0f).OnComplete([&] { ++completions; });
    // The fade works on a plain float and has no transform as its target, so the link is what ties
    // it to the owner.
    Tween fade = tweens()
                     .To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                     .SetLink(*owner)
                     .OnComplete([&] { ++completions; });
    StepFrames(10);
    world->Destroy(&moved.GetSceneObject());
    world->Destroy(owner);
    StepFrames(1);
    // The value is taken after one step, so the test asks that the fade is still from then on, not
    // that it stops inside the call to Destroy.
    const float frozen = value;
    StepFrames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(value, frozen);
    move.Complete();  // dead: must not touch the destroyed transform
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, RotationsTurnTheShortWayAndEndOnTheAbsoluteAngles) {
    engine::Transform& t = MakeObject();
    t.SetLocalEulerAngles(Vector3(0.0f, 0.0f, 350.0f));
    tweens().LocalRotate(t, Vector3(0.0f, 0.0f, 30.0f), 1.0f).SetEase(Ease::Linear);
    // From 350 the short way to 30 is +40, and a quarter of it lands on 360, which may read as
    // 359.99 or 0.01; Signed brings both near 0. The long way would stand at 270 here.
    StepFrames(15);  // a quarter of +40 degrees
    EXPECT_NEAR(Signed(t.localEulerAngles().z), 0.0f, 1e-2);
    StepFrames(45);
    EXPECT_NEAR(t.localEulerAngles().z, 30.0f, 1e-3);

    // World rotation under a turned parent: the target is absolute, not an offset.
    engine::SceneObject* parent = world->CreateObject("parent");
    parent->GetTransform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
    engine::SceneObject* child = world->CreateObject("child", &parent->GetTransform());
    // A world angle of 100 under a parent at 90 leaves 10 locally; an offset would have ended at
    // 190 in the world.
    tweens().Rotate(child->GetTransform(), Vector3(0.0f, 0.0f, 100.0f), 0.25f);
    StepFrames(15);
    EXPECT_NEAR(child->GetTransform().eulerAngles().z, 100.0f, 1e-3);
    EXPECT_NEAR(child->GetTransform().localEulerAngles().z, 10.0f, 1e-3);
}

TEST_F(TweenTest, JumpsAndPunchesReturnToTheirPath) {
    engine::Transform& jumper = MakeObject();
    tweens().JumpLocal(jumper, Vector3(10.0f, 0.0f, 0.0f), 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    StepFrames(30);
    EXPECT_NEAR(jumper.localPosition().x, 5.0f, 1e-3);
    EXPECT_NEAR(jumper.localPosition().y, 2.0f, 1e-3);  // top of the arc
    StepFrames(30);
    EXPECT_EQ(jumper.localPosition(), Vector3(10.0f, 0.0f, 0.0f));

    engine::Transform& weapon = MakeObject(Vector3(1.0f, 2.0f, 3.0f));
    float mostBack = 0.0f;
    float mostForth = 0.0f;
    Tween punch = tweens()
                      .PunchPosition(weapon, Vector3(0.0f, 0.0f, -0.5f), 0.3f, 10, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnUpdate([&] {
                          // Offsets are taken from the start depth of 3, so the kick of -0.5 shows
                          // as a negative extreme and the rebound as a positive one.
                          mostBack = std::min(mostBack, weapon.localPosition().z - 3.0f);
                          mostForth = std::max(mostForth, weapon.localPosition().z - 3.0f);
                      });
    StepFrames(30);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(weapon.localPosition(), Vector3(1.0f, 2.0f, 3.0f));  // back at the start exactly
    EXPECT_LT(mostBack, -0.4f);                                    // the kick reaches nearly all of it
    EXPECT_GT(mostForth, 0.1f);                                    // and swings past the start
}

TEST_F(TweenTest, StepsWithScaledTime) {
    engine::Transform& t = MakeObject();
    world->GetTime().SetTimeScale(0.5f);
    tweens().LocalMove(t, Vector3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    // Sixty frames at half speed are 0.5 s of scaled time, half the move. A scale of zero then
    // holds it there while frames go on.
    StepFrames(60);
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-3);
    world->GetTime().SetTimeScale(0.0f);
    StepFrames(60);
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-3);
}

TEST_F(TweenTest, CallbacksMayEndTheirOwnTween) {
    engine::Transform& t = MakeObject();
    int updates = 0;
    int completions = 0;
    // Declared first because the update callback holds it by reference and needs the finished
    // handle; the callback runs on a later step, once the assignment is done.
    Tween tween;
    tween = tweens()
                .LocalMove(t, Vector3(10.0f), 1.0f)
                .OnUpdate([&] {
                    if (++updates == 3) tween.Complete();  // from inside: just ends it
                })
                .OnComplete([&] { ++completions; });
    StepFrames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, PooledSlotsAreReusedAndCapacityIsMadeUpFront) {
    // Both capacities count towards one pool: 225 + 225 = 450 slots.
    tweens().SetCapacity(225, 225);
    EXPECT_EQ(tweens().PoolSize(), 450u);
    std::vector<engine::Transform*> pieces;
    for (int i = 0; i < 225; ++i) pieces.push_back(&MakeObject());
    for (int wave = 0; wave < 4; ++wave) {
        for (engine::Transform* piece : pieces) {
            engine::Sequence spin = tweens().NewSequence();
            spin.Append(tweens().LocalRotate(*piece, Vector3(0.0f, 0.0f, 90.0f * wave), 0.1f));
            // This move stays outside the sequence, so a piece takes three slots: the sequence,
            // its spin and the move.
            tweens().LocalMove(*piece, Vector3(static_cast<float>(wave)), 0.2f);
        }
        EXPECT_EQ(tweens().ActiveSequences(), 225);
        EXPECT_EQ(tweens().ActiveTweens(), 450);  // the moves and the sequences' spins
        // The moves last 0.2 s, twelve frames; the thirteenth gives a margin, so the next wave
        // finds the slots free again.
        StepFrames(13);
        EXPECT_EQ(tweens().ActiveTweens() + tweens().ActiveSequences(), 0);
    }
    // A sequence and its child take two slots: 675 in use at the peak, so the pool grew once
    // beyond its capacity and then stayed put.
    EXPECT_EQ(tweens().PoolSize(), 675u);
}

}  // namespace
