/*
 * Builds registry entries from typed pointers and picks how an object's life is watched: through
 * the engine object for engine types, through a weak pointer for shared plain objects, not at all
 * for raw ones.
 */
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "framework/MediatorEntry.h"

namespace cubeshot {

/// The engine object behind `value`, if it is one.
template <class T>
const engine::Object* EngineObjectOf(const T* value) {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
        return value;
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const engine::Object*>(value);
    } else {
        return nullptr;
    }
}

/// The registry entry for `value` registered under T.
template <class T>
MediatorEntry MakeMediatorEntry(T* value) {
    MediatorEntry entry;
    // Converted from T* itself, not from the engine base, whose address can differ; lookups cast
    // back to T*.
    entry.object = const_cast<void*>(static_cast<const void*>(value));
    if (const engine::Object* object = EngineObjectOf<T>(value)) {
        entry.holding = MediatorEntry::Holding::Engine;
        entry.engineLife = object->weak_from_this();
    }
    return entry;
}

template <class T>
MediatorEntry MakeMediatorEntry(const std::shared_ptr<T>& value) {
    MediatorEntry entry = MakeMediatorEntry<T>(value.get());
    // Engine objects keep their own holding, since they can be destroyed while a shared_ptr still
    // owns them.
    if (value && entry.holding == MediatorEntry::Holding::Raw) {
        entry.holding = MediatorEntry::Holding::Shared;
        entry.sharedLife = std::shared_ptr<const void>(value);
    }
    return entry;
}

}  // namespace cubeshot
