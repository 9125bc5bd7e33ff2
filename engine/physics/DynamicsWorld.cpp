#include "engine/physics/DynamicsWorld.h"

namespace engine {

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    bool swept = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        swept = swept || body->getCcdSquareMotionThreshold() != 0;
    }
    if (swept && getDispatchInfo().m_useContinuous) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
}

}  // namespace engine
