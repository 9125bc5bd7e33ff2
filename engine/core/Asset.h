#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

/// A configuration asset: read-only data shared by the components that refer to it.
/// Assets carry an explicit integer id, so their identity is the same from run to run.
class Asset : public Object {
public:
    ~Asset() override = default;

    int id() const { return id_; }
    void SetId(int id) { id_ = id; }
    /// The resource path the asset was loaded from ("ObjectPooler/PooledObjectsInfoAsset"); empty
    /// for assets made in code.
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    std::string LogName() const override { return path_; }

private:
    int id_ = 0;
    std::string path_;
};

/// Finds packaged resources by resource path. The content layer installs one in the world;
/// without one, nothing is found.
class ResourceProvider : public WorldSystem {
public:
    /// The asset at `path`, or null when there is none.
    virtual std::shared_ptr<Asset> LoadAsset(const std::string& path) = 0;
};

/// The asset at `path` if it exists and is of type T; null otherwise (no log line).
template <class T>
std::shared_ptr<T> LoadResource(World& world, const std::string& path) {
    auto* provider = world.GetSystem<ResourceProvider>();
    if (provider == nullptr) return nullptr;
    return std::dynamic_pointer_cast<T>(provider->LoadAsset(path));
}

}  // namespace engine
