#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsBody;
class PhysicsSystem;

/// How `AddForce` and `AddTorque` apply their argument (values as stored in content).
enum class ForceMode : std::int32_t {
    Force = 0,           ///< continuous: newtons over the next physics step
    Impulse = 1,         ///< at once, mass-dependent
    VelocityChange = 2,  ///< at once, ignoring mass
    Acceleration = 5,    ///< continuous, ignoring mass
};

/// Axes a body may not move or turn about, in world space (flags, values as stored in content).
enum class RigidbodyConstraints : std::int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) ==
           static_cast<std::int32_t>(flag);
}

/// Makes the collider on the same object a simulated body.
///
/// A kinematic body is moved only by its transform (the engine's placement is the truth); a
/// dynamic one is moved by the simulation, which writes its pose back to the transform after
/// every physics step. Setting the transform of a dynamic body teleports it.
///
/// Debris handling: a dynamic body that has stayed calm for a while is parked as a static
/// collider and brought back when anything near it changes (an impact, a removal, its support
/// moving away, a force or velocity given to it). From the outside it reads as a sleeping body
/// (`IsSleeping`, zero velocity); `SetFreezeWhenCalm(false)` keeps a body out of it.
class Rigidbody final : public ComponentOf<Rigidbody> {
public:
    Rigidbody() = default;
    /// A copy keeps the settings and belongs to no physics world.
    Rigidbody(const Rigidbody& other);

    /// Kilograms; values below 1e-7 are raised to it.
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    /// Switching takes the body out of the simulation, changes it and puts it back.
    void SetIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Per-second damping of the linear and angular velocity (0 = none); negatives count as 0.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeWhenCalm() const { return freezeWhenCalm_; }
    void SetFreezeWhenCalm(bool freeze);

    /// World units per second; zero for kinematic, sleeping or unattached bodies.
    Vector3 velocity() const;
    /// Ignored by kinematic bodies.
    void SetVelocity(const Vector3& velocity);
    /// Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);

    /// Ignored by kinematic bodies; wakes a sleeping one.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    /// The configured settings. Content fills a detached body's members directly; on an
    /// attached one use the setters.
    void Fields(FieldVisitor& v) {
        v.Field("mass", mass_);
        v.Field("drag", drag_);
        v.Field("angularDrag", angularDrag_);
        v.Field("useGravity", useGravity_);
        v.Field("isKinematic", isKinematic_);
        v.Field("constraints", constraints_);
        v.Field("freezeWhenCalm", freezeWhenCalm_);
    }
    /// Values read from content are taken as the setters take them (mass raised to its
    /// minimum, negative drags as 0, unknown constraint bits dropped).
    void OnAfterDeserialize();

private:
    friend class PhysicsSystem;

    PhysicsSystem* system_ = nullptr;
    PhysicsBody* body_ = nullptr;  ///< set by the physics system while attached to a collider
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeWhenCalm_ = true;
};

}  // namespace engine
