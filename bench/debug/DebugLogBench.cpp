// The log file's cost per message with a file that already holds `range(0)` messages: append
// only, so the figure should not grow with the file (rewriting the whole file per message made
// it grow linearly, and a run quadratic).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools/debug/DebugLogFile.h"

namespace {

void BM_DebugLogAppend(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("cubeshot-bench-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        cubeshot::DebugLogFile file(folder / "Debugger.txt");
        file.Begin("\nheader\n");
        const std::string entry = cubeshot::DebugLogFile::Entry(0, "Log", std::string(80, 'x'), "");
        for (int i = 0; i < state.range(0); ++i) file.Append(entry);
        for (auto _ : state) file.Append(entry);
        state.counters["file_kib"] =
            static_cast<double>(std::filesystem::file_size(folder / "Debugger.txt")) / 1024.0;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DebugLogAppend)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
