// Registry lookups, pool hand-outs and returns, and dictionary lookups: the per-shot costs.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "framework/SerializedDictionary.h"

namespace {

using namespace cubeshot;

class Service final : public engine::ComponentOf<Service>, public ISingleComponent {};
class Caller final : public engine::ComponentOf<Caller> {};

// Ignores the requested name and returns the same asset every time, so the pooler gets the
// benchmark's table whatever path it asks for.
class Resources final : public engine::ResourceProvider {
public:
    std::shared_ptr<engine::Asset> asset;
    std::shared_ptr<engine::Asset> LoadAsset(const std::string&) override { return asset; }
};

// The registry outlives each benchmark, so it is reset at both ends. The last reset comes before
// the local world, which holds the registered service, is destroyed.
void RegistryLookup(benchmark::State& state) {
    MC::ResetInstance();
    engine::World world;
    auto* service = world.CreateObject("service")->AddComponent<Service>();
    auto* caller = world.CreateObject("caller")->AddComponent<Caller>();
    MC::Instance().Add(service, SetMode::None);
    for (auto _ : state) {
        // Set to null in each iteration so that no lookup starts with the previous result.
        Service* found = nullptr;
        benchmark::DoNotOptimize(MC::Instance().GetSingleComponent(caller, found, true));
        benchmark::DoNotOptimize(found);
    }
    MC::ResetInstance();
}
BENCHMARK(RegistryLookup);

void PoolGetAndReturn(benchmark::State& state) {
    engine::World world;
    // This local owns the template and the table row only refers to it, so it must live until the
    // loop is over.
    auto bulletTemplate = engine::SceneObject::CreateDetached("Bullet");
    auto info = std::make_shared<PooledObjectsInfo>();
    info->list.push_back({PooledObjectType::PistolBullet,
                          engine::Ref<engine::SceneObject>(bulletTemplate.get()),
                          static_cast<std::int32_t>(state.range(0))});
    // The provider and its table must be in the world before the pooler is first asked for on the
    // next line.
    world.AddSystem<Resources>().asset = info;
    ObjectPooler& pooler = ObjectPooler::Instance(world);
    for (auto _ : state) {
        // Each copy goes back before the next is taken, so at most one is out and the idle count
        // is the same in every iteration.
        engine::SceneObject* copy = pooler.GetObject(PooledObjectType::PistolBullet);
        benchmark::DoNotOptimize(pooler.TrySendToPool(copy));
    }
}
// The duplicate check walks the queue, so the idle count matters.
BENCHMARK(PoolGetAndReturn)->Arg(10)->Arg(100);

// Keys are the multiples of 7 from 0 to 17493. The step of 7 modulo 17500 goes from 17493 back to
// 0, so every lookup finds an entry and all 2500 are visited in turn.
void DictionaryFind(benchmark::State& state) {
    SerializedDictionary<int, int> map;
    for (int i = 0; i < 2500; ++i) map.emplace(i * 7, i);
    int key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(key));
        key = (key + 7) % (2500 * 7);
    }
}
BENCHMARK(DictionaryFind);

}  // namespace

// Written out instead of using BENCHMARK_MAIN so that console logging is off before any benchmark
// runs and can't add to the timings.
int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
