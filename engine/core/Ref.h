#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

/// A weak handle to a world-owned object (or to an interface such an object implements).
///
/// It reads as empty once the object is destroyed, and never dangles. `Get()` returns a raw
/// pointer that is valid within the current call only: take it again after every `co_await`.
/// `IsAssigned()` tells a handle that was never set ("real null") from one whose object died.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : owner_(other.owner_), ptr_(other.ptr_) {}

    T* Get() const {
        if (ptr_ == nullptr) return nullptr;
        const auto owner = owner_.lock();
        if (!owner || owner->IsDestroyed()) return nullptr;
        return ptr_;
    }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// True when the handle was set to an object, alive or not.
    bool IsAssigned() const { return ptr_ != nullptr; }
    /// The pointer the handle was set to, even if that object is gone; for identity only.
    const void* Identity() const { return ptr_; }
    void Reset() {
        owner_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Identity() == other.Identity();
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

private:
    template <class U>
    friend class Ref;

    void Assign(T* object) {
        if (object == nullptr) return;
        const Object* base = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            base = static_cast<const Object*>(object);
        } else {
            base = dynamic_cast<const Object*>(object);
        }
        if (base == nullptr) return;
        owner_ = base->weak_from_this();
        ptr_ = object;
    }

    std::weak_ptr<const Object> owner_;
    T* ptr_ = nullptr;
};

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const noexcept {
        return std::hash<const void*>()(ref.Identity());
    }
};
