#pragma once

namespace engine {

class ContentTypes;

/// Registers the physics components content files may name: "Rigidbody", "BoxCollider",
/// "SphereCollider" and "PhysicsSettings".
void RegisterPhysicsContent(ContentTypes& types);

}  // namespace engine
