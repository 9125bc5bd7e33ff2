#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentResolver.h"
#include "engine/content/ContentTypes.h"
#include "engine/core/Asset.h"

namespace engine {

/// The authored content folder: scenes, templates and configuration assets as JSON files.
///
///     <root>/scenes/<Name>.json       {"objects": [ ...object descriptions... ]}
///     <root>/templates/<path>.json    one object description (see detail/SceneBuilder.h)
///     <root>/assets/<path>.json       {"type": "PooledObjectsInfo", "id": 7, "fields": {...}}
///     <root>/<folder>/<path><ext>     an asset of a file format of its own, such as the PNG
///                                     pictures under pictures/ (see ContentTypes::RegisterFileAsset)
///
/// JSON assets and file assets share one set of resource paths: a path that names two files is
/// a fault.
///
/// A scene or template file builds at most `kMaxObjectsPerFile` objects (ContentLimits.h), and
/// running out of memory while loading is a content error like any other, never an abort.
///
/// Assets and templates are loaded on first request and kept for the library's lifetime
/// (templates are never attached to a world; copies are). Asset ids are unique across loaded
/// assets. Every fault gives one message naming the file, the JSON path and what was expected.
/// Register the content types (`Types()`) before loading anything; after that the library may
/// be used from any thread.
class ContentLibrary final : public ResourceProvider, public ContentResolver {
public:
    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary() override;

    /// The content folder beside the executable or in the source tree.
    static std::filesystem::path DefaultRoot();

    ContentTypes& Types() { return types_; }
    const ContentTypes& Types() const { return types_; }
    const std::filesystem::path& Root() const { return root_; }

    /// The asset at `path`, or null when it is missing, malformed (logged once, as an error) or
    /// the path is not a resource path.
    std::shared_ptr<Asset> LoadAsset(const std::string& path) override;
    Result<std::shared_ptr<Asset>> ResolveAsset(const std::string& path) override;
    Result<std::shared_ptr<SceneObject>> ResolveTemplate(const std::string& path) override;

    bool HasScene(const std::string& name) const;
    /// Reads, parses and builds the objects of scene `name`, detached; touches no world, so it
    /// may run on a worker thread. `progress` receives 0 to 1 as the work goes on; `cancel`
    /// stops the build between two objects.
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildScene(
        const std::string& name, const std::function<void(float)>& progress = {},
        const std::atomic<bool>* cancel = nullptr);

    /// Loads every asset file under assets/ and every file asset (pictures) and returns the
    /// message of each one that fails.
    std::vector<std::string> LoadAllAssets();
    /// The path of a loaded template whose root is `object`.
    std::optional<std::string> TemplatePathOf(const Object* object) const;

    /// The file a resource path of `folder` ("scenes", "templates", "assets") names.
    std::filesystem::path FileOf(const std::string& folder, const std::string& path) const;

private:
    struct NamedFile {
        std::filesystem::path file;
        const FileAssetType* type = nullptr;  // null for a JSON asset file
    };
    /// The existing files that resource path `path` names, the JSON asset file first.
    std::vector<NamedFile> FilesNamedBy(const std::string& path) const;
    Result<std::shared_ptr<Asset>> LoadAssetFile(const std::string& path);
    Result<std::shared_ptr<Asset>> LoadJsonAsset(const std::filesystem::path& file, const std::string& path);
    Result<std::shared_ptr<Asset>> LoadFileAsset(const FileAssetType& type, const std::filesystem::path& file,
                                                 const std::string& path);
    Result<std::shared_ptr<SceneObject>> LoadTemplateFile(const std::string& path);
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildSceneFile(
        const std::string& name, const std::function<void(float)>& progress, const std::atomic<bool>* cancel);

    std::filesystem::path root_;
    ContentTypes types_;
    mutable std::recursive_mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
    std::unordered_map<std::string, std::string> failedAssets_;
    std::unordered_map<int, std::string> assetIds_;
    std::unordered_set<std::string> loadingAssets_;
    std::unordered_map<std::string, std::shared_ptr<SceneObject>> templates_;
    std::unordered_map<std::string, std::string> failedTemplates_;
    std::unordered_set<std::string> loadingTemplates_;
};

}  // namespace engine
