// Reading, parsing and building a scene file, as the background load does on its worker.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLibrary.h"

namespace {

// The field names must match the keys WriteScene puts under "fields", and the registered type name
// must match its "type" value.
class Marker : public engine::ComponentOf<Marker> {
public:
    float speed = 1.0f;
    engine::Vector3 offset{0.0f};
    engine::Ref<engine::SceneObject> target;
    void Fields(engine::FieldVisitor& v) {
        v.Field("speed", speed);
        v.Field("offset", offset);
        v.Field("target", target);
    }
};

/// A scene of `count` objects, each with a child and a component referring to it.
std::filesystem::path WriteScene(int count) {
    // The process id in the folder name keeps two runs at the same time from sharing, or removing,
    // each other's files.
    const auto root =
        std::filesystem::temp_directory_path() / ("cubeshot-bench-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream out(root / "scenes" / "Big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < count; ++i) {
        // The comma goes before every object but the first. For i = 3 the component's target is
        // ref 3 and the child has id 3, so no id occurs twice in the file.
        out << (i ? "," : "") << "{\"name\": \"Cube " << i << "\", \"position\": [" << i << ", 1.5, -2],"
            << "\"components\": [{\"type\": \"Marker\", \"fields\": {\"speed\": 0.25, \"offset\": [1, 2, 3],"
            << "\"target\": {\"ref\": " << i << "}}}], \"children\": [{\"id\": " << i << "}]}";
    }
    out << "]}";
    // The stream closes as the function returns, so the text is completely written before the
    // caller reads it.
    return root;
}

void BM_BuildScene(benchmark::State& state) {
    const auto root = WriteScene(static_cast<int>(state.range(0)));
    engine::ContentLibrary content(root);
    content.Types().RegisterComponent<Marker>("Marker");
    for (auto _ : state) {
        auto built = content.BuildScene("Big");
        if (!built) state.SkipWithError(built.Error().c_str());
        benchmark::DoNotOptimize(built);
    }
    // Each object brings one child, hence the factor 2: with an argument of 2500, one iteration
    // counts as 5000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_BuildScene)->Arg(100)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
