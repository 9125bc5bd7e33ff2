#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace cubeshot {

/// One registered object, type-erased. `object` is the value as it was registered (a `T*`
/// stored under the key T, so it is cast back to exactly that type).
///
/// Engine objects are held weakly and count as gone once the world destroys them. Plain objects
/// registered through a `std::shared_ptr` are held weakly too; plain objects registered by raw
/// pointer are held as they are and must outlive their registration.
struct MediatorEntry {
    enum class Holding { Raw, Engine, Shared };

    void* object = nullptr;
    Holding holding = Holding::Raw;
    std::weak_ptr<const engine::Object> engineLife;
    std::weak_ptr<const void> sharedLife;

    bool IsEmpty() const { return object == nullptr; }
    bool IsAlive() const {
        if (object == nullptr) return false;
        switch (holding) {
            case Holding::Raw:
                return true;
            case Holding::Engine: {
                const auto life = engineLife.lock();
                return life && !life->IsDestroyed();
            }
            case Holding::Shared:
                return !sharedLife.expired();
        }
        return false;
    }
};

}  // namespace cubeshot
