#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Result.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// What a reader asks for when a file refers to another file by resource path.
/// Implementations are safe to call from the scene-loading worker thread.
class ContentResolver {
public:
    /// The asset at `path` ("ObjectPooler/PooledObjectsInfoAsset"), loading it if needed; the
    /// error names the asset file and the fault.
    virtual Result<std::shared_ptr<Asset>> ResolveAsset(const std::string& path) = 0;
    /// The root of the template at `path` ("Weapons/Pistol"); templates are never attached to a
    /// world and live as long as the resolver.
    virtual Result<std::shared_ptr<SceneObject>> ResolveTemplate(const std::string& path) = 0;

protected:
    ~ContentResolver() = default;
};

}  // namespace engine
