#pragma once

#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace cubeshot {

/// Liveness checks of scene objects and components, given as an engine::Ref (across frames)
/// or a raw pointer (within one call). An engine object is missing when the reference refers
/// to nothing or the world has destroyed it.
struct EngineObjectExtension {
    template <class T>
    static bool IsNull(const engine::Ref<T>& obj) {
        return !obj.IsAlive();
    }
    template <class T>
    static bool IsNull(const T* obj) {
        return IsGone(obj);
    }
    template <class T>
    static bool NotNull(const engine::Ref<T>& obj) {
        return obj.IsAlive();
    }
    template <class T>
    static bool NotNull(const T* obj) {
        return !IsGone(obj);
    }

    /// True only when the reference refers to nothing (a destroyed object counts as present);
    /// then `message` is written as an information line.
    template <class T>
    static bool IsNull(const engine::Ref<T>& obj, std::string_view message) {
        return Report(!obj.IsAssigned(), message);
    }
    template <class T>
    static bool IsNull(const T* obj, std::string_view message) {
        return Report(obj == nullptr, message);
    }

    /// True when destroyed or missing, with a warning naming the static type T.
    template <class T>
    static bool LogIfNull(const engine::Ref<T>& obj) {
        return LogState<T>(obj.IsAssigned(), obj.IsAlive());
    }
    template <class T>
    static bool LogIfNull(const T* obj) {
        return LogState<T>(obj != nullptr, !IsGone(obj));
    }
    /// True when alive; the same warnings as LogIfNull otherwise.
    template <class T>
    static bool LogNotNull(const engine::Ref<T>& obj) {
        return !LogIfNull(obj);
    }
    template <class T>
    static bool LogNotNull(const T* obj) {
        return !LogIfNull(obj);
    }

    /// Destroys a live scene object or component at the end of the frame; nothing otherwise.
    template <class T>
    static void DestroyNotNull(const engine::Ref<T>& obj) {
        DestroyNotNull(obj.Get());
    }
    template <class T>
    static void DestroyNotNull(T* obj) {
        if (IsGone(obj)) return;
        if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(AsObject(obj))) {
            sceneObject->GetWorld().Destroy(sceneObject);
        } else if (auto* component = dynamic_cast<engine::Component*>(AsObject(obj))) {
            if (component->HasWorld()) component->GetWorld().Destroy(component);
        }
    }

private:
    template <class T>
    static engine::Object* AsObject(T* obj) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return const_cast<std::remove_const_t<T>*>(obj);
        } else {
            return dynamic_cast<engine::Object*>(const_cast<std::remove_const_t<T>*>(obj));
        }
    }
    template <class T>
    static bool IsGone(const T* obj) {
        if (obj == nullptr) return true;
        const engine::Object* object = AsObject(obj);
        return object != nullptr && object->IsDestroyed();
    }
    static bool Report(bool missing, std::string_view message) {
        if (missing) engine::Log::Info(message);
        return missing;
    }
    template <class T>
    static bool LogState(bool assigned, bool alive) {
        if (alive) return false;
        if (assigned) {
            engine::Log::Warning("Object of type " + engine::TypeName<T>() +
                                 " has been destroyed. Here is null.");
        } else {
            engine::Log::Warning("Object of type " + engine::TypeName<T>() + " is real null.");
        }
        return true;
    }
};

}  // namespace cubeshot
