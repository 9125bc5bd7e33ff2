#pragma once

#include "engine/core/World.h"

namespace engine {

/// The haptics package: short impacts of the device's vibration motor. The host installs one
/// implementation as a world system; components reach it with `GetWorld().GetSystem<Haptics>()`
/// (none installed: no haptics). Main thread only.
class Haptics : public WorldSystem {
public:
    enum class Impact { Light, Medium, Heavy };

    ~Haptics() override = default;

    /// One impact haptic; no fallback vibration, no controller rumble.
    virtual void PlayImpact(Impact impact) = 0;
};

}  // namespace engine
