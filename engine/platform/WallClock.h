#pragma once

#include <chrono>

#include "engine/core/World.h"

namespace engine {

/// The wall clock as the world sees it: the system clock unless a test installs a subclass as a
/// world system. `Now(world)` is the one way to ask.
class WallClock : public WorldSystem {
public:
    ~WallClock() override = default;
    virtual std::chrono::system_clock::time_point Current() const { return std::chrono::system_clock::now(); }

    /// The installed clock's time, else the system clock's.
    static std::chrono::system_clock::time_point Now(const World& world) {
        const auto* clock = world.GetSystem<WallClock>();
        return clock != nullptr ? clock->Current() : std::chrono::system_clock::now();
    }
};

}  // namespace engine
