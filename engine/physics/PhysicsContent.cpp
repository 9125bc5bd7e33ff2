/*
 * Enters four physics component classes in the content type table, each under a string literal
 * equal to its class name; renaming a class does not change its literal.
 */
#include "engine/physics/PhysicsContent.h"

#include "engine/content/ContentTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsContent(ContentTypes& types) {
    types.RegisterComponent<Rigidbody>("Rigidbody");
    types.RegisterComponent<BoxCollider>("BoxCollider");
    types.RegisterComponent<SphereCollider>("SphereCollider");
    types.RegisterComponent<PhysicsSettings>("PhysicsSettings");
}

}  // namespace engine
