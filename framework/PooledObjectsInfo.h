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
    PooledObjectType type = PooledObjectType::PistolBullet;
    /// Stored as "template" (a C++ keyword, hence the member's name).
    engine::Ref<engine::SceneObject> templateObject;
    std::int32_t startNumber = 0;

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("type", type);
        v.Field("template", templateObject);
        v.Field("startNumber", startNumber);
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
