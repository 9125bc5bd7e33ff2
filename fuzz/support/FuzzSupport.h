#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz_support {

/// True with CUBESHOT_FUZZ_LOG set: the log and the reasons for rejecting an input go to the
/// console, to see what a reproducer does.
inline bool Verbose() {
    static const bool verbose = std::getenv("CUBESHOT_FUZZ_LOG") != nullptr;
    return verbose;
}

/// The input as text; the log stays off the console (every rejected input logs a line).
inline std::string_view Input(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(Verbose()), true);
    (void)quiet;
    return {reinterpret_cast<const char*>(data), size};
}

/// Prints why an input was rejected, when verbose.
inline void Rejected(std::string_view why) {
    if (Verbose()) std::fprintf(stderr, "rejected: %.*s\n", static_cast<int>(why.size()), why.data());
}

/// A broken property of accepted input: stops the run, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace fuzz_support
