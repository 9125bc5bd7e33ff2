/*
 * Exercises ObjectPooler through a world and a captured log: how it builds its pools, hands copies
 * out, takes them back and answers bad requests. The fixture constructor writes two configuration
 * rows, ten PistolBullet copies and one Dollar copy, and files them in a small resource provider
 * under the path the pooler names. No pooler exists until a test calls Pooler() or adds one to a
 * scene object, so changes to rows, templates or resources have to come before that point. Tests
 * then judge the copies returned, the children of each pool's container and the log lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "WorldFixture.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"
#include "framework/FrameworkContent.h"
#include "framework/IPooledObject.h"
#include "framework/ObjectPooler.h"

namespace cubeshot {
namespace {

using engine::LogLevel;
using engine::SceneObject;

/// Stands in for the content layer's resources.
class TestResources final : public engine::ResourceProvider {
public:
    // An unknown path gives null rather than an exception, which is how a test can play a missing
    // configuration.
    std::shared_ptr<engine::Asset> LoadAsset(const std::string& path) override {
        const auto it = assets.find(path);
        return it == assets.end() ? nullptr : it->second;
    }
    std::map<std::string, std::shared_ptr<engine::Asset>> assets;
};

/// Counts its lifecycle calls, so tests see what the pool does to copies.
class Marker final : public engine::ComponentOf<Marker> {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class PoolTest : public testing_support::WorldFixture {
protected:
    // The members below are initialised before this body runs, so the templates, the info and the
    // provider are ready to be joined here. Only the bullet gets a Marker, so enable counts can be
    // read from bullet copies alone.
    PoolTest() {
        bulletTemplate->AddComponent<Marker>();
        // The fixture's shared_ptr members own the templates. This row has to stay first, because
        // the start limit test edits list[0] as the PistolBullet row.
        info->list.push_back(
            {PooledObjectType::PistolBullet, engine::Ref<SceneObject>(bulletTemplate.get()), 10});
        info->list.push_back({PooledObjectType::Dollar, engine::Ref<SceneObject>(dollarTemplate.get()), 1});
        resources.assets[ObjectPooler::PooledObjectsInfoPath] = info;
    }

    // The first call creates or finds the pooler and sets it up; later calls return the same one
    // while it lives.
    ObjectPooler& Pooler() { return ObjectPooler::Instance(*world); }
    std::vector<std::string> Warnings() const { return log.Messages(LogLevel::Warning); }

    std::shared_ptr<SceneObject> bulletTemplate = SceneObject::CreateDetached("Bullet");
    std::shared_ptr<SceneObject> dollarTemplate = SceneObject::CreateDetached("Dollar");
    std::shared_ptr<PooledObjectsInfo> info = std::make_shared<PooledObjectsInfo>();
    TestResources& resources = world->AddSystem<TestResources>();
};

TEST_F(PoolTest, InstanceCreatesAConfiguredPoolerWithInactiveCopiesUnderNamedContainers) {
    ObjectPooler& pooler = Pooler();
    EXPECT_EQ(pooler.GetSceneObject().name(), "ObjectPooler");
    EXPECT_TRUE(pooler.IsInitialized());
    EXPECT_EQ(&ObjectPooler::Instance(*world), &pooler);

    engine::Transform* container = pooler.GetTransform().Find("PistolBulletPool");
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->childCount(), 10);
    for (engine::Transform* copy : container->children()) {
        EXPECT_FALSE(copy->GetSceneObject().ActiveSelf());
        // The bullet template carries no IPooledObject, so a tag found here was put on by the
        // pooler.
        const auto* tag = copy->GetSceneObject().GetComponent<IPooledObject>();
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->Type(), PooledObjectType::PistolBullet);
    }
    EXPECT_NE(pooler.GetTransform().Find("DollarPool"), nullptr);
    EXPECT_TRUE(log.Empty());
}

TEST_F(PoolTest, StartCopiesBeyondTheLimitAreAContentErrorAndCutToTheLimitInCode) {
    testing_support::TempFolder folder;
    const auto file = folder / "assets" / "ObjectPooler" / "Huge.json";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the library reads it.
    std::ofstream(file) << R"({"type": "PooledObjectsInfo", "id": 1,
        "fields": {"list": [{"type": 0, "startNumber": 2147483647}]}})";
    engine::ContentLibrary library(folder.Path());
    RegisterFrameworkContent(library.Types());
    const auto loaded = library.ResolveAsset("ObjectPooler/Huge");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.Error(),
              file.string() +
                  ": $.fields.list[0].startNumber: expected a whole number from 0 to 1000, got the "
                  "number 2147483647");

    // Rows made in code keep the same limit.
    info->list[0].startNumber = std::numeric_limits<std::int32_t>::max();
    ObjectPooler& pooler = Pooler();
    EXPECT_EQ(pooler.IdleCount(PooledObjectType::PistolBullet), 1000u);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{
                  "Pool row for PistolBullet asks for 2147483647 start copies; 1000 are made."});
}

TEST_F(PoolTest, HandsOutCopiesInCreationOrderThenCreatesOne) {
    ObjectPooler& pooler = Pooler();
    engine::Transform* container = pooler.GetTransform().Find("PistolBulletPool");
    // Taken as a copy of the child list before anything is handed out, so it stays at the ten
    // start copies when the container grows to eleven.
    const std::vector<engine::Transform*> made = container->children();
    for (int i = 0; i < 10; ++i) {
        SceneObject* copy = pooler.GetObject(PooledObjectType::PistolBullet);
        ASSERT_EQ(copy, &made[static_cast<std::size_t>(i)]->GetSceneObject());
        EXPECT_TRUE(copy->ActiveSelf());
    }
    // The loop has emptied the queue of ten, so this eleventh request has to build a copy.
    SceneObject* extra = pooler.GetObject(PooledObjectType::PistolBullet);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetTransform().parent(), container);
    EXPECT_EQ(container->childCount(), 11);
    EXPECT_EQ(extra->GetComponent<Marker>()->enables, 2);  // created active, then handed out
}

TEST_F(PoolTest, ReturnedCopyComesBackAfterTheOlderIdleCopies) {
    ObjectPooler& pooler = Pooler();
    SceneObject* dollar = pooler.GetObject(PooledObjectType::Dollar);
    SceneObject* fresh = pooler.GetObject(PooledObjectType::Dollar);  // queue empty: a new one
    ASSERT_NE(dollar, fresh);
    // The order of the two returns is the point: the queue becomes fresh, dollar, and the next
    // requests must follow it. A last-in, first-out pool would give dollar first.
    EXPECT_TRUE(pooler.TrySendToPool(fresh));
    EXPECT_TRUE(pooler.TrySendToPool(dollar));
    EXPECT_FALSE(dollar->ActiveSelf());
    EXPECT_EQ(pooler.GetObject(PooledObjectType::Dollar), fresh);
    EXPECT_EQ(pooler.GetObject(PooledObjectType::Dollar), dollar);
}

TEST_F(PoolTest, RefusedReturnsWarnAndChangeNothing) {
    ObjectPooler& pooler = Pooler();
    SceneObject* copy = pooler.GetObject(PooledObjectType::Dollar);
    SceneObject* stranger = world->CreateObject("stranger");
    // Destroyed within this call, so the raw pointer is still valid memory.
    SceneObject* doomed = pooler.GetObject(PooledObjectType::PistolBullet);
    world->DestroyImmediate(doomed);

    struct Case {
        SceneObject* obj;
        std::string warning;
    };
    // Puts the copy back once with success, so that the first case below is a second return of an
    // idle copy.
    ASSERT_TRUE(pooler.TrySendToPool(copy));
    const std::vector<Case> cases{
        {copy, "The pool already contains the target."},
        {stranger, "SceneObject has no interface cubeshot::IPooledObject. The return to the pool failed."},
        {doomed, "SceneObject is null. The return to the pool failed."},
        {nullptr, "SceneObject is null. The return to the pool failed."},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_FALSE(pooler.TrySendToPool(c.obj)) << c.warning;
        EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
        // Together with the check above, this proves that a refusal logs its one warning and
        // nothing at another level.
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    // The Dollar copy counts once despite its refused second return. Of ten bullets, one was taken
    // and destroyed, which leaves 9.
    EXPECT_EQ(pooler.IdleCount(PooledObjectType::Dollar), 1u);
    EXPECT_EQ(pooler.IdleCount(PooledObjectType::PistolBullet), 9u);
    EXPECT_TRUE(stranger->ActiveSelf());
}

TEST_F(PoolTest, DestroyedHeadCopyIsReplacedByANewLiveOne) {
    ObjectPooler& pooler = Pooler();
    engine::Transform* container = pooler.GetTransform().Find("DollarPool");
    // The Dollar pool starts with one copy, so child 0 is also the head of its queue. Once it is
    // gone, the next request meets a dead entry with no idle copy behind it.
    world->Destroy(&container->GetChild(0)->GetSceneObject());
    StepFrames(1);
    SceneObject* copy = pooler.GetObject(PooledObjectType::Dollar);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsDestroyed());
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().parent(), container);
}

TEST_F(PoolTest, SceneSwitchLeavesNoDanglingInstance) {
    ObjectPooler& first = Pooler();
    // Kept as a number because the reference is unusable once the object is destroyed, and a new
    // pooler might even get the same address.
    const int firstId = first.GetInstanceID();
    world->Destroy(&first.GetSceneObject());
    StepFrames(1);
    ObjectPooler& second = Pooler();
    EXPECT_NE(second.GetInstanceID(), firstId);
    EXPECT_NE(second.GetObject(PooledObjectType::PistolBullet), nullptr);
}

TEST_F(PoolTest, ScenePoolerIsUsedAndInitialisedOnce) {
    SceneObject* object = world->CreateObject("Pools");
    auto* scenePooler = object->AddComponent<ObjectPooler>();
    // The info is given directly to the component and has to be there before Pooler() initialises
    // it.
    scenePooler->pooledObjectsInfo = info;
    EXPECT_FALSE(scenePooler->IsInitialized());
    EXPECT_EQ(&Pooler(), scenePooler);
    EXPECT_TRUE(scenePooler->IsInitialized());
    StepFrames(1);  // its Start does not build the pools again
    // One container for each of the two rows; a second build would add to them.
    EXPECT_EQ(object->GetTransform().childCount(), 2);
}

TEST_F(PoolTest, ScenePoolerStartsItselfOnItsFirstFrame) {
    auto* scenePooler = world->CreateObject("Pools")->AddComponent<ObjectPooler>();
    scenePooler->pooledObjectsInfo = info;
    // No call to Pooler() has happened yet, so the initialisation seen below comes from the frame
    // alone.
    StepFrames(1);
    EXPECT_TRUE(scenePooler->IsInitialized());
    EXPECT_EQ(&Pooler(), scenePooler);
}

TEST_F(PoolTest, TemplateTagIsReusedAndMissingConfigurationIsAnError) {
    // Deliberately the wrong type: the copy must end up with this one tag corrected to Dollar, not
    // with a second tag beside it.
    dollarTemplate->AddComponent<IPooledObject>()->Type(PooledObjectType::RPGBullet);
    ObjectPooler& pooler = Pooler();
    SceneObject* dollar = pooler.GetObject(PooledObjectType::Dollar);
    ASSERT_NE(dollar, nullptr);
    const auto tags = dollar->GetComponents<IPooledObject>();
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0]->Type(), PooledObjectType::Dollar);

    // No row names this type, so the request gives null and logs one error.
    EXPECT_EQ(pooler.GetObject(PooledObjectType::ExplosionVfx2), nullptr);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Missing pool configuration row for ExplosionVfx2"});
}

TEST_F(PoolTest, MissingResourceGivesAnEmptyPool) {
    // Has to come before Pooler(). The pooler still counts as initialised without its
    // configuration, and requests then give null.
    resources.assets.clear();
    ObjectPooler& pooler = Pooler();
    EXPECT_TRUE(pooler.IsInitialized());
    EXPECT_EQ(pooler.GetObject(PooledObjectType::PistolBullet), nullptr);
}

}  // namespace
}  // namespace cubeshot
