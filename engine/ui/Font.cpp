/*
 * Loads a TrueType file and bakes its characters into one signed-distance atlas. `Load` reads the
 * file, takes the metrics, renders a field per character, packs the fields on shelves and copies
 * them into the texture, filling in each glyph's quad and texture coordinates as it goes. `Find`
 * then only looks up the baked table, while `Kerning` still asks stb_truetype, so the file's bytes
 * stay in memory as long as the font.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// What the game writes beyond printable Latin-1.
constexpr char32_t kExtraCodepoints[] = {0x2026, 0x20AC, 0x2022, 0x221E, 0x2212, 0x2013,
                                         0x2014, 0x2018, 0x2019, 0x201C, 0x201D};
constexpr int kAtlasWidth = 1024;

std::vector<char32_t> BakedCodepoints() {
    std::vector<char32_t> out;
    // The two ranges leave out the control codes 0x7F to 0x9F, which have nothing to draw.
    for (char32_t c = 0x20; c <= 0x7E; ++c) out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) out.push_back(c);
    out.insert(out.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
    return out;
}

// A rendered field waiting for its place in the atlas. `pixels` is allocated by stb_truetype and
// is released once copied.
struct Bitmap {
    char32_t codepoint = 0;
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    unsigned char* pixels = nullptr;
    int x = 0;  ///< place in the atlas, from the top-left
    int y = 0;
};

}  // namespace

// Defined here so that the header does not need stb_truetype.
struct Font::Info {
    stbtt_fontinfo font{};
};

Font::Font(Key) : info_(std::make_unique<Info>()) {}
// Must stand where `Info` is complete, since `unique_ptr` deletes it here.
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& file) {
    using R = Result<std::shared_ptr<Font>>;
    // Opened at the end so that `tellg` gives the length; a failed `tellg` gives -1 and is caught
    // by the range check below.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return R::Fail("cannot read font file " + file.string());
    const std::streamoff length = in.tellg();
    constexpr std::streamoff kMaxLength = 64 << 20;
    if (length <= 0 || length > kMaxLength)
        return R::Fail("font file " + file.string() + " is empty or larger than 64 MiB");
    auto font = std::make_shared<Font>(Key{});
    font->name_ = file.stem().string();
    // Sized once and left alone afterwards: `stbtt_InitFont` keeps a pointer into this buffer,
    // which a reallocation would leave dangling.
    font->bytes_.resize(static_cast<std::size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(font->bytes_.data()), length))
        return R::Fail("cannot read font file " + file.string());
    stbtt_fontinfo& info = font->info_->font;
    const int offset = font->bytes_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0);
    if (offset < 0 || stbtt_InitFont(&info, font->bytes_.data(), offset) == 0)
        return R::Fail("font file " + file.string() + " is not a TrueType font");

    // Scales font units so that ascent minus descent spans `kBakeSize` pixels; metrics, fields and
    // kerning all share this factor.
    font->scale_ = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    font->descent_ = static_cast<float>(descent) * font->scale_;
    font->lineGap_ = static_cast<float>(lineGap) * font->scale_;

    // Render every distance field, then pack them on shelves of a fixed-width atlas.
    std::vector<Bitmap> bitmaps;
    for (char32_t c : BakedCodepoints()) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        // Index 0 is the font's missing-glyph shape. Characters that map to it are left out,
        // except "?", which is kept regardless because `Find` falls back to it.
        if (index == 0 && c != U'?') continue;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        Glyph glyph;
        glyph.codepoint = c;
        glyph.advance = static_cast<float>(advance) * font->scale_;
        // Stored before rendering, so a blank such as the space keeps its advance and an empty
        // quad although it gets no bitmap.
        font->glyphs_[c] = glyph;
        Bitmap bitmap;
        bitmap.codepoint = c;
        // The edge has the value 128 and each pixel of distance changes it by 128 / 5 = 25.6:
        // three pixels outside gives about 51, five gives 0, and values inside saturate at 255.
        bitmap.pixels = stbtt_GetGlyphSDF(&info, font->scale_, index, kPadding, 128, 128.0f / kPadding,
                                          &bitmap.width, &bitmap.height, &bitmap.xoff, &bitmap.yoff);
        if (bitmap.pixels != nullptr) bitmaps.push_back(bitmap);
    }
    // The pen starts at 1 and leaves a pixel after each bitmap, so that filtered sampling does not
    // pick up a neighbour.
    int penX = 1;
    int penY = 1;
    int shelf = 0;
    for (Bitmap& b : bitmaps) {
        // Starts a new shelf below the tallest bitmap of the current one when this bitmap and its
        // gap no longer fit.
        if (penX + b.width + 1 > kAtlasWidth) {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        b.x = penX;
        b.y = penY;
        penX += b.width + 1;
        shelf = std::max(shelf, b.height);
    }
    // Doubles until the last shelf and its gap fit: a need of 351 rows gives 512.
    int height = 64;
    while (height < penY + shelf + 1) height *= 2;

    // Colour is white throughout and only alpha carries the distance; texels no glyph covers stay
    // at 0, far outside.
    std::vector<Color32> pixels(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(height),
                                Color32{255, 255, 255, 0});
    const float w = static_cast<float>(kAtlasWidth);
    const float h = static_cast<float>(height);
    for (const Bitmap& b : bitmaps) {
        for (int row = 0; row < b.height; ++row)
            for (int column = 0; column < b.width; ++column) {
                // stb rows run top-down, the texture's bottom-up.
                const int ty = height - 1 - (b.y + row);
                pixels[static_cast<std::size_t>(ty) * kAtlasWidth + static_cast<std::size_t>(b.x + column)]
                    .a = b.pixels[row * b.width + column];
            }
        stbtt_FreeSDF(b.pixels, nullptr);
        Glyph& glyph = font->glyphs_[b.codepoint];
        const float gw = static_cast<float>(b.width);
        const float gh = static_cast<float>(b.height);
        // `yoff` is the bitmap's top measured downwards from the baseline, so the sign flips and
        // the height comes off to reach the bottom: yoff -30 with height 35 gives y = -5.
        glyph.quad = {static_cast<float>(b.xoff), -static_cast<float>(b.yoff) - gh, gw, gh};
        // The v values are flipped to match the rows written above: y 1 and height 35 in a 512
        // atlas give v from 476/512 to 511/512.
        glyph.uv = {static_cast<float>(b.x) / w, (h - static_cast<float>(b.y) - gh) / h,
                    static_cast<float>(b.x + b.width) / w, (h - static_cast<float>(b.y)) / h};
    }
    font->atlas_ = std::make_shared<Texture2D>(kAtlasWidth, height, std::move(pixels));
    return R::Ok(std::move(font));
}

const Glyph* Font::Find(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    // The left character fills the high 32 bits, so "AV" and "VA" have separate entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    if (const auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    const float value = static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left),
                                                                         static_cast<int>(right))) *
                        scale_;
    // Zero is cached too, so pairs without kerning are looked up in the font only once.
    kerning_.emplace(key, value);
    return value;
}

}  // namespace engine
