/*
 * Hands out scene-object copies by kind and takes them back, so that idle copies are reused before
 * new ones are made. Instance or Start leads to one run of InitPool, which turns the configuration
 * rows into queues and fills them through StartCopies and InstantiateObject. GetObject then takes
 * from the front of a queue, and TrySendToPool puts a copy at the back, choosing the queue by the
 * IPooledObject tag that InstantiateObject wrote on it. Before InitPool has run there are no
 * pools, so both calls find nothing and fail.
 */
#include "framework/ObjectPooler.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ContentLimits.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "framework/IPooledObject.h"

namespace cubeshot {

// One reference for the whole process, whichever world is in use, so Instance compares worlds
// before it trusts the value.
engine::Ref<ObjectPooler> ObjectPooler::instance;

namespace {

// Formatted once, when the pooler is first used: the scene-object type by its short name, the
// pool tag by its full name.
const std::string& NullTargetWarning() {
    static const std::string text = engine::ShortTypeName(engine::TypeName<engine::SceneObject>()) +
                                    " is null. The return to the pool failed.";
    return text;
}
const std::string& NoInterfaceWarning() {
    static const std::string text = engine::ShortTypeName(engine::TypeName<engine::SceneObject>()) +
                                    " has no interface " + engine::TypeName<IPooledObject>() +
                                    ". The return to the pool failed.";
    return text;
}

// Counts the root and all its descendants, active or not, with an explicit stack instead of
// recursion. The result is at least 1, which StartCopies relies on when it divides by it.
std::size_t TreeSize(const engine::SceneObject& root) {
    std::size_t size = 0;
    std::vector<const engine::Transform*> open{&root.GetTransform()};
    while (!open.empty()) {
        const engine::Transform* transform = open.back();
        open.pop_back();
        ++size;
        for (const engine::Transform* child : transform->children()) open.push_back(child);
    }
    return size;
}

/// The copies `row` makes at start, within the row's limit and the pool's share of objects
/// (`copiedObjects`, the objects the earlier rows made, grows by this row's).
std::int32_t StartCopies(const ObjectInfo& row, std::size_t& copiedObjects) {
    const std::string kind = PooledObjectTypeName(row.type);
    // A negative start number becomes 0 and one above the row limit becomes the limit; either way
    // the mismatch is logged and loading goes on.
    std::int32_t copies = std::clamp(row.startNumber, 0, ObjectInfo::kMaxStartNumber);
    if (copies != row.startNumber)
        engine::Log::Error("Pool row for " + kind + " asks for " + std::to_string(row.startNumber) +
                           " start copies; " + std::to_string(copies) + " are made.");
    const engine::SceneObject* source = row.templateObject.Get();
    // A missing template counts as one object, which keeps the division below valid;
    // InstantiateObject reports the missing template itself.
    const std::size_t size = source != nullptr ? TreeSize(*source) : 1;
    // The inner minimum keeps the unsigned subtraction from wrapping once the share is used up.
    // Were the limit 1000, with 990 objects already counted and a template of 4 objects, room
    // would be 10 / 4 = 2: a row asking for 5 copies gets 2, and the running total becomes 998.
    const std::size_t room =
        (engine::kMaxObjectsPerFile - std::min(copiedObjects, engine::kMaxObjectsPerFile)) / size;
    if (static_cast<std::size_t>(copies) > room) {
        engine::Log::Error("Pool row for " + kind + " would make the pool hold more than " +
                           std::to_string(engine::kMaxObjectsPerFile) + " objects; " + std::to_string(room) +
                           " start copies are made.");
        copies = static_cast<std::int32_t>(room);
    }
    copiedObjects += static_cast<std::size_t>(copies) * size;
    return copies;
}

void LogMissingRow(PooledObjectType type) {
    engine::Log::Error("Missing pool configuration row for " + PooledObjectTypeName(type));
}

}  // namespace

ObjectPooler& ObjectPooler::Instance(engine::World& world) {
    // The remembered pooler is reused only while it is alive and belongs to this world; otherwise
    // the search below replaces it.
    if (ObjectPooler* current = instance.Get(); current != nullptr && &current->GetWorld() == &world)
        return *current;
    ObjectPooler* pooler = world.FindObjectOfType<ObjectPooler>();
    if (pooler != nullptr) {
        // A pooler found in a scene may not have had its Start called yet. Building the pools here
        // lets the caller use it at once, and the later Start returns early.
        if (!pooler->isInitialized) pooler->InitPool();
    } else {
        engine::SceneObject* object = world.CreateObject(ObjectPoolerName);
        pooler = object->AddComponent<ObjectPooler>();
        // The configuration has to be set before InitPool, which reads it a single time.
        pooler->pooledObjectsInfo = engine::LoadResource<PooledObjectsInfo>(world, PooledObjectsInfoPath);
        pooler->InitPool();
    }
    instance = engine::Ref<ObjectPooler>(pooler);
    return *pooler;
}

// Makes this pooler the current one only if it still has to be built; one already initialised
// through Instance leaves the reference alone.
void ObjectPooler::Start() {
    if (isInitialized) return;
    instance = engine::Ref<ObjectPooler>(this);
    InitPool();
}

void ObjectPooler::InitPool() {
    if (isInitialized) return;
    pools.clear();
    engine::World& world = GetWorld();
    std::size_t copiedObjects = 0;
    if (pooledObjectsInfo) {
        // Rows are handled in list order and share one object total, so earlier rows use up the
        // allowance first.
        for (const ObjectInfo& row : pooledObjectsInfo->list) {
            engine::SceneObject* container =
                world.CreateObject(PooledObjectTypeName(row.type) + PoolSuffix, &GetTransform());
            // A later row of the same kind replaces the earlier row's pool.
            Pool& pool = pools.insert_or_assign(row.type, Pool(engine::Ref<engine::SceneObject>(container)))
                             .first->second;
            const std::int32_t copies = StartCopies(row, copiedObjects);
            for (std::int32_t i = 0; i < copies; ++i)
                if (engine::SceneObject* copy = InstantiateObject(row.type, container))
                    pool.Objects.emplace_back(copy);
        }
    }
    // Set even when there is no configuration, so that such a pooler counts as built, with no
    // pools, and is not built again.
    isInitialized = true;
}

// Makes one inactive, tagged copy from the first row of the kind, under `parent` or without a
// parent when that is null. Returns null when the row, the template or the copy itself is missing;
// it does not queue the copy, which is left to the caller.
engine::SceneObject* ObjectPooler::InstantiateObject(PooledObjectType type, engine::SceneObject* parent) {
    const ObjectInfo* row = nullptr;
    if (pooledObjectsInfo) {
        const auto& list = pooledObjectsInfo->list;
        const auto it =
            std::find_if(list.begin(), list.end(), [type](const ObjectInfo& r) { return r.type == type; });
        if (it != list.end()) row = &*it;
    }
    if (row == nullptr) {
        LogMissingRow(type);
        return nullptr;
    }
    const engine::SceneObject* source = row->templateObject.Get();
    if (source == nullptr) {
        engine::Log::Error("Missing template in the pool configuration row for " + PooledObjectTypeName(type),
                           this);
        return nullptr;
    }
    engine::SceneObject* copy =
        GetWorld().Instantiate(*source, parent != nullptr ? &parent->GetTransform() : nullptr);
    if (copy == nullptr) return nullptr;
    // A tag that came with the template is reused, so a copy does not get a second one. Its kind
    // is overwritten in both cases, because TrySendToPool picks the queue from it.
    auto* tag = copy->GetComponent<IPooledObject>();
    if (tag == nullptr) tag = copy->AddComponent<IPooledObject>();
    tag->Type(type);
    copy->SetActive(false);
    return copy;
}

Pool* ObjectPooler::FindPool(PooledObjectType type) {
    const auto it = pools.find(type);
    return it == pools.end() ? nullptr : &it->second;
}

engine::SceneObject* ObjectPooler::GetObject(PooledObjectType type) {
    Pool* pool = FindPool(type);
    if (pool == nullptr) {
        LogMissingRow(type);
        return nullptr;
    }
    engine::SceneObject* copy = nullptr;
    if (!pool->Objects.empty()) {
        copy = pool->Objects.front().Get();
        // The head leaves the queue even if its object is gone, so a dead reference is met only
        // once.
        pool->Objects.pop_front();
    }
    // An empty queue, or a head destroyed meanwhile (the next queued copy is not tried).
    if (copy == nullptr) copy = InstantiateObject(type, pool->Container.Get());
    // Needed for both sources: queued copies and fresh ones from InstantiateObject are inactive.
    if (copy != nullptr) copy->SetActive(true);
    return copy;
}

bool ObjectPooler::TrySendToPool(engine::SceneObject* obj) {
    if (engine::IsMissing(obj)) {
        engine::Log::Warning(NullTargetWarning());
        return false;
    }
    const auto* tag = obj->GetComponent<IPooledObject>();
    if (tag == nullptr) {
        engine::Log::Warning(NoInterfaceWarning(), obj);
        return false;
    }
    Pool* pool = FindPool(tag->Type());
    if (pool == nullptr) {
        LogMissingRow(tag->Type());
        return false;
    }
    const engine::Ref<engine::SceneObject> ref(obj);
    // A linear scan of the idle copies. Without it, an object returned twice would sit in the
    // queue twice, and GetObject could give it to two callers at once.
    if (std::find(pool->Objects.begin(), pool->Objects.end(), ref) != pool->Objects.end()) {
        engine::Log::Warning("The pool already contains the target.", obj);
        return false;
    }
    // Joins at the back: with A and B idle, returning C gives A, B, C, and the next GetObject
    // takes A.
    pool->Objects.push_back(ref);
    obj->SetActive(false);
    return true;
}

// Counts queue entries only; copies handed out by GetObject have left the queue and are not
// included.
std::size_t ObjectPooler::IdleCount(PooledObjectType type) const {
    const auto it = pools.find(type);
    return it == pools.end() ? 0 : it->second.Objects.size();
}

}  // namespace cubeshot
