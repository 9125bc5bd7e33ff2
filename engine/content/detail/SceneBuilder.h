#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentResolver.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/detail/Json.h"
#include "engine/content/detail/JsonFieldReader.h"

namespace engine::json_detail {

/// Builds detached object trees from the object descriptions of a scene or template file:
///     {"name": "Hole", "id": 3, "active": true, "layer": 8,
///      "position": [0, 1, 2], "rotation": [0, 0, 0, 1] or {"euler": [0, 90, 0]}, "scale": [1, 1, 1],
///      "components": [{"type": "CubeHole", "id": 4, "enabled": true, "fields": {...}}],
///      "children": [ ...objects... ]}
/// or a copy of a template, placed and named: {"template": "Holes/Hole", "name": ..., "position": ...}.
/// Local ids are unique within the file; {"ref": id} references are resolved once every object
/// exists, and only then are the records' `OnAfterDeserialize` hooks called, in the order the
/// records were read. A file builds at most `kMaxObjectsPerFile` objects (ContentLimits.h).
/// Touches no world, so it may run on a worker thread.
class SceneBuilder {
public:
    /// Called after each object with (built, total).
    using Progress = std::function<void(std::size_t, std::size_t)>;

    SceneBuilder(const ContentTypes& types, ContentResolver& resolver) : types_(types), resolver_(resolver) {}

    /// The objects of the array `node` (at JSON path `path`), as detached roots.
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildRoots(const Json& node, const std::string& path,
                                                                 const Progress& progress = {});
    /// One object description (a template file's root).
    Result<std::shared_ptr<SceneObject>> BuildOne(const Json& node, const std::string& path);

    /// Object descriptions in `node` (an array of objects) and their children, for progress.
    static std::size_t CountObjects(const Json& node);

    /// Stops a build between two objects (its result is then a failure).
    void Cancel() { cancelled_ = true; }

private:
    std::shared_ptr<SceneObject> BuildObject(const Json& node, const std::string& path);
    bool BuildComponent(SceneObject& object, const Json& node, const std::string& path);
    bool AddLocalId(const Json& owner, const std::string& path, Object& object);
    /// Counts `count` more objects for the file; false, with the fault at `path`, beyond the limit.
    bool CountBuilt(std::size_t count, const std::string& path, const std::string& what);
    /// Objects in the tree of template `root` (counted once per template).
    std::size_t TreeSize(const SceneObject& root);
    /// Resolves the local references, then makes the deferred `OnAfterDeserialize` calls.
    bool FinishFile();
    bool ResolveLocalRefs();
    void Fail(const std::string& path, const std::string& message);

    const ContentTypes& types_;
    ContentResolver& resolver_;
    std::string error_;
    std::unordered_map<std::int64_t, Object*> locals_;
    std::vector<PendingLocalRef> pending_;
    std::vector<AfterDeserializeCall> afterDeserialize_;
    std::size_t built_ = 0;
    /// Objects built for the file so far, template copies' objects included.
    std::size_t objects_ = 0;
    std::unordered_map<const SceneObject*, std::size_t> treeSizes_;
    std::size_t total_ = 0;
    Progress progress_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine::json_detail
