#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Font.h"

namespace engine {

/// Finds installed fonts by name and keeps them baked for the world's life.
///
/// A name is a font file's name without ".ttf" ("DejaVuSans", "DejaVuSans-Bold",
/// "Comfortaa-Bold"), looked for in each folder below the font roots (by default
/// /usr/share/fonts/truetype, where Debian's font packages put them). Two names stand for the
/// game's choices: "Default" (DejaVuSans) and "Display" (Comfortaa-Bold, for numbers and
/// titles). Names hold only letters, digits, "-" and "_", so a content file never reads outside
/// the font folders. A font that is missing or unreadable is logged once, as an error that says
/// which packages hold the fonts, and yields null.
///
/// Reach it with `FontLibrary::Of(world)`. Main thread only.
class FontLibrary final : public WorldSystem {
public:
    static constexpr std::string_view kDefaultFont = "DejaVuSans";
    static constexpr std::string_view kDisplayFont = "Comfortaa-Bold";

    FontLibrary();
    static FontLibrary& Of(World& world);

    /// The baked font, or null (logged once per name).
    std::shared_ptr<const Font> Get(std::string_view name);
    /// Where `name` would be read from, or empty when no root holds it or the name is invalid.
    std::filesystem::path Locate(std::string_view name) const;
    /// Replaces the folders searched (tests).
    void SetRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }

private:
    std::vector<std::filesystem::path> roots_;
    std::unordered_map<std::string, std::shared_ptr<const Font>> fonts_;  ///< null: failed before
};

}  // namespace engine
