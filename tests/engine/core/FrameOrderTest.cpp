// The frame's phases in the order World.h writes them down, recorded by a probe in one frame.
// Every phase runs in this frame; a swap of any two shows up as a different journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenSystem.h"

namespace {

using Journal = std::vector<std::string>;

/// Writes into the journal while `recording` is set.
struct Recorder {
    Journal lines;
    bool recording = false;
    void Note(const char* what) {
        if (recording) lines.push_back(what);
    }
};

/// On the dynamic body that starts inside the trigger: its own calls, a routine that notes every
/// frame, and a tween whose update notes; in the recorded frame's Update it destroys the doomed
/// object and posts an end-of-frame action.
class Probe final : public engine::ComponentOf<Probe> {
public:
    Recorder* recorder = nullptr;
    engine::Ref<engine::SceneObject> doomed;

    void Start() override {
        StartRoutine(EveryFrame(recorder));
        engine::TweenSystem::Of(GetWorld())
            .To([] { return 0.0f; }, [](float) {}, 1.0f, 100.0f)
            .OnUpdate([r = recorder] { r->Note("tween"); });
    }
    void FixedUpdate() override { recorder->Note("FixedUpdate"); }
    void OnTriggerEnter(engine::Collider&) override { recorder->Note("trigger"); }
    void Update() override {
        recorder->Note("Update");
        if (!recorder->recording) return;
        if (auto* object = doomed.Get()) GetWorld().Destroy(object);
        GetWorld().PostEndOfFrame([r = recorder] { r->Note("end of frame"); });
    }
    void LateUpdate() override { recorder->Note("LateUpdate"); }

private:
    static engine::Routine EveryFrame(Recorder* recorder) {
        for (;;) {
            co_await engine::NextFrame{};
            recorder->Note("routine");
        }
    }
};

class Doomed final : public engine::ComponentOf<Doomed> {
public:
    Recorder* recorder = nullptr;
    void OnDestroy() override { recorder->Note("destruction"); }
};

/// A system added after the physics and tween systems: their render and end-of-frame calls.
class SystemProbe final : public engine::WorldSystem {
public:
    explicit SystemProbe(Recorder& recorder) : recorder_(recorder) {}
    void Render() override { recorder_.Note("render"); }
    void EndOfFrame() override { recorder_.Note("systems' end of frame"); }

private:
    Recorder& recorder_;
};

using FrameOrderTest = testing_support::WorldFixture;

TEST_F(FrameOrderTest, OneFrameRunsItsPhasesInTheWrittenOrder) {
    Recorder recorder;
    engine::PhysicsSystem::Of(*world).SetGravity({0.0f, 0.0f, 0.0f});
    engine::TweenSystem::Of(*world);
    world->AddSystem<SystemProbe>(recorder);

    auto* zone = world->CreateObject("Zone");
    zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* body = world->CreateObject("Body");
    body->AddComponent<engine::Rigidbody>();
    body->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.5f));
    auto* doomed = world->CreateObject("Doomed");
    doomed->AddComponent<Doomed>()->recorder = &recorder;
    auto* probe = body->AddComponent<Probe>();
    probe->recorder = &recorder;
    probe->doomed = engine::Ref<engine::SceneObject>(doomed);

    StepFrames(1);  // 1/60 s: Start, but no fixed step yet (the first comes at 1/50 s)
    recorder.recording = true;
    StepFrames(1);  // the first fixed step: the body is inside the trigger
    EXPECT_EQ(recorder.lines, (Journal{"FixedUpdate", "trigger", "Update", "routine", "tween", "LateUpdate",
                                       "render", "destruction", "end of frame", "systems' end of frame"}));
}

}  // namespace
