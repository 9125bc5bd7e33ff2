/*
 * Lets a component act through the scene object and world it is attached to: activity checks,
 * switching on and off, and routines. Switching on is handed to the world, while switching off
 * calls `OnDisable` directly.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

// Only the enabled flag is carried over; the scene object and lifecycle flags keep their defaults,
// so a copy starts unattached and not awoken.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Transform& Component::GetTransform() const {
    return sceneObject_->GetTransform();
}
World& Component::GetWorld() const {
    return sceneObject_->GetWorld();
}
bool Component::HasWorld() const {
    return sceneObject_ != nullptr && sceneObject_->WorldPtr() != nullptr;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && sceneObject_ != nullptr && sceneObject_->ActiveInHierarchy() && !IsDestroyed();
}

std::string Component::LogName() const {
    const std::string type = ShortTypeName(TypeNameOf(typeid(*this)));
    return sceneObject_ != nullptr ? sceneObject_->name() + " (" + type + ")" : type;
}

void Component::SetEnabled(bool enabled) {
    // A destroyed component still stores the flag but runs no hooks.
    if (enabled_ == enabled || IsDestroyed()) {
        enabled_ = enabled;
        return;
    }
    enabled_ = enabled;
    if (sceneObject_ == nullptr || !sceneObject_->ActiveInHierarchy() || !awoken_) return;
    if (enabled) {
        GetWorld().ComponentEnabled(*this);
    } else if (enabledCalled_) {
        // Cleared before the hook runs, so the state is already consistent if `OnDisable` calls
        // back in.
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // `HasWorld` must come first: it guards the `sceneObject_` dereference after it.
    if (!HasWorld() || !sceneObject_->ActiveInHierarchy() || IsDestroyed()) {
        Log::Warning("A routine cannot start on the inactive object '" +
                         (sceneObject_ ? sceneObject_->name() : std::string()) + "'.",
                     this);
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    if (HasWorld()) GetWorld().Routines().StopAllOwnedBy(this);
}

RoutineHandle Component::Invoke(std::function<void()> action, float delay) {
    return StartRoutine(DelayedCall(std::move(action), delay));
}

// The defaults report that the class does not use the per-frame call.
void Component::FixedUpdate() {
    // Clears one bit, for example 7 to 6, leaving the other two hooks listed.
    callbacks_ &= static_cast<std::uint8_t>(~kFixedUpdate);
}
void Component::Update() {
    callbacks_ &= static_cast<std::uint8_t>(~kUpdate);
}
void Component::LateUpdate() {
    callbacks_ &= static_cast<std::uint8_t>(~kLateUpdate);
}

}  // namespace engine
