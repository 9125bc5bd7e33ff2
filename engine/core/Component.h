#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;
class World;

/// Maps originals to their copies while an object tree is copied.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    /// The copy of `original`, or null when it lies outside the copied tree.
    Object* Find(const Object* original) const {
        const auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    template <class T>
    T* Remap(T* original) const {
        if (original == nullptr) return nullptr;
        const Object* base = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            base = original;
        } else {
            base = dynamic_cast<const Object*>(original);
        }
        auto* copy = Find(base);
        if (copy == nullptr) return original;  // references out of the tree stay as they are
        return dynamic_cast<T*>(copy);
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

/// A piece of behaviour or data attached to one scene object.
///
/// Lifecycle, in the common engine order: `Awake` (once, when the object first becomes active
/// in a world), `OnEnable`, `Start` (once, before the first `Update`), `FixedUpdate` (per
/// physics step), `Update`, `LateUpdate`, `OnDisable`, `OnDestroy`. Also: application pause
/// and quit, trigger contacts and layer changes.
///
/// Derive through `ComponentOf<Derived>` so copies of templates work. Do not call the base
/// class's `Update`, `LateUpdate` or `FixedUpdate`: the defaults take the component out of the
/// per-frame lists, which is how a component that never overrides them costs nothing.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& GetSceneObject() const { return *sceneObject_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    bool HasWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    std::string LogName() const override;

    /// Starts a routine owned by this component; it ends with the component's object (destroyed
    /// or deactivated). Refused with a warning while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();
    /// Calls `action` after `delay` seconds of game time (at least one frame later).
    RoutineHandle Invoke(std::function<void()> action, float delay);

    virtual std::shared_ptr<Component> Clone() const = 0;
    /// Points references into the copied tree at the copies.
    virtual void RemapReferences(const CloneMap&) {}

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// The object's physics layer changed.
    virtual void OnLayerChanged() {}

protected:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

private:
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;

    enum Callback : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

    SceneObject* sceneObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  ///< OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    std::uint8_t callbacks_ = kFixedUpdate | kUpdate | kLateUpdate;
    std::uint8_t listed_ = 0;  ///< per-frame lists the component is in
    int routineCount_ = 0;
};

/// The base to derive components from: supplies the copy operation.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
};

}  // namespace engine
