#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace cubeshot::collection_element {

// What "missing" means for an element of a list or array: a null pointer, a destroyed engine
// object, an empty engine::Ref or smart pointer. Plain values are never missing.

template <class E>
struct Traits {
    static constexpr bool kNullable = false;
    static bool IsMissing(const E&) { return false; }
};

template <class T>
struct Traits<T*> {
    static constexpr bool kNullable = true;
    static bool IsMissing(const T* e) {
        if (e == nullptr) return true;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return e->IsDestroyed();
        } else if constexpr (std::is_polymorphic_v<T>) {
            const auto* object = dynamic_cast<const engine::Object*>(e);
            return object != nullptr && object->IsDestroyed();
        } else {
            return false;
        }
    }
    static T* Get(T* e) { return e; }
};

template <class T>
struct Traits<engine::Ref<T>> {
    static constexpr bool kNullable = true;
    static bool IsMissing(const engine::Ref<T>& e) { return !e.IsAlive(); }
    static T* Get(const engine::Ref<T>& e) { return e.Get(); }
};

template <class T>
struct Traits<std::shared_ptr<T>> {
    static constexpr bool kNullable = true;
    static bool IsMissing(const std::shared_ptr<T>& e) { return Traits<T*>::IsMissing(e.get()); }
    static T* Get(const std::shared_ptr<T>& e) { return e.get(); }
};

template <class E>
bool IsMissing(const E& e) {
    return Traits<E>::IsMissing(e);
}

/// The object an element refers to (null when missing).
template <class E>
auto* Get(const E& e) {
    return IsMissing(e) ? nullptr : Traits<E>::Get(e);
}

}  // namespace cubeshot::collection_element
