// Building a sculpture from a picture: the cost must grow with the number of cubes (about 4x
// from 64x64 to 128x128), not with its square. Pictures of a few colours are what levels use;
// pictures where every pixel has its own colour are the worst case for the material search.
// The naive search (every pixel scans all cubes built so far) is timed alone beside it.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture2D.h"
#include "tools/ColorMaterialIndex.h"
#include "tools/Voxelizer.h"

namespace {

using engine::Color32;

enum class Palette { Level, Distinct };

std::shared_ptr<engine::Texture2D> MakePicture(int side, Palette palette) {
    std::mt19937 random(7u);
    std::vector<Color32> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(Color32{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                  static_cast<std::uint8_t>(random()), 255});
    std::vector<Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int i = 0; i < side * side; ++i) {
        if (palette == Palette::Level) {
            pixels.push_back(colours[static_cast<std::size_t>(i / 7 + i % side / 5) % colours.size()]);
        } else {
            pixels.push_back(Color32{static_cast<std::uint8_t>(i & 255),
                                     static_cast<std::uint8_t>((i >> 8) & 255),
                                     static_cast<std::uint8_t>(i >> 16), 255});
        }
    }
    return std::make_shared<engine::Texture2D>(side, side, std::move(pixels));
}

cubeshot::Voxelizer* MakeVoxelizer(engine::SceneObject& root, std::shared_ptr<engine::Texture2D> picture) {
    auto* voxelizer = root.AddComponent<cubeshot::Voxelizer>();
    voxelizer->imageToTrasform = std::move(picture);
    voxelizer->materialReference = std::make_shared<engine::Material>("Cube");
    return voxelizer;
}

// As the level loader does it: the tree is built before it joins the world.
void BM_VoxelizeDetached(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto picture = MakePicture(side, static_cast<Palette>(state.range(1)));
    for (auto _ : state) {
        auto root = engine::SceneObject::CreateDetached("Sculpture");
        MakeVoxelizer(*root, picture)->GenerateVoxelInstant();
        benchmark::DoNotOptimize(root->GetTransform().childCount());
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

// Built in a running world: every cube's collider joins the physics world as it is made.
void BM_VoxelizeInWorld(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto picture = MakePicture(side, static_cast<Palette>(state.range(1)));
    engine::World world;
    for (auto _ : state) {
        engine::SceneObject* root = world.CreateObject("Sculpture");
        MakeVoxelizer(*root, picture)->GenerateVoxelInstant();
        benchmark::DoNotOptimize(root->GetTransform().childCount());
        state.PauseTiming();
        world.DestroyImmediate(root);
        world.CollectGarbage();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

// The search alone, as the naive rule runs it: each new pixel scans the materials of every cube.
void BM_NaiveMaterialSearch(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto picture = MakePicture(side, static_cast<Palette>(state.range(1)));
    for (auto _ : state) {
        std::vector<engine::Color> cubes;
        cubes.reserve(picture->GetPixels32().size());
        for (const Color32& p : picture->GetPixels32()) {
            const engine::Color c = p.ToColor();
            const engine::Color* match = nullptr;
            for (const engine::Color& cube : cubes)
                if (cubeshot::SimilarFloat(cube.r, c.r) && cubeshot::SimilarFloat(cube.g, c.g) &&
                    cubeshot::SimilarFloat(cube.b, c.b)) {
                    match = &cube;
                    break;
                }
            cubes.push_back(match != nullptr ? *match : c);
        }
        benchmark::DoNotOptimize(cubes.data());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int palette : {0, 1})
        for (const int side : {64, 128}) b->Args({side, palette});
    b->ArgNames({"side", "distinct"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_VoxelizeDetached)->Apply(Sizes);
BENCHMARK(BM_VoxelizeInWorld)->Apply(Sizes);
BENCHMARK(BM_NaiveMaterialSearch)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
