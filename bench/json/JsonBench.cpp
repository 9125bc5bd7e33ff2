// Reading JSON as the game does, at sizes 4x apart: every step must cost about 4x (no reader may
// grow with the square of the members). Saves, the preference file and scene files each go
// through the whole path: the file read, decoding, parsing and filling the records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/content/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/JsonSaveLoad.h"
#include "persistence/LocalDb.h"
#include "persistence/SLComponent.h"

namespace {

using namespace cubeshot;

/// A private folder of the temporary folder, with the save service pointed at it.
class Folder {
public:
    Folder()
        : path_(std::filesystem::temp_directory_path() /
                ("cubeshot-bench-json-" + std::to_string(::getpid()) + "-" + std::to_string(count_++))) {
        std::filesystem::create_directories(path_);
        SLComponent::Configure({std::make_shared<const engine::DataFolder>(path_),
                                std::make_shared<engine::PreferenceStore>(path_ / "prefs.json")});
    }
    ~Folder() {
        SLComponent::Replace(nullptr);
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    static inline int count_ = 0;
    std::filesystem::path path_;
};

/// Writes a save whose upgrade table holds `pairs` entries; returns the file's size.
std::size_t WriteSave(const Folder& folder, int pairs) {
    ProjectData data;
    LocalDb::LoadOrCreate(data);
    for (int i = 0; i < pairs; ++i) data.upgradeDb->upgradeLvlData.emplace(i, i % 9);
    const auto text = BinaryEncryption::EncodeText(engine::WriteRecordJson(data).text);
    if (!engine::WriteFileAtomically(folder.Path() / ProjectData::kFileName, text)) return 0;
    return text.size();
}

void LoadSave(benchmark::State& state, int pairs) {
    Folder folder;
    const auto bytes = WriteSave(folder, pairs);
    if (bytes == 0 || bytes > JsonSaveLoad::kMaxFileBytes) return state.SkipWithError("no save written");
    state.SetLabel(std::to_string(bytes) + " bytes");
    for (auto _ : state) {
        ProjectData data;
        if (!LocalDb::LoadOrCreate(data)) return state.SkipWithError("the save did not load");
        benchmark::DoNotOptimize(data);
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}

void BM_LoadSave(benchmark::State& state) {
    LoadSave(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadSave)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

/// The largest save the game reads: 16 MiB of encoded text.
void BM_LoadSave16MiB(benchmark::State& state) {
    // About 100 encoded bytes a pair ({"key":123456,"value":7}, four digits a character).
    constexpr std::size_t kBudget = JsonSaveLoad::kMaxFileBytes - (64u << 10);
    int pairs = static_cast<int>(kBudget / 100);
    {
        Folder probe;
        const auto bytes = WriteSave(probe, pairs);
        if (bytes > 0) pairs = static_cast<int>(static_cast<double>(pairs) * kBudget / bytes);
    }
    LoadSave(state, pairs);
}
BENCHMARK(BM_LoadSave16MiB)->Unit(benchmark::kMillisecond);

void BM_LoadPreferences(benchmark::State& state) {
    Folder folder;
    const auto file = folder.Path() / "preferences.json";
    {
        std::ofstream out(file);
        out << "{\"entries\": [";
        for (int i = 0; i < state.range(0); ++i)
            out << (i ? "," : "") << "{\"key\": \"key " << i << "\", \"value\": \"value " << i << "\"}";
        out << "]}";
    }
    for (auto _ : state) {
        engine::PreferenceStore store(file);
        if (!store.HasKey("key 0")) return state.SkipWithError("the preferences did not load");
        benchmark::DoNotOptimize(store);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadPreferences)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

class Marker : public engine::ComponentOf<Marker> {
public:
    float speed = 1.0f;
    void Fields(engine::FieldVisitor& v) { v.Field("speed", speed); }
};

// Arg: JSON members. Each object description holds six (name, position, components, and the
// component's type, fields and speed), so 160k members stay inside a scene's object limit.
void BM_BuildScene(benchmark::State& state) {
    constexpr int kMembersPerObject = 6;
    const int objects = static_cast<int>(state.range(0)) / kMembersPerObject;
    Folder folder;
    std::filesystem::create_directories(folder.Path() / "scenes");
    {
        std::ofstream out(folder.Path() / "scenes" / "Wide.json");
        out << "{\"objects\": [";
        for (int i = 0; i < objects; ++i)
            out << (i ? "," : "") << "{\"name\": \"Cube " << i << "\", \"position\": [" << i
                << ", 1.5, -2], \"components\": [{\"type\": \"Marker\", \"fields\": {\"speed\": 0.25}}]}";
        out << "]}";
    }
    engine::ContentLibrary content(folder.Path());
    content.Types().RegisterComponent<Marker>("Marker");
    for (auto _ : state) {
        auto built = content.BuildScene("Wide");
        if (!built) return state.SkipWithError(built.Error().c_str());
        benchmark::DoNotOptimize(built);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildScene)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

/// A record whose object holds `members` members the record does not know (a save ignores them).
struct Small {
    int value = 0;
    void Fields(engine::FieldVisitor& v) { v.Field("value", value); }
};

void BM_ReadWideObject(benchmark::State& state) {
    std::string text = "{";
    for (int i = 0; i < state.range(0); ++i)
        text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"value\":7}";
    for (auto _ : state) {
        Small record;
        engine::RecordJsonReadOptions options;
        options.rejectUnknownMembers = false;
        if (!engine::ReadRecordJson(text, record, options)) return state.SkipWithError("not read");
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadWideObject)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
