#pragma once

#include "engine/core/Component.h"
#include "framework/PooledObjectType.h"

namespace cubeshot {

/// The pool's tag on every pooled copy: which pool the copy returns to.
class IPooledObject : public engine::ComponentOf<IPooledObject> {
public:
    PooledObjectType Type() const { return type; }
    void Type(PooledObjectType value) { type = value; }

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("type", type);
    }

private:
    PooledObjectType type = PooledObjectType::PistolBullet;
};

}  // namespace cubeshot
