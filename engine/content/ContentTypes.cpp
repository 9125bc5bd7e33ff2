/*
 * Keeps the registered types in vectors, in order of registration, with hash maps from name and
 * from C++ type to an index into them. Registration refuses duplicates with a warning and leaves
 * the tables unchanged. Lookups return pointers into the vectors, so finish registering before
 * keeping any of them.
 */
#include "engine/content/ContentTypes.h"

#include <algorithm>

#include "engine/content/ContentPath.h"
#include "engine/core/Log.h"

namespace engine {

bool ContentTypes::AddComponent(ComponentType entry) {
    // Both keys must be free, so a type cannot be registered under a second name.
    if (componentsByName_.contains(entry.name) || componentsByType_.contains(entry.type)) {
        Log::Warning("The component type '" + entry.name + "' is already registered.");
        return false;
    }
    // The size before push_back is the index the new entry will get. Indexes stay right when the
    // vector grows and moves its elements; pointers would not.
    componentsByName_.emplace(entry.name, components_.size());
    componentsByType_.emplace(entry.type, components_.size());
    components_.push_back(std::move(entry));
    return true;
}

bool ContentTypes::AddAsset(AssetType entry) {
    if (assetsByName_.contains(entry.name) || assetsByType_.contains(entry.type)) {
        Log::Warning("The asset type '" + entry.name + "' is already registered.");
        return false;
    }
    assetsByName_.emplace(entry.name, assets_.size());
    assetsByType_.emplace(entry.type, assets_.size());
    assets_.push_back(std::move(entry));
    return true;
}

bool ContentTypes::RegisterFileAsset(FileAssetType entry) {
    // The three reserved names hold the library's own JSON files.
    const bool plainFolder = IsValidResourcePath(entry.folder) &&
                             entry.folder.find('/') == std::string::npos && entry.folder != "assets" &&
                             entry.folder != "scenes" && entry.folder != "templates";
    const bool taken =
        std::any_of(fileAssets_.begin(), fileAssets_.end(),
                    [&entry](const FileAssetType& other) { return other.folder == entry.folder; });
    // A size below 2 rules out both an empty extension and a lone dot; an empty `load` would throw
    // when called.
    if (!plainFolder || taken || entry.extension.size() < 2 || entry.extension.front() != '.' ||
        !entry.load) {
        Log::Warning("The file asset folder '" + entry.folder + "' cannot be registered.");
        return false;
    }
    fileAssets_.push_back(std::move(entry));
    return true;
}

const ComponentType* ContentTypes::FindComponent(std::string_view name) const {
    const auto it = componentsByName_.find(std::string(name));
    return it == componentsByName_.end() ? nullptr : &components_[it->second];
}

const AssetType* ContentTypes::FindAsset(std::string_view name) const {
    const auto it = assetsByName_.find(std::string(name));
    return it == assetsByName_.end() ? nullptr : &assets_[it->second];
}

const ComponentType* ContentTypes::ComponentTypeOf(const Component& component) const {
    // typeid on the reference gives the run-time type and the match is exact: a class derived from
    // a registered one is not found.
    const auto it = componentsByType_.find(typeid(component));
    return it == componentsByType_.end() ? nullptr : &components_[it->second];
}

const AssetType* ContentTypes::AssetTypeOf(const Asset& asset) const {
    const auto it = assetsByType_.find(typeid(asset));
    return it == assetsByType_.end() ? nullptr : &assets_[it->second];
}

std::vector<std::string> ContentTypes::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& entry : components_) names.push_back(entry.name);
    return names;
}

std::vector<std::string> ContentTypes::AssetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : assets_) names.push_back(entry.name);
    return names;
}

}  // namespace engine
