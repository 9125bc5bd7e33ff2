// The save file's cost: encoding, a whole save (atomic write with flushes) and a whole load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/content/RecordJson.h"
#include "engine/core/Log.h"
#include "persistence/BinaryEncryption.h"
#include "persistence/LocalDb.h"
#include "persistence/SLComponent.h"

namespace {

using namespace cubeshot;

/// A player well into the game: many upgrade levels and skins.
ProjectData Player() {
    ProjectData data;
    LocalDb::LoadOrCreate(data);
    data.levelsDb->currentLevel = 140;
    data.playerDb->moneyAmount.Value(123456);
    for (int i = 0; i < 12; ++i) data.playerDb->usedWeaponSkinsIds.push_back("skin_" + std::to_string(i));
    // The levels cycle through 0 to 8, so key 8 gets 8, key 9 gets 0 and key 59 gets 5.
    for (int i = 0; i < 60; ++i) data.upgradeDb->upgradeLvlData.emplace(i, i % 9);
    return data;
}

// Points the shared SLComponent at a temporary directory for as long as the object lives. The
// process id in the name keeps parallel runs apart; benchmarks within one process reuse the same
// path one after another, each removing it at the end.
class Folder {
public:
    Folder()
        : path_(std::filesystem::temp_directory_path() / ("cubeshot-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
        SLComponent::Configure({std::make_shared<const engine::DataFolder>(path_),
                                std::make_shared<engine::PreferenceStore>(path_ / "prefs.json")});
    }
    ~Folder() {
        // The component goes first, so that it is no longer installed when its directory is
        // deleted.
        SLComponent::Replace(nullptr);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_;
};

void BM_WriteJson(benchmark::State& state) {
    auto data = Player();
    for (auto _ : state) benchmark::DoNotOptimize(engine::WriteRecordJson(data).text);
}
BENCHMARK(BM_WriteJson);

void BM_EncodeAndDecode(benchmark::State& state) {
    auto data = Player();
    // Built once before the loop, so the JSON writing stays out of the measured time.
    const auto text = engine::WriteRecordJson(data).text;
    state.SetLabel(std::to_string(text.size()) + " characters of JSON");
    for (auto _ : state) {
        // Decoding needs this iteration's encoded result, so the reported time is the sum of both
        // directions.
        auto encoded = BinaryEncryption::EncodeText(text);
        benchmark::DoNotOptimize(BinaryEncryption::DecodeText(encoded));
    }
}
BENCHMARK(BM_EncodeAndDecode);

void BM_SaveWithFlush(benchmark::State& state) {
    // Must precede the save calls: its constructor configures the instance they use.
    Folder folder;
    auto data = Player();
    for (auto _ : state) benchmark::DoNotOptimize(SLComponent::Instance().TrySave(data));
}
BENCHMARK(BM_SaveWithFlush)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    Folder folder;
    auto data = Player();
    // One untimed save gives the loop something to load.
    SLComponent::Instance().TrySave(data);
    for (auto _ : state) {
        // A fresh record each time keeps one load's contents out of the next; creating and
        // destroying it counts towards the measured time.
        ProjectData loaded;
        benchmark::DoNotOptimize(SLComponent::Instance().TryLoad(loaded));
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
