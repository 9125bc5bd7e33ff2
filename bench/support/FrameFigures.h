#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/World.h"

namespace bench_support {

/// Frame-time figures of one run, in milliseconds.
struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
    double mean = 0;
};

inline Figures Summarise(std::vector<double> values) {
    Figures f;
    if (values.empty()) return f;
    std::sort(values.begin(), values.end());
    f.median = values[values.size() / 2];
    f.p95 = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    f.max = values.back();
    for (double v : values) f.mean += v;
    f.mean /= static_cast<double>(values.size());
    return f;
}

/// Steps one frame of `dt` seconds and returns its wall-clock cost.
inline double StepMs(engine::World& world, float dt) {
    const auto start = std::chrono::steady_clock::now();
    world.Step(dt);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench_support
