/*
 * Turns resource paths and scene names into loaded objects by reading files under one root folder.
 * Assets and templates pass a resolve step that checks the path, takes the mutex, looks up past
 * successes and failures, and only then reads the file and stores the outcome. A file that refers
 * to another re-enters that step on the same thread, hence the recursive mutex and the sets of
 * paths in progress. Scenes are built anew on each request and not kept. The type table has no
 * lock of its own, so registration must come before loading.
 */
#include "engine/content/ContentLibrary.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <set>
#include <stdexcept>

#include "engine/content/ContentPath.h"
#include "engine/content/detail/Json.h"
#include "engine/content/detail/JsonFieldReader.h"
#include "engine/content/detail/SceneBuilder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using json_detail::Json;

// 64u << 20 is 67,108,864 bytes; a file of exactly that size is still accepted.
constexpr std::size_t kMaxContentFileBytes = 64u << 20;

Result<std::string> ReadContentFile(const std::filesystem::path& file) {
    using R = Result<std::string>;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return R::Fail(file.string() + ": the file does not exist");
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    const auto size = std::filesystem::file_size(file, error);
    if (error) return R::Fail(file.string() + ": the file cannot be read: " + error.message());
    if (size > kMaxContentFileBytes) return R::Fail(file.string() + ": the file is larger than 64 MiB");
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A failed open also ends here, as does a file that shrank after its size was taken: read()
    // fails unless it gets all `size` bytes.
    if (!in.read(text.data(), static_cast<std::streamsize>(size)))
        return R::Fail(file.string() + ": the file cannot be read");
    return R::Ok(std::move(text));
}

Result<Json> ParseFile(const std::filesystem::path& file, const std::string& text) {
    auto parsed = json_detail::Parse(text);
    if (!parsed) return Result<Json>::Fail(file.string() + ": " + parsed.Error());
    return parsed;
}

/// Runs `load`; running out of memory while it runs (content that is too large for this machine)
/// becomes a content error about `file` instead of an abort.
template <class R, class Load>
R CatchingAllocation(const std::filesystem::path& file, Load&& load) {
    try {
        return load();
    } catch (const std::bad_alloc&) {
        return R::Fail(file.string() + ": there is not enough memory to load the file");
    } catch (const std::length_error&) {
        // Strings and vectors throw length_error when asked to grow past their maximum size, which
        // is a different case from the allocator running out.
        return R::Fail(file.string() + ": the file describes more data than can be held");
    }
}

// The members of an asset file that are needed before its type is known. A default id of 0 cannot
// be told from a written 0, so LoadJsonAsset tests for presence on the JSON itself.
struct AssetHeader {
    std::string type;
    std::int32_t id = 0;
    void Fields(FieldVisitor& v) {
        v.Field("type", type);
        v.Field("id", id);
    }
};

}  // namespace

ContentLibrary::ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

ContentLibrary::~ContentLibrary() = default;

// Walks up from the executable's folder and takes the nearest match: for /opt/app/bin/run it tries
// /opt/app/bin, /opt/app, /opt and then /. Asking for content/scenes keeps a folder that merely
// happens to be called content from matching.
std::filesystem::path ContentLibrary::DefaultRoot() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "content" / "scenes", error)) return dir / "content";
            // The parent of "/" is "/" again, so without this break the loop would never end.
            if (dir == dir.root_path()) break;
        }
    }
    return std::filesystem::path(CUBESHOT_SOURCE_DIR) / "content";
}

// Only joins the parts and checks nothing; validate `path` before opening the result, because
// joining an absolute path would discard the root. The extension is appended, not replaced, so
// "a.b" gives "a.b.json".
std::filesystem::path ContentLibrary::FileOf(const std::string& folder, const std::string& path) const {
    return root_ / folder / (path + ".json");
}

std::shared_ptr<Asset> ContentLibrary::LoadAsset(const std::string& path) {
    if (!IsValidResourcePath(path)) return nullptr;
    std::lock_guard lock(mutex_);
    if (const auto it = assets_.find(path); it != assets_.end()) return it->second;
    if (failedAssets_.contains(path)) return nullptr;
    // A path that names no file returns null without a log line and is not recorded as failed, so
    // a later call looks on disk again.
    if (FilesNamedBy(path).empty()) return nullptr;
    // Locks the mutex a second time on this thread, which the recursive mutex allows.
    auto loaded = ResolveAsset(path);
    if (!loaded) {
        Log::Error(loaded.Error());
        return nullptr;
    }
    return loaded.Value();
}

Result<std::shared_ptr<Asset>> ContentLibrary::ResolveAsset(const std::string& path) {
    using R = Result<std::shared_ptr<Asset>>;
    if (const auto problem = ResourcePathProblem(path); !problem.empty())
        return R::Fail("\"" + path + "\" is not a resource path: " + problem);
    // Held for the whole load, so two threads asking for the same path cannot both load it; the
    // second waits and finds the stored result.
    std::lock_guard lock(mutex_);
    if (const auto it = assets_.find(path); it != assets_.end()) return R::Ok(it->second);
    // Failures are kept for the library's lifetime: repairing the file on disk has no effect until
    // a new library is made.
    if (const auto it = failedAssets_.find(path); it != failedAssets_.end()) return R::Fail(it->second);
    // If A refers to B and B back to A, both are in the set when A is asked for again, and the
    // recursion stops here. Nothing is recorded at this point; the outer call for A stores its own
    // outcome.
    if (loadingAssets_.contains(path))
        return R::Fail(FileOf("assets", path).string() + ": the asset refers back to itself");
    loadingAssets_.insert(path);
    // Running out of memory comes back as a failed result, so the erase below still takes place.
    auto result = CatchingAllocation<R>(FileOf("assets", path), [&] { return LoadAssetFile(path); });
    loadingAssets_.erase(path);
    if (result) {
        assets_.emplace(path, result.Value());
    } else {
        failedAssets_.emplace(path, result.Error());
    }
    return result;
}

std::vector<ContentLibrary::NamedFile> ContentLibrary::FilesNamedBy(const std::string& path) const {
    std::vector<NamedFile> files;
    std::error_code error;
    if (auto file = FileOf("assets", path); std::filesystem::is_regular_file(file, error))
        files.push_back({file, nullptr});
    // With a type of folder "pictures" and extension ".png", the path "a/b" is looked up as
    // pictures/a/b.png. The stored pointer refers into the type table, so it holds only while no
    // further file asset type is registered.
    for (const auto& type : types_.FileAssets())
        if (auto file = root_ / type.folder / (path + type.extension);
            std::filesystem::is_regular_file(file, error))
            files.push_back({std::move(file), &type});
    return files;
}

Result<std::shared_ptr<Asset>> ContentLibrary::LoadAssetFile(const std::string& path) {
    using R = Result<std::shared_ptr<Asset>>;
    const auto files = FilesNamedBy(path);
    // An ambiguous path is refused rather than settled by order. With more than two matches the
    // message still names the first two.
    if (files.size() > 1)
        return R::Fail(files[0].file.string() + ": the resource path \"" + path + "\" also names " +
                       files[1].file.string() + "; a resource path may name one file only");
    if (files.empty()) {
        std::string message = FileOf("assets", path).string() + ": the file does not exist";
        for (const auto& type : types_.FileAssets())
            message += ", nor does the " + type.description + " " +
                       (root_ / type.folder / (path + type.extension)).string();
        return R::Fail(message);
    }
    if (files[0].type != nullptr) return LoadFileAsset(*files[0].type, files[0].file, path);
    return LoadJsonAsset(files[0].file, path);
}

Result<std::shared_ptr<Asset>> ContentLibrary::LoadFileAsset(const FileAssetType& type,
                                                             const std::filesystem::path& file,
                                                             const std::string& path) {
    using R = Result<std::shared_ptr<Asset>>;
    const auto bytes = ReadContentFile(file);
    if (!bytes) return R::Fail(bytes.Error());
    // The loader sees a view of a buffer that is freed when this function returns, so it must copy
    // whatever the asset keeps.
    auto loaded = type.load(bytes.Value());
    if (!loaded) return R::Fail(file.string() + ": " + loaded.Error());
    // A loader may report success and still hand over a null pointer; stopping it here keeps null
    // out of the calls below and out of the asset map.
    if (!loaded.Value()) return R::Fail(file.string() + ": expected a " + type.description + ", got nothing");
    auto asset = loaded.Value();
    // Id 0 is not entered in assetIds_, so any number of file assets can share it without a clash.
    asset->SetId(0);
    asset->SetPath(path);
    return R::Ok(std::move(asset));
}

// Checks the outer shape, then the header, type and id, and reads the fields last. Runs under the
// mutex held by ResolveAsset, which protects assetIds_.
Result<std::shared_ptr<Asset>> ContentLibrary::LoadJsonAsset(const std::filesystem::path& file,
                                                             const std::string& path) {
    using R = Result<std::shared_ptr<Asset>>;
    const auto text = ReadContentFile(file);
    if (!text) return R::Fail(text.Error());
    const auto parsed = ParseFile(file, text.Value());
    if (!parsed) return R::Fail(parsed.Error());
    const Json& root = parsed.Value();
    const auto fail = [&file](const std::string& where, const std::string& what) {
        return R::Fail(file.string() + ": " + where + ": " + what);
    };
    if (!root.is_object())
        return fail("$", "expected an asset {\"type\": ..., \"id\": ..., \"fields\": {...}}");
    // Refusing unknown members turns a misspelt "fields" into an error instead of an asset that
    // silently keeps its defaults.
    for (const auto& [key, value] : root.items())
        if (key != "type" && key != "id" && key != "fields")
            return fail("$." + key, "unknown member; an asset has: type, id, fields");
    AssetHeader header;
    {
        json_detail::JsonFieldReader reader(root, "$", {false, nullptr, nullptr, nullptr});
        fields_detail::RecordOf<AssetHeader> access(header);
        reader.ReadRecord(access);
        if (reader.Failed()) return R::Fail(file.string() + ": " + reader.Error());
    }
    if (!root.contains("type")) return fail("$", "expected a member \"type\" naming the asset type");
    if (!root.contains("id")) return fail("$", "expected a member \"id\", the asset's whole-number id");
    const AssetType* type = types_.FindAsset(header.type);
    if (type == nullptr) {
        std::string known;
        for (const auto& name : types_.AssetNames()) known += (known.empty() ? "" : ", ") + name;
        return fail("$.type",
                    "unknown asset type \"" + header.type + "\"" +
                        (known.empty() ? "; no asset types are registered" : "; registered: " + known));
    }
    // An early check, so that a clash with an asset already loaded is reported before anything is
    // created.
    if (const auto it = assetIds_.find(header.id); it != assetIds_.end())
        return fail("$.id", "the id " + std::to_string(header.id) + " is already used by " +
                                FileOf("assets", it->second).string());
    auto asset = type->create();
    asset->SetId(header.id);
    asset->SetPath(path);
    // "fields" is optional; without it the asset stays as its constructor left it.
    if (const auto fields = root.find("fields"); fields != root.end()) {
        json_detail::JsonFieldReader reader(*fields, "$.fields", {true, this, nullptr, nullptr});
        type->withRecord(*asset, [&reader](RecordAccess& record) { reader.ReadRecord(record); });
        if (reader.Failed()) return R::Fail(file.string() + ": " + reader.Error());
    }
    // The id is taken only by an asset that loaded.
    if (const auto it = assetIds_.find(header.id); it != assetIds_.end())
        return fail("$.id", "the id " + std::to_string(header.id) + " is already used by " +
                                FileOf("assets", it->second).string());
    assetIds_.emplace(header.id, path);
    return R::Ok(std::move(asset));
}

// Works like ResolveAsset but with its own maps, so a template and an asset may share a path.
// Callers get the cached root itself, not a copy, and a change made to it would show up in every
// later use.
Result<std::shared_ptr<SceneObject>> ContentLibrary::ResolveTemplate(const std::string& path) {
    using R = Result<std::shared_ptr<SceneObject>>;
    if (const auto problem = ResourcePathProblem(path); !problem.empty())
        return R::Fail("\"" + path + "\" is not a resource path: " + problem);
    std::lock_guard lock(mutex_);
    if (const auto it = templates_.find(path); it != templates_.end()) return R::Ok(it->second);
    if (const auto it = failedTemplates_.find(path); it != failedTemplates_.end()) return R::Fail(it->second);
    if (loadingTemplates_.contains(path))
        return R::Fail(FileOf("templates", path).string() + ": the template contains a copy of itself");
    loadingTemplates_.insert(path);
    auto result = CatchingAllocation<R>(FileOf("templates", path), [&] { return LoadTemplateFile(path); });
    loadingTemplates_.erase(path);
    if (result) {
        templates_.emplace(path, result.Value());
    } else {
        failedTemplates_.emplace(path, result.Error());
    }
    return result;
}

Result<std::shared_ptr<SceneObject>> ContentLibrary::LoadTemplateFile(const std::string& path) {
    using R = Result<std::shared_ptr<SceneObject>>;
    const auto file = FileOf("templates", path);
    const auto text = ReadContentFile(file);
    if (!text) return R::Fail(text.Error());
    const auto parsed = ParseFile(file, text.Value());
    if (!parsed) return R::Fail(parsed.Error());
    // The builder gets this library as its resolver, so a template inside this one re-enters
    // ResolveTemplate while the current path is still marked as loading.
    json_detail::SceneBuilder builder(types_, *this);
    auto built = builder.BuildOne(parsed.Value(), "$");
    if (!built) return R::Fail(file.string() + ": " + built.Error());
    return built;
}

// Tells only that the file exists; building the scene can still fail on its content. No lock is
// needed, as root_ does not change after construction.
bool ContentLibrary::HasScene(const std::string& name) const {
    std::error_code error;
    return IsValidResourcePath(name) && std::filesystem::is_regular_file(FileOf("scenes", name), error);
}

Result<std::vector<std::shared_ptr<SceneObject>>> ContentLibrary::BuildScene(
    const std::string& name, const std::function<void(float)>& progress, const std::atomic<bool>* cancel) {
    using R = Result<std::vector<std::shared_ptr<SceneObject>>>;
    // The path built here serves the error messages only; BuildSceneFile validates the name before
    // it opens anything. No lock is taken for the whole build, only inside each resolve call.
    return CatchingAllocation<R>(FileOf("scenes", name),
                                 [&] { return BuildSceneFile(name, progress, cancel); });
}

Result<std::vector<std::shared_ptr<SceneObject>>> ContentLibrary::BuildSceneFile(
    const std::string& name, const std::function<void(float)>& progress, const std::atomic<bool>* cancel) {
    using R = Result<std::vector<std::shared_ptr<SceneObject>>>;
    const auto report = [&progress](float value) {
        // Calling an empty std::function would throw, and the default argument is an empty one.
        if (progress) progress(value);
    };
    if (const auto problem = ResourcePathProblem(name); !problem.empty())
        return R::Fail("\"" + name + "\" is not a scene name: " + problem);
    const auto file = FileOf("scenes", name);
    const auto text = ReadContentFile(file);
    if (!text) return R::Fail(text.Error());
    report(0.05f);
    const auto parsed = ParseFile(file, text.Value());
    if (!parsed) return R::Fail(parsed.Error());
    report(0.15f);
    const Json& root = parsed.Value();
    if (!root.is_object())
        return R::Fail(file.string() + ": $: expected a scene {\"objects\": [...]}, got " +
                       json_detail::Describe(root));
    for (const auto& [key, value] : root.items())
        if (key != "objects")
            return R::Fail(file.string() + ": $." + key + ": unknown member; a scene has: objects");
    const auto objects = root.find("objects");
    // A scene without "objects" is valid and empty. Its progress ends at 0.15, so callers should
    // judge completion by the returned result.
    if (objects == root.end()) return R::Ok({});
    json_detail::SceneBuilder builder(types_, *this);
    auto built = builder.BuildRoots(*objects, "$.objects", [&](std::size_t done, std::size_t total) {
        // The flag is looked at only when the builder reports progress.
        if (cancel != nullptr && cancel->load()) builder.Cancel();
        // Building fills the range from 0.15 to 0.9: 50 of 200 objects gives 0.15 + 0.75 * 0.25 =
        // 0.3375. The max() avoids dividing by zero when the total is 0.
        report(0.15f +
               0.75f * static_cast<float>(done) / static_cast<float>(std::max<std::size_t>(total, 1)));
    });
    if (!built) return R::Fail(file.string() + ": " + built.Error());
    report(0.9f);
    return built;
}

// Goes through ResolveAsset, so the assets stay cached and earlier failures are listed again from
// their stored messages. The sorted order keeps the outcome repeatable, for instance which of two
// assets with the same id is refused.
std::vector<std::string> ContentLibrary::LoadAllAssets() {
    std::vector<std::string> errors;
    std::set<std::string> paths;  // sorted, and a path naming two files is checked once
    const auto collect = [this, &paths](const std::string& folderName, const std::string& extension) {
        std::error_code error;
        const auto folder = root_ / folderName;
        // A folder that does not exist counts as empty, not as an error.
        if (!std::filesystem::is_directory(folder, error)) return;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file() || it->path().extension() != extension) continue;
            // Turns assets/Weapons/Pistol.json back into "Weapons/Pistol". Only the last extension
            // is dropped, so "a.b.json" gives "a.b", the reverse of FileOf.
            paths.insert(
                std::filesystem::relative(it->path(), folder, error).replace_extension().generic_string());
        }
    };
    collect("assets", ".json");
    for (const auto& type : types_.FileAssets()) collect(type.folder, type.extension);
    for (const auto& path : paths)
        if (auto loaded = ResolveAsset(path); !loaded) errors.push_back(loaded.Error());
    return errors;
}

std::optional<std::string> ContentLibrary::TemplatePathOf(const Object* object) const {
    std::lock_guard lock(mutex_);
    // Compares addresses one by one, so only the cached root matches, not its children or copies;
    // the cost grows with the number of loaded templates.
    for (const auto& [path, root] : templates_)
        if (root.get() == object) return path;
    return std::nullopt;
}

}  // namespace engine
