/*
 * Drives a keyframe clip and a camera rig through simulated time and checks the poses, events and
 * framing that result. The animator tests share a helper that builds a model with one trigger and
 * records the event names in a list, so that both the calls and their order can be compared. The
 * camera test chains three parts: a target group yields a weighted centre and radius, the rig
 * turns these into a goal position, and stepping the world moves the camera towards it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/CameraTargetGroup.h"

namespace {

using engine::Vector3;

class AnimatorTest : public testing_support::WorldFixture {
protected:
    /// A kick: back 1 unit by 0.1 s, home again at 0.3 s; events at 0 and 0.2 s.
    static std::shared_ptr<engine::AnimationClip> Kick() {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->keys = {{0.0f, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                      {0.1f, {0, 0, -1}, {-10, 0, 0}, {1, 1, 1.5f}},
                      {0.3f, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
        clip->events = {{0.0f, "ShootTrigger"}, {0.2f, "Undo"}};
        return clip;
    }

    // The non-zero rest position tells a pose added to the rest from one that replaces it: at the
    // 0.1 s key z is 3 - 1 = 2, not -1. Subscribing here, before a test sets the trigger, matters
    // because the clip's first event arrives during that call.
    engine::Animator& Make() {
        engine::SceneObject* object = world->CreateObject("Model");
        object->GetTransform().SetLocalPosition({1, 2, 3});
        auto* animator = object->AddComponent<engine::Animator>();
        animator->triggers.push_back({"ShootTrigger", Kick()});
        animator->EventCalled.Subscribe([this](std::string name) { events.push_back(name); });
        return *animator;
    }

    std::vector<std::string> events;
};

TEST_F(AnimatorTest, ATriggerPlaysItsClipAboutTheRestPoseAndCallsItsEventsOnce) {
    auto& animator = Make();
    ASSERT_TRUE(animator.SetTrigger("ShootTrigger"));
    EXPECT_EQ(events, std::vector<std::string>{"ShootTrigger"}) << "an event at 0 comes with the trigger";
    StepSeconds(0.05f);  // 3 frames: halfway to the first key
    const auto& transform = animator.GetTransform();
    // Halfway to the key at 0.1 s the offset is -0.5 and the scale is halfway from 1 to 1.5.
    EXPECT_NEAR(transform.localPosition().z, 3.0f - 0.5f, 1e-4f);
    EXPECT_NEAR(transform.localScale().z, 1.25f, 1e-4f);
    // The clip clock is now at 0.25 s, past the event at 0.2 s but short of the last key at 0.3 s.
    StepSeconds(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"ShootTrigger", "Undo"}));
    StepSeconds(0.2f);
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_EQ(transform.localPosition(), Vector3(1, 2, 3)) << "the last key is the rest pose";
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(AnimatorTest, ATriggerAgainRestartsAndAnUnknownNameIsRefused) {
    auto& animator = Make();
    animator.SetTrigger("ShootTrigger");
    StepSeconds(0.15f);
    animator.SetTrigger("ShootTrigger");
    EXPECT_EQ(animator.time(), 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"ShootTrigger", "ShootTrigger"})) << "Undo was not reached";
    EXPECT_FALSE(animator.SetTrigger("Reload"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Animator has no trigger Reload"));
    animator.GetSceneObject().SetActive(false);
    EXPECT_EQ(animator.GetTransform().localPosition(), Vector3(1, 2, 3)) << "deactivation restores the rest";
}

TEST_F(AnimatorTest, TheRigFramesTheWeightedGroupAndEasesTowardsIt) {
    engine::SceneObject* a = world->CreateObject("A");
    engine::SceneObject* b = world->CreateObject("B");
    a->GetTransform().SetPosition({-2, 0, 0});
    b->GetTransform().SetPosition({4, 0, 0});
    engine::SceneObject* groupObject = world->CreateObject("Group");
    auto* group = groupObject->AddComponent<engine::CameraTargetGroup>();
    // The weighted centre is (2 · -2 + 1 · 4) / 3 = 0. The radius has to reach the far side of the
    // farthest member, 4 + 1 = 5; the third entry would push it to 54 if it counted.
    group->members = {
        {engine::Ref<engine::Transform>(&a->GetTransform()), 2.0f, 1.0f},
        {engine::Ref<engine::Transform>(&b->GetTransform()), 1.0f, 1.0f},
        {engine::Ref<engine::Transform>(&b->GetTransform()), 0.0f, 50.0f}};  // weight 0: ignored
    Vector3 centre;
    float radius = 0.0f;
    ASSERT_TRUE(group->Bounds(centre, radius));
    EXPECT_EQ(centre, Vector3(0, 0, 0));
    EXPECT_EQ(radius, 5.0f);

    engine::SceneObject* eye = world->CreateObject("Camera");
    eye->AddComponent<engine::Camera>();
    auto* rig = eye->AddComponent<engine::CameraRig>();
    rig->targetGroup = engine::Ref<engine::CameraTargetGroup>(group);
    rig->damping = 0.2f;
    Vector3 goal;
    ASSERT_TRUE(rig->Goal(goal));
    EXPECT_NEAR(goal.x, 0.0f, 1e-4f);
    EXPECT_LT(goal.z, -5.0f);
    StepSeconds(0.2f);
    // The camera starts at z = 0, so this ratio is the share of the way covered; exponential
    // easing gives 1 - 1/e, about 0.632.
    const float covered = eye->GetTransform().position().z / goal.z;
    EXPECT_NEAR(covered, 0.63f, 0.03f) << "about 63 % of the way after one damping time";
    // This member now reaches 2 + 10 = 12 from the centre instead of 3, so the goal has to move
    // further back.
    group->members[0].radius = 10.0f;  // a weapon with a larger focus
    Vector3 wider;
    ASSERT_TRUE(rig->Goal(wider));
    EXPECT_LT(wider.z, goal.z) << "frames a larger area";
    rig->Snap();
    EXPECT_EQ(eye->GetTransform().position(), wider);
}

}  // namespace
