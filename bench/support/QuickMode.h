#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bench_support {

/// The short mode of a scenario benchmark: with CUBESHOT_BENCH_QUICK set to anything but "" or
/// "0", every part runs with a few frames or rounds, only to show that it still runs (CI runs
/// each benchmark so). Its figures then mean nothing.
inline bool QuickMode() {
    const char* value = std::getenv("CUBESHOT_BENCH_QUICK");
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

/// `full` normally, `quick` in the short mode.
inline int Count(int full, int quick) {
    return QuickMode() ? quick : full;
}

/// Says so on the output in the short mode, so that nobody reads its figures.
inline void PrintQuickModeNotice() {
    if (QuickMode())
        std::printf(
            "Quick mode (CUBESHOT_BENCH_QUICK): a few frames of each part; the figures mean nothing\n\n");
}

}  // namespace bench_support
