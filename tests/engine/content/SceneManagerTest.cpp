/*
 * Loads scenes into a running world, at once or in the background, and checks what survives, when
 * the change is announced and how failures are reported. The fixture puts a content library and a
 * scene manager into the world and writes a small scene to a temporary folder. Scene components
 * and the fixture's own subscription write into one shared journal, so the order of creation,
 * announcement and first frame can be read from a single list. Background loads need both frames
 * and real time, which StepUntil supplies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ContentTestTypes.h"
#include "TempFolder.h"
#include "WorldFixture.h"
#include "engine/content/SceneManager.h"

namespace {

using namespace content_test;

class SceneManagerTest : public testing_support::WorldFixture {
protected:
    SceneManagerTest() {
        // The journal is static and shared between tests, so it is emptied here and again in the
        // destructor.
        Spinner::Journal().clear();
        auto& content = world->AddSystem<engine::ContentLibrary>(folder.Path());
        RegisterTestContent(content.Types());
        // The scene manager takes a reference to the content library, so the library has to be
        // added first.
        scenes = &world->AddSystem<engine::SceneManager>(*world, content);
        WriteContent(folder.Path(), "scenes/Level.json",
                     R"({"objects": [{"name": "Level", "components": [{"type": "Spinner"}]}]})");
        // The announcement goes into the same journal as the spinner's own calls, which makes
        // their relative order visible. The search shows whether the new objects can already be
        // found at that moment.
        world->ActiveSceneChanged.Subscribe([this](engine::Scene, engine::Scene next) {
            Spinner::Journal().push_back("changed to " + next.name);
            foundOnChange = world->FindObjectOfType<Spinner>() != nullptr;
        });
    }
    ~SceneManagerTest() override { Spinner::Journal().clear(); }

    /// Steps frames until `done` holds (the worker thread needs real time), at most ~10 s.
    template <class Pred>
    void StepUntil(Pred done) {
        // Gives up without a failure after 2000 rounds of at least 5 ms each, so callers must
        // check the result themselves afterwards. The condition is tested before a frame is
        // stepped; if it already holds, no frame runs.
        for (int i = 0; i < 2000 && !done(); ++i) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    testing_support::TempFolder folder;
    engine::SceneManager* scenes = nullptr;
    bool foundOnChange = false;
};

TEST_F(SceneManagerTest, ALoadReplacesTheSceneButKeepsPersistentObjects) {
    auto* old = world->CreateObject("Old");
    auto* kept = world->CreateObject("Kept");
    world->CreateObject("KeptChild", &kept->GetTransform());
    world->DontDestroyOnLoad(kept);
    // The raw pointer must not be used once the object is destroyed; the reference can still be
    // asked whether it is alive.
    const engine::Ref<engine::SceneObject> oldRef(old);

    ASSERT_TRUE(scenes->LoadScene("Level").IsOk());
    // No frame was stepped since the call: outside a frame the load has finished by the time
    // LoadScene returns.
    EXPECT_FALSE(oldRef.IsAlive());
    EXPECT_FALSE(kept->IsDestroyed());
    // Only the parent was marked as persistent; the child stays with it.
    EXPECT_EQ(kept->GetTransform().childCount(), 1);
    EXPECT_EQ(world->ActiveScene().name, "Level");
    const auto roots = world->RootObjects(world->ActiveScene());
    // Kept is still alive but is not among the active scene's roots, so the loaded object is the
    // sole one.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Level");
    // Objects made while the new scene starts belong to it.
    world->CreateObject("Later");
    EXPECT_EQ(world->RootObjects(world->ActiveScene()).size(), 2u);

    ASSERT_TRUE(scenes->LoadScene("Level").IsOk());
    EXPECT_FALSE(kept->IsDestroyed());
    // The second load removes both the earlier Level object and Later, taking the count from 2
    // back to 1.
    EXPECT_EQ(world->RootObjects(world->ActiveScene()).size(), 1u);
}

TEST_F(SceneManagerTest, TheChangeIsAnnouncedAfterCreationAndBeforeTheFirstFrame) {
    class Loader : public engine::ComponentOf<Loader> {
    public:
        engine::SceneManager* scenes = nullptr;
        // Runs inside a frame, where success means that the request was accepted; the scene itself
        // changes at the end of that frame.
        void Start() override { ASSERT_TRUE(scenes->LoadScene("Level").IsOk()); }
    };
    auto* loader = world->CreateObject("Loader")->AddComponent<Loader>();
    loader->scenes = scenes;
    // The loader would otherwise go away with the scene that its own request replaces.
    world->DontDestroyOnLoad(&loader->GetSceneObject());

    StepFrames(1);  // the load is asked for within a frame and happens at its end
    EXPECT_EQ(Spinner::Journal(), (std::vector<std::string>{"Awake Level", "changed to Level"}));
    EXPECT_TRUE(foundOnChange);
    StepFrames(1);
    // Awake ran during the load, but Start waits for the next frame, after the announcement.
    EXPECT_EQ(Spinner::Journal().back(), "Start Level");
}

TEST_F(SceneManagerTest, ABackgroundLoadHoldsAtLessThanOneUntilActivationIsAllowed) {
    world->CreateObject("Old");
    auto operation = scenes->LoadSceneAsync("Level");
    // Set before a frame is stepped, so the load has no chance to activate the scene first.
    operation->SetAllowSceneActivation(false);
    bool completed = false;
    operation->Completed.Subscribe([&completed] { completed = true; });

    float last = 0.0f;
    StepUntil([&] {
        // The condition doubles as a check: it runs once per round and compares the progress with
        // that of the round before.
        EXPECT_GE(operation->Progress(), last);  // never goes back
        last = operation->Progress();
        return last > 0.8f;
    });
    ASSERT_GT(operation->Progress(), 0.8f);
    // Further frames must not complete the load while activation is withheld, even though the
    // preparation is over.
    StepFrames(30);
    EXPECT_LT(operation->Progress(), 1.0f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FALSE(completed);
    EXPECT_EQ(world->ActiveScene().name, "Untitled");
    EXPECT_TRUE(Spinner::Journal().empty());  // nothing of the new scene exists yet

    operation->SetAllowSceneActivation(true);
    StepFrames(1);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Failed());
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(world->ActiveScene().name, "Level");
    EXPECT_EQ(Spinner::Journal(), (std::vector<std::string>{"Awake Level", "changed to Level"}));
}

TEST_F(SceneManagerTest, BuildProgressFollowsTheObjectsBuilt) {
    std::string objects;
    // Each of the 200 roots has one unnamed child, which gives 400 objects. The comma goes before
    // each entry but the first.
    for (int i = 0; i < 200; ++i) objects += std::string(i ? "," : "") + R"({"name": "O", "children": [{}]})";
    WriteContent(folder.Path(), "scenes/Big.json", "{\"objects\": [" + objects + "]}");
    std::vector<float> reports;
    auto& content = *world->GetSystem<engine::ContentLibrary>();
    ASSERT_TRUE(content.BuildScene("Big", [&](float p) { reports.push_back(p); }));
    ASSERT_EQ(reports.size(), 2u + 400u + 1u);  // read, parsed, each object, done
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // Index 201 is the report after the 200th object: 0.15 + 0.75 * 200 / 400 = 0.525. The two
    // reports before the objects shift the index.
    EXPECT_NEAR(reports[2 + 199], 0.15f + 0.75f * 200.0f / 400.0f, 1e-5f);
    // Building ends at 0.9, not at 1. The last object already reaches 0.15 + 0.75 = 0.9, so the
    // closing report repeats that value and the list is sorted but not strictly rising.
    EXPECT_FLOAT_EQ(reports.back(), 0.9f);
}

TEST_F(SceneManagerTest, AFailedBackgroundLoadKeepsTheCurrentSceneAndSaysWhy) {
    world->CreateObject("Old");
    auto operation = scenes->LoadSceneAsync("Missing");
    StepUntil([&] { return operation->IsDone(); });
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Failed());
    EXPECT_NE(operation->Error().find("scenes/Missing.json: the file does not exist"), std::string::npos);
    // The whole list is compared, so the error must be logged exactly once and with the same text
    // that the operation carries.
    EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{operation->Error()});
    EXPECT_EQ(world->ActiveScene().name, "Untitled");
    EXPECT_EQ(world->RootObjects(world->ActiveScene()).size(), 1u);

    // A name that climbs out of the scenes folder is refused, and the active scene stays as it
    // was.
    EXPECT_FALSE(scenes->LoadScene("../Level").IsOk());
    EXPECT_EQ(world->ActiveScene().name, "Untitled");
}

TEST_F(SceneManagerTest, AWorldDestroyedDuringABackgroundLoadWaitsForTheWorker) {
    auto operation = scenes->LoadSceneAsync("Level");
    // No frame has run since the request, so the load cannot have completed. The operation is held
    // by the test and can still be asked after the world is gone.
    world.reset();
    EXPECT_FALSE(operation->IsDone());
}

}  // namespace
