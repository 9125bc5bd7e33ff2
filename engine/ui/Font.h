#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// One character of a font's atlas. Metrics are in baked pixels (see `Font::bakeSize`),
/// y up from the baseline at the pen.
struct Glyph {
    char32_t codepoint = 0;
    float advance = 0.0f;
    /// The atlas quad relative to the pen: x, y of its bottom-left corner, width, height. It
    /// includes the distance field's padding around the ink. Empty for blanks.
    Vector4 quad{0.0f};
    /// Texture coordinates u0, v0, u1, v1 of the quad in the atlas.
    Vector4 uv{0.0f};
};

/// A TrueType font baked once into a signed-distance atlas, so that text stays crisp at any
/// size: the atlas alpha holds the distance to the outline, 0.5 on the edge, reaching 0 and 1
/// `padding` baked pixels outside and inside. Baked: printable Latin-1 and the few symbols the
/// game writes beyond it (ellipsis, euro, bullet, infinity, minus, dashes, quotes) where the
/// font has them; other characters fall back to "?".
///
/// Immutable after loading, except the kerning cache: use it from the main thread.
class Font {
public:
    static constexpr float kBakeSize = 40.0f;
    static constexpr int kPadding = 5;

    /// Reads and bakes a TrueType file; fails with a message naming the file.
    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& file);

    const std::string& name() const { return name_; }
    /// The glyph of `codepoint`, or of "?" when the font lacks it (null if it lacks that too).
    const Glyph* Find(char32_t codepoint) const;
    /// The kerning adjustment between two characters, in baked pixels (usually <= 0).
    float Kerning(char32_t left, char32_t right) const;

    /// Above and below the baseline (descent is negative) and the gap between lines, in baked
    /// pixels: ascent - descent + lineGap is the line height.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    const std::shared_ptr<const Texture2D>& atlas() const { return atlas_; }

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

private:
    struct Info;
    /// Only `Load` makes fonts.
    struct Key {};

public:
    explicit Font(Key);

private:
    std::string name_;
    std::vector<unsigned char> bytes_;  ///< the file, which stb_truetype reads in place
    std::unique_ptr<Info> info_;
    float scale_ = 1.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::shared_ptr<const Texture2D> atlas_;
    mutable std::unordered_map<std::uint64_t, float> kerning_;
};

}  // namespace engine
