#pragma once

#include "engine/physics/Bullet.h"

namespace engine {

/// Bullet's dynamics world, without the work its continuous collision does for bodies that have
/// none of it. Each step Bullet integrates every moving body once more than it needs to, only to
/// compare the motion with the body's sweep threshold; the game's bodies have no threshold, so
/// that integration is skipped and what it leaves behind (the hit fractions) is set directly.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine
