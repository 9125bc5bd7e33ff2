/*
 * Turns UTF-8 into characters and characters into positioned glyph quads. `LayoutText` has
 * `BreakLines` split the text into index ranges with their widths, derives the block's size from
 * them, and only when given an output list walks the lines again to place glyphs. Without a list
 * it just measures, which makes it usable for trying out font sizes. Widths come from `Measure`,
 * and the placing loop adds up the same advances and kerning, so the two must stay in step or
 * centred and right-aligned lines shift.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each pass consumes at least one byte and adds one character, so this capacity is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        // The lead byte gives the length and the top bits. For C3 A9, `c` starts as 3 and becomes
        // (3 << 6) | 0x29 = 0xE9. Bytes 80 to C1 and F5 to FF cannot start a sequence and leave
        // `length` at 0.
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07u;
        }
        // The length check comes first, so that a sequence cut off by the end of the text is never
        // read past it.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) valid = false;
            c = (c << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (valid && ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                      (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(0xFFFD);
            // Only the lead is skipped, so a good character inside a broken sequence survives: E2
            // 82 41 yields two U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

namespace {

// A range of indices into the laid-out text, not a copy of it.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  ///< past the last character drawn
    float width = 0.0f;
};

class Measure {
public:
    Measure(const Font& font, float scale) : font_(font), scale_(scale) {}
    /// The advance of `c` after `previous` (0: none), kerning included.
    float Advance(char32_t previous, char32_t c) const {
        const Glyph* glyph = font_.Find(c);
        float advance = glyph != nullptr ? glyph->advance : 0.0f;
        if (previous != 0) advance += font_.Kerning(previous, c);
        return advance * scale_;
    }
    float Width(std::u32string_view text, std::size_t begin, std::size_t end) const {
        float width = 0.0f;
        for (std::size_t i = begin; i < end; ++i) width += Advance(i > begin ? text[i - 1] : 0, text[i]);
        return width;
    }

private:
    const Font& font_;
    float scale_;
};

bool IsBlank(char32_t c) {
    // A no-break space is not listed, so it counts as part of a word.
    return c == U' ' || c == U'\t';
}

// Takes characters until one no longer fits, then goes back to the last blank if the line has one.
// With advances of 3 and a width of 10, "ab cd" reaches 9 after the blank, "c" would make 12, so
// the line is "ab" and the next starts at "c". The result has at least one line, even for empty
// text.
std::vector<Line> BreakLines(std::u32string_view text, const Measure& measure, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = begin;
        std::size_t lastBreak = std::string::npos;  // index of a blank we may break at
        float width = 0.0f;
        while (end < text.size() && text[end] != U'\n') {
            const float advance = measure.Advance(end > begin ? text[end - 1] : 0, text[end]);
            // Blanks may run past the edge without causing a break. `end > begin` puts at least
            // one character on a line, so the loop advances even when the rectangle is narrower
            // than a glyph.
            if (wrap && !IsBlank(text[end]) && width + advance > maxWidth && end > begin) {
                if (lastBreak != std::string::npos) end = lastBreak;
                break;
            }
            if (IsBlank(text[end])) lastBreak = end;
            width += advance;
            ++end;
        }
        // Blanks at a wrapped line's end take no room.
        std::size_t drawnEnd = end;
        // The last two conditions hold only for a wrapped line. One ended by a line feed or by the
        // text's end keeps its trailing blanks, and they count in its width.
        while (drawnEnd > begin && IsBlank(text[drawnEnd - 1]) && end < text.size() && text[end] != U'\n')
            --drawnEnd;
        // Measured afresh, because `width` may include characters given up by going back to a
        // blank.
        lines.push_back({begin, drawnEnd, measure.Width(text, begin, drawnEnd)});
        if (end >= text.size()) break;
        begin = end;
        if (text[begin] == U'\n') {
            ++begin;
            // A line feed at the very end still opens an empty line, so "a\n" takes two lines.
            if (begin == text.size()) {
                lines.push_back({begin, begin, 0.0f});
                break;
            }
        } else {
            while (begin < text.size() && IsBlank(text[begin])) ++begin;
        }
    }
    return lines;
}

}  // namespace

TextExtent LayoutText(const Font& font, std::u32string_view text, const Vector4& rect, const TextStyle& style,
                      std::vector<PlacedGlyph>* out) {
    TextExtent extent;
    if (text.empty() || !(style.fontSize > 0.0f)) return extent;
    const float scale = style.fontSize / Font::kBakeSize;
    const Measure measure(font, scale);
    const std::vector<Line> lines = BreakLines(text, measure, rect.z, style.wrap);

    const float ascent = font.ascent() * scale;
    const float descent = font.descent() * scale;
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale * style.lineSpacing;
    // The last line adds only its own height: with an ascent of 30, a descent of -10 and a line
    // height of 44, three lines take 2 * 44 + 40 = 128.
    const float blockHeight = static_cast<float>(lines.size() - 1) * lineHeight + (ascent - descent);
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    extent.size = {widest, blockHeight};
    constexpr float kSlack = 0.01f;
    extent.fits = widest <= rect.z + kSlack && blockHeight <= rect.w + kSlack;
    if (out == nullptr) return extent;

    // Relies on the enum's numbering: `LowerCenter` is 7, which gives row 2 and column 1.
    const int row = static_cast<int>(style.alignment) / 3;
    const int column = static_cast<int>(style.alignment) % 3;
    const float top = rect.y + rect.w;
    float blockTop = top;
    // In a rectangle from 0 to 100, a block 40 high starts at 50 + 20 = 70 and ends at 30.
    if (row == 1) blockTop = rect.y + rect.w * 0.5f + blockHeight * 0.5f;
    if (row == 2) blockTop = rect.y + blockHeight;
    float baseline = blockTop - ascent;
    for (const Line& line : lines) {
        float pen = rect.x;
        if (column == 1) pen = rect.x + (rect.z - line.width) * 0.5f;
        if (column == 2) pen = rect.x + rect.z - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t previous = i > line.begin ? text[i - 1] : 0;
            if (previous != 0) pen += font.Kerning(previous, text[i]) * scale;
            const Glyph* glyph = font.Find(text[i]);
            if (glyph == nullptr) continue;
            // Glyphs without area, such as a space may be, add no quad but still move the pen.
            if (glyph->quad.z > 0.0f && glyph->quad.w > 0.0f)
                out->push_back({{pen + glyph->quad.x * scale, baseline + glyph->quad.y * scale,
                                 glyph->quad.z * scale, glyph->quad.w * scale},
                                glyph->uv});
            pen += glyph->advance * scale;
        }
        baseline -= lineHeight;
    }
    return extent;
}

}  // namespace engine
