#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Pool.h"
#include "framework/PooledObjectType.h"
#include "framework/PooledObjectsInfo.h"

namespace engine {
class World;
}

namespace cubeshot {

/// The object pool: per kind, a queue of inactive copies of a configured template.
///
/// Reached through `ObjectPooler::Instance(world)`, one of the game's static access points; it
/// takes the world because finding or creating the pooler needs one. Main thread only.
class ObjectPooler final : public engine::ComponentOf<ObjectPooler> {
public:
    static constexpr const char* PoolSuffix = "Pool";
    static constexpr const char* PooledObjectsInfoPath = "ObjectPooler/PooledObjectsInfoAsset";
    /// The name of a pooler created by code.
    static constexpr const char* ObjectPoolerName = "ObjectPooler";

    /// The pool in use in `world`: the current one if alive, else the first pooler of the loaded
    /// scenes (initialised if needed), else a new top-level object "ObjectPooler" configured from
    /// the resource at `PooledObjectsInfoPath` (no rows when the resource is missing).
    static ObjectPooler& Instance(engine::World& world);

    /// An active copy of the kind's template: the oldest idle one, or a new one when the queue
    /// is empty or its head was destroyed. Stays where it is in the hierarchy; the caller places
    /// it. Null, with an error line, for a kind without a configuration row.
    engine::SceneObject* GetObject(PooledObjectType type);
    /// Deactivates the copy and queues it again; false, with a warning, for a missing object, an
    /// object the pool did not make and one that is already queued.
    bool TrySendToPool(engine::SceneObject* obj);

    /// Builds the pools from `pooledObjectsInfo`; runs once.
    void InitPool();
    bool IsInitialized() const { return isInitialized; }
    /// Idle copies of a kind (0 for a kind without a pool).
    std::size_t IdleCount(PooledObjectType type) const;

    ObjectPooler() = default;
    /// A copy is a new, uninitialised pooler with the same configuration.
    ObjectPooler(const ObjectPooler& other)
        : ComponentOf(other), pooledObjectsInfo(other.pooledObjectsInfo) {}

    void Start() override;

    template <class Visitor>
    void Fields(Visitor& v) {
        v.Field("pooledObjectsInfo", pooledObjectsInfo);
    }

    std::shared_ptr<PooledObjectsInfo> pooledObjectsInfo;

private:
    engine::SceneObject* InstantiateObject(PooledObjectType type, engine::SceneObject* parent);
    Pool* FindPool(PooledObjectType type);

    std::unordered_map<PooledObjectType, Pool> pools;
    bool isInitialized = false;

    static engine::Ref<ObjectPooler> instance;
};

}  // namespace cubeshot
