#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

/// Where text sits in its rectangle: vertical (upper, middle, lower) by horizontal (left,
/// centre, right).
enum class TextAlignment : std::uint8_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// The characters of UTF-8 text; a malformed sequence becomes U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view text);

struct TextStyle {
    /// The height of a line's ascent plus descent, in the rectangle's units.
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// Break lines at blanks (or inside a word longer than the rectangle is wide).
    bool wrap = true;
    /// A multiple of the font's line height.
    float lineSpacing = 1.0f;
};

/// A glyph placed in the rectangle's space: its quad (x, y, width, height) and atlas region.
struct PlacedGlyph {
    Vector4 rect{0.0f};
    Vector4 uv{0.0f};
};

struct TextExtent {
    /// The widest line and the block's height.
    Vector2 size{0.0f};
    /// True when the block lies within the rectangle.
    bool fits = true;
};

/// Lays `text` out in `rect` (x, y, width, height, y up) with kerning, explicit line breaks,
/// wrapping and alignment; appends the glyph quads to `out` when it is not null. Quads include
/// the distance-field padding, so they reach that far beyond the advance boxes.
TextExtent LayoutText(const Font& font, std::u32string_view text, const Vector4& rect, const TextStyle& style,
                      std::vector<PlacedGlyph>* out);

}  // namespace engine
