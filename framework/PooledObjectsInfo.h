#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/PooledObjectType.h"

namespace cubeshot {

/// One pool configuration row: the kind, the template to copy and the copies made at start.
struct ObjectInfo {
    /// Copies one row may make at start: a level fires a few dozen bullets at a time, and every
    /// copy is a whole template copy.
    static constexpr std::int32_t kMaxStartNumber = 1000;

    PooledObjectType type = PooledObjectType::PistolBullet;
    /// Stored as "template" (a C++ keyword, hence the member's name).
    engine::Ref<engine::SceneObject> templateObject;
    std::int32_t startNumber = 0;

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("type", type);
        v.Field("template", templateObject);
        v.FieldInRange("startNumber", startNumber, 0, kMaxStartNumber);
    }
};

/// The pool's configuration asset (resource "ObjectPooler/PooledObjectsInfoAsset").
class PooledObjectsInfo : public engine::Asset {
public:
    std::vector<ObjectInfo> list;

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("list", list);
    }
};

}  // namespace cubeshot
