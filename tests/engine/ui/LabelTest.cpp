/*
 * Follows text from raw bytes to draw list: UTF-8 decoding, layout against a font, the glyph quads
 * a Label produces, and the batches the draw queue builds from them. The fixture puts one canvas
 * in the world and hangs labels on it, and the tests set a label's fields before asking it, or the
 * queue, for results. Some tests also call LayoutText directly, to check what a Label reports
 * against an independent measurement. Vertices and atlas pixels are inspected in memory, with no
 * renderer involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector4;

// A rejected sequence yields one U+FFFD per byte, not one for the whole sequence: the cut-short E2
// 82 gives two and the encoded surrogate ED A0 80 gives three. Valid text around a bad byte must
// survive.
TEST(Utf8Test, DecodesCharactersAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // The literal after \xFF is split in two because a hex escape takes in as many hex digits as
    // follow, and "b" is one.
    const Case cases[] = {
        {"+25$", U"+25$"},
        {"x3 \xC3\x97 \xE2\x82\xAC \xF0\x9F\x99\x82", U"x3 \u00D7 \u20AC \U0001F642"},
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},
        {"\xC3", U"\uFFFD"},  // cut short
        {"\xE2\x82", U"\uFFFD\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::DecodeUtf8(c.text), c.expected) << c.text;
}

// Gives each test a fresh world with one 540 x 960 canvas whose units are pixels. The base class
// is constructed first, so the world already exists when the constructor makes the canvas.
class LabelTest : public ui_test::UiFixture {
protected:
    LabelTest() { canvas = MakeCanvas(); }

    // Leaves font, size and alignment at the label's defaults. Each call adds another label to the
    // same canvas, so tests that count batches or vertices make just one.
    engine::Label* MakeLabel(const Vector4& rect, const std::string& text) {
        auto* label = MakeRect("Label", canvas, rect)->AddComponent<engine::Label>();
        label->SetText(text);
        return label;
    }

    /// True when every glyph quad lies in `rect` grown by the distance-field padding at the
    /// label's size (the padding is what the renderer needs to draw a soft edge).
    static ::testing::AssertionResult GlyphsInside(engine::Label& label, const Vector4& rect) {
        // Padding is fixed at the bake size and scales with the text: a label rendered at half the
        // bake size gets half the padding. Using the rendered size rather than fontSize keeps the
        // margin right for shrunk labels; 1e-3 absorbs rounding.
        const float margin =
            engine::Font::kPadding * label.renderedFontSize() / engine::Font::kBakeSize + 1e-3f;
        // Rectangles are x, y, width, height, so q.x + q.z is the right edge. A label without
        // glyphs passes, which is why the caller asserts that there are some.
        for (const auto& glyph : label.Glyphs()) {
            const Vector4& q = glyph.rect;
            if (q.x < rect.x - margin || q.y < rect.y - margin || q.x + q.z > rect.x + rect.z + margin ||
                q.y + q.w > rect.y + rect.w + margin)
                return ::testing::AssertionFailure() << "glyph at " << q.x << ", " << q.y << " size " << q.z
                                                     << " x " << q.w << " leaves the rectangle";
        }
        return ::testing::AssertionSuccess();
    }

    engine::SceneObject* canvas = nullptr;
};

TEST_F(LabelTest, GlyphQuadsLieInsideTheLabelsRectangle) {
    struct Case {
        const char* text;
        engine::TextAlignment alignment;
        float fontSize;
        bool wrap;
        bool shrink;
    };
    const Case cases[] = {
        {"1234567890", engine::TextAlignment::MiddleCenter, 40, true, false},
        {"+25.5k $", engine::TextAlignment::UpperLeft, 30, true, false},
        {"LVL 12 complete", engine::TextAlignment::LowerRight, 24, true, false},
        {"A longer sentence that must wrap over several lines", engine::TextAlignment::UpperCenter, 24, true,
         false},
        {"Far too large to fit without shrinking", engine::TextAlignment::MiddleCenter, 200, false, true},
        {"\xC3\x85ngstr\xC3\xB6m x3 100%", engine::TextAlignment::MiddleLeft, 28, true, false},
    };
    // Glyph quads are relative to the pivot: a pivot of 0.5 puts the left edge at -0.5 * 300 =
    // -150 and the bottom at -0.5 * 100 = -50.
    const Vector4 local{-150, -50, 300, 100};  // a 300 x 100 rectangle about its centre pivot
    for (const Case& c : cases) {
        engine::Label* label = MakeLabel({120, 430, 300, 100}, c.text);
        // MakeRect leaves the pivot at the bottom-left; it has to move to the centre for the quads
        // to match `local`.
        label->GetSceneObject().GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.5f});
        label->alignment = c.alignment;
        label->fontSize = c.fontSize;
        label->wrap = c.wrap;
        label->shrinkToFit = c.shrink;
        ASSERT_FALSE(label->Glyphs().empty()) << c.text;
        EXPECT_TRUE(GlyphsInside(*label, local)) << c.text;
    }
}

TEST_F(LabelTest, WrappingBreaksAtBlanksAndShrinkingFindsTheLargestSizeThatFits) {
    auto font = engine::FontLibrary::Of(*world).Get("Default");
    ASSERT_NE(font, nullptr);
    const engine::TextStyle style{30, engine::TextAlignment::UpperLeft, true, 1.0f};
    // Only the width is tight; 500 units of height leave room for the wrapped lines.
    const Vector4 narrow{0, 0, 100, 500};
    const auto one = engine::LayoutText(*font, U"one", narrow, style, nullptr);
    const auto three = engine::LayoutText(*font, U"one two three", narrow, style, nullptr);
    EXPECT_LE(three.size.x, 100.0f);
    EXPECT_GE(three.size.y, 3.0f * one.size.y);  // "one", "two", "three"
    engine::TextStyle single = style;
    // On a single line the same words are wider than 100, and the layout reports that through
    // `fits` instead of breaking the line.
    single.wrap = false;
    EXPECT_FALSE(engine::LayoutText(*font, U"one two three", narrow, single, nullptr).fits);
    // Kerning: "AV" is narrower than "A" and "V" apart.
    const float pair = engine::LayoutText(*font, U"AV", narrow, single, nullptr).size.x;
    // Laid out in separate calls, the two letters cannot be kerned against each other, so this is
    // the sum of their plain widths.
    const float apart = engine::LayoutText(*font, U"A", narrow, single, nullptr).size.x +
                        engine::LayoutText(*font, U"V", narrow, single, nullptr).size.x;
    EXPECT_LT(pair, apart);

    // The rectangle is far smaller than the text needs, yet the width must double and the height
    // stay the same: the preferred size follows the text, not the rectangle.
    engine::Label* two = MakeLabel({0, 0, 10, 10}, "88");
    const engine::Vector2 twoSize = two->preferredSize();
    two->SetText("8888");
    EXPECT_NEAR(two->preferredSize().x, 2.0f * twoSize.x, 0.5f);  // digits share one advance
    EXPECT_FLOAT_EQ(two->preferredSize().y, twoSize.y);

    engine::Label* label = MakeLabel({0, 0, 200, 60}, "999.9k");
    label->fontSize = 300;
    label->wrap = false;
    label->shrinkToFit = true;
    // The pair of layouts below brackets this value: it must fit, and 0.2 more must not, so the
    // search has to end within 0.2 of the largest size that fits.
    const float size = label->renderedFontSize();
    EXPECT_LT(size, 300.0f);
    // Repeats the label's alignment and its lack of wrapping, so that LayoutText measures the same
    // layout the label chose its size for.
    engine::TextStyle at{size, label->alignment, false, 1.0f};
    EXPECT_TRUE(engine::LayoutText(*font, U"999.9k", {0, 0, 200, 60}, at, nullptr).fits);
    at.fontSize = size + 0.2f;
    EXPECT_FALSE(engine::LayoutText(*font, U"999.9k", {0, 0, 200, 60}, at, nullptr).fits);
}

TEST_F(LabelTest, LabelsDrawDistanceFieldGlyphsInTheirColour) {
    engine::Label* label = MakeLabel({0, 0, 300, 100}, "x3");
    label->color = {1, 0.5f, 0, 0.25f};
    label->font = "Display";
    const auto& list = engine::UiDrawQueue::Of(*world).Build();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].shading, engine::UiShading::DistanceText);
    // Two glyphs, "x" and "3", with four vertices each.
    EXPECT_EQ(list.vertices().size(), 8u);
    EXPECT_FLOAT_EQ(list.vertices()[0].color.a, 0.25f);
    const auto font = engine::FontLibrary::Of(*world).Get(engine::FontLibrary::kDisplayFont);
    ASSERT_NE(font, nullptr);
    // The same atlas pointer shows that the label draws with the library's own font rather than a
    // second copy of it.
    EXPECT_EQ(list.batches()[0].texture, font->atlas());
    // The atlas holds a distance field: inside, edge and outside values all occur.
    int inside = 0;
    int outside = 0;
    // Alpha carries the distance: above 200 counts as inside and exactly 0 as far outside, while
    // values between count as neither.
    for (const auto& pixel : font->atlas()->GetPixels32()) {
        inside += pixel.a > 200;
        outside += pixel.a == 0;
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

TEST_F(LabelTest, AShadowDrawsUnderTheTextInTheSameBatch) {
    engine::Label* label = MakeLabel({0, 0, 300, 100}, "7");
    label->color = {1, 1, 1, 0.5f};
    label->shadow = true;
    label->shadowOffset = {3, -4};
    const auto& list = engine::UiDrawQueue::Of(*world).Build();
    ASSERT_EQ(list.batches().size(), 1u);
    // One glyph drawn twice: vertices 0 to 3 are the shadow and 4 to 7 the text. The shadow has to
    // come first, because within a batch later quads cover earlier ones.
    ASSERT_EQ(list.vertices().size(), 8u);
    // Vertices 0 and 4 are the same corner of the two quads, so their difference is the shadow
    // offset alone.
    const engine::Vector2 shift = list.vertices()[0].position - list.vertices()[4].position;
    EXPECT_NEAR(shift.x, 3.0f, 1e-4f);
    EXPECT_NEAR(shift.y, -4.0f, 1e-4f);
    // The shadow's own alpha of 0.35 is multiplied by the text's 0.5, giving 0.175.
    EXPECT_FLOAT_EQ(list.vertices()[0].color.a, 0.35f * 0.5f);  // under, and fading with the text
    EXPECT_FLOAT_EQ(list.vertices()[4].color.a, 0.5f);
}

TEST_F(LabelTest, AMissingFontIsLoggedOnceAndDrawsNothing) {
    engine::Label* label = MakeLabel({0, 0, 300, 100}, "42");
    label->font = "NoSuchFont";
    EXPECT_TRUE(engine::UiDrawQueue::Of(*world).Build().empty());
    // The second build asks for the missing font again, yet the log must still hold a single
    // error.
    EXPECT_TRUE(engine::UiDrawQueue::Of(*world).Build().empty());
    const auto errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Font 'NoSuchFont' not found: no NoSuchFont.ttf under /usr/share/fonts/truetype (install "
              "fonts-dejavu-core and fonts-comfortaa)");
    // A name that would climb out of the font folders is never looked up.
    EXPECT_TRUE(engine::FontLibrary::Of(*world).Locate("../../etc/passwd").empty());
    // A control for the check above: Locate does find a font that is installed, so the empty
    // result there comes from the name. The test needs the DejaVu fonts on the machine.
    EXPECT_FALSE(engine::FontLibrary::Of(*world).Locate("DejaVuSans").empty());
}

}  // namespace
