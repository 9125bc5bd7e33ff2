/*
 * Maps a font name to a file under the root folders and caches the outcome of baking it. `Get`
 * resolves the aliases, looks in the cache, and only on a miss calls `Locate` and `Font::Load`.
 * Failures are cached as null like successes, so each name costs one search and at most one log
 * entry.
 */
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool IsValidName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// The result may view the caller's own characters, so it must not outlive them.
std::string_view Resolve(std::string_view name) {
    if (name == "Default" || name.empty()) return FontLibrary::kDefaultFont;
    if (name == "Display") return FontLibrary::kDisplayFont;
    return name;
}

}  // namespace

FontLibrary::FontLibrary() : roots_{"/usr/share/fonts/truetype"} {}

FontLibrary& FontLibrary::Of(World& world) {
    if (auto* library = world.GetSystem<FontLibrary>()) return *library;
    return world.AddSystem<FontLibrary>();
}

std::filesystem::path FontLibrary::Locate(std::string_view requested) const {
    const std::string_view name = Resolve(requested);
    // Without dots or slashes, a name cannot form a path that leaves the folder it is joined to.
    if (!IsValidName(name)) return {};
    const std::string file = std::string(name) + ".ttf";
    // With the `error_code` overloads, a root that does not exist is passed over instead of
    // throwing.
    std::error_code error;
    for (const auto& root : roots_) {
        if (std::filesystem::is_regular_file(root / file, error)) return root / file;
        // Looks one level down only; earlier roots win, and a root's own files come before its
        // subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
            if (!entry.is_directory(error)) continue;
            if (std::filesystem::is_regular_file(entry.path() / file, error)) return entry.path() / file;
        }
    }
    return {};
}

std::shared_ptr<const Font> FontLibrary::Get(std::string_view requested) {
    // Keyed by the resolved name, so "", "Default" and "DejaVuSans" share one font.
    const std::string key(Resolve(requested));
    // A null entry is a hit as well: a failed name is not tried again, even after `SetRoots`.
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::shared_ptr<const Font> font;
    const std::filesystem::path file = Locate(key);
    if (file.empty()) {
        std::string roots;
        for (const auto& root : roots_) roots += (roots.empty() ? "" : ", ") + root.string();
        Log::Error("Font '" + key + "' not found: no " + key + ".ttf under " + roots +
                   " (install fonts-dejavu-core and fonts-comfortaa)");
    } else if (auto loaded = Font::Load(file)) {
        font = std::move(loaded.Value());
    } else {
        Log::Error("Font '" + key + "' cannot be used: " + loaded.Error());
    }
    fonts_.emplace(key, font);
    return font;
}

}  // namespace engine
