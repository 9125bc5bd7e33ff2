#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Result.h"

namespace engine {

/// A fault a component type finds in its fields once they were read: which field, and what is
/// wrong with it. A type that checks its content declares
///     std::optional<engine::FieldProblem> CheckContent() const;
/// and a file whose component fails it is refused, naming the field's JSON path.
struct FieldProblem {
    std::string field;
    std::string message;
};

/// A component type that content files may name ("type": "Cube").
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Component>()> create;
    /// Calls `use` with the component seen as a record (its fields and serialization hooks).
    void (*withRecord)(Component& component, const std::function<void(RecordAccess&)>& use) = nullptr;
    /// The type's `CheckContent`, or null when it has none.
    std::optional<FieldProblem> (*checkContent)(const Component& component) = nullptr;
};

/// An asset type that asset files may name ("type": "PooledObjectsInfo").
struct AssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Asset>()> create;
    /// Calls `use` with the asset seen as a record (its fields and serialization hooks).
    void (*withRecord)(Asset& asset, const std::function<void(RecordAccess&)>& use) = nullptr;
};

/// An asset kind read from files of its own format (PNG pictures) rather than from asset files:
/// `<root>/<folder>/<resource path><extension>`. Such assets have no id (0); their resource path
/// is their identity.
struct FileAssetType {
    /// For messages ("PNG picture").
    std::string description;
    /// One folder name under the content root, not "assets", "scenes" or "templates".
    std::string folder;
    /// With its dot: ".png".
    std::string extension;
    /// Makes the asset from the file's bytes; the error says what is wrong with them (the caller
    /// names the file). Called on any thread.
    std::function<Result<std::shared_ptr<Asset>>(std::string_view bytes)> load;
};

/// The names under which content files create components and assets.
///
/// There is no global list: each library offers a registration function, for example
///     void RegisterDestructionContent(engine::ContentTypes& types) {
///         types.RegisterComponent<Cube>("Cube");
///         types.RegisterAsset<CubeConfig>("CubeConfig");
///     }
/// and the executable (or a test) calls the ones it needs before loading content. A type must
/// be default-constructible and describe its fields (Fields.h); its constructor must not touch
/// the world, because scenes are built on a worker thread.
class ContentTypes {
public:
    /// False (and a warning) when the name or the type is already registered.
    template <class T>
    bool RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && Described<T>);
        ComponentType entry;
        entry.name = std::move(name);
        entry.type = typeid(T);
        entry.create = [] { return std::make_shared<T>(); };
        entry.withRecord = [](Component& component, const std::function<void(RecordAccess&)>& use) {
            fields_detail::RecordOf<T> record(static_cast<T&>(component));
            use(record);
        };
        if constexpr (requires(const T& t) {
                          { t.CheckContent() } -> std::same_as<std::optional<FieldProblem>>;
                      })
            entry.checkContent = [](const Component& component) {
                return static_cast<const T&>(component).CheckContent();
            };
        return AddComponent(std::move(entry));
    }

    template <class T>
    bool RegisterAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T> && Described<T>);
        AssetType entry;
        entry.name = std::move(name);
        entry.type = typeid(T);
        entry.create = [] { return std::make_shared<T>(); };
        entry.withRecord = [](Asset& asset, const std::function<void(RecordAccess&)>& use) {
            fields_detail::RecordOf<T> record(static_cast<T&>(asset));
            use(record);
        };
        return AddAsset(std::move(entry));
    }

    /// False (and a warning) when the folder is taken or not a plain folder name.
    bool RegisterFileAsset(FileAssetType entry);
    const std::vector<FileAssetType>& FileAssets() const { return fileAssets_; }

    const ComponentType* FindComponent(std::string_view name) const;
    const AssetType* FindAsset(std::string_view name) const;
    /// The registration of the run-time type of `component` / `asset`, or null.
    const ComponentType* ComponentTypeOf(const Component& component) const;
    const AssetType* AssetTypeOf(const Asset& asset) const;

    std::vector<std::string> ComponentNames() const;
    std::vector<std::string> AssetNames() const;

private:
    bool AddComponent(ComponentType entry);
    bool AddAsset(AssetType entry);

    std::vector<ComponentType> components_;
    std::vector<AssetType> assets_;
    std::vector<FileAssetType> fileAssets_;
    std::unordered_map<std::string, std::size_t> componentsByName_;
    std::unordered_map<std::type_index, std::size_t> componentsByType_;
    std::unordered_map<std::string, std::size_t> assetsByName_;
    std::unordered_map<std::type_index, std::size_t> assetsByType_;
};

}  // namespace engine
