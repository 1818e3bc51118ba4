// Text labels: the shipped fonts, the CJK fallback, layout and alignment.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <vector>

#include "MediaTestSupport.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SystemFont.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

// Columns of the label's texture that hold ink in rows [rowFrom, rowTo).
std::pair<int, int> inkColumns(const Texture& texture, int rowFrom = 0, int rowTo = -1) {
    if (rowTo < 0)
        rowTo = texture.getPixelsHigh();
    // The bounds start crossed, so a texture without ink returns {width, -1} and fails a check at
    // either edge.
    int first = texture.getPixelsWide();
    int last = -1;
    const auto& px = texture.getPixels();
    for (int y = rowFrom; y < rowTo; ++y) {
        for (int x = 0; x < texture.getPixelsWide(); ++x) {
            // Pixels are four bytes with alpha last: at width 100, column 5 of row 2 has its alpha
            // at (2 * 100 + 5) * 4 + 3 = 823. Values of 128 or less are faint glyph edges and do
            // not count as ink.
            if (px[(static_cast<size_t>(y) * texture.getPixelsWide() + x) * 4 + 3] > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

} // namespace

// Text comes from the fonts of the resources, whatever the machine has installed.
class TextLabelTest : public ::testing::Test {
protected:
    // Built anew for each test, since GoogleTest makes a fresh fixture object per test, and in
    // place before the body runs.
    media_test::BuiltResources resources;
};

TEST_F(TextLabelTest, HelveticaIsTheShippedMetricCompatibleSansAndChineseTheShippedCjkFont) {
    // The sans's advances are Helvetica's (units per 1000 em); a plain sans such as DejaVu differs
    // on every one of these.
    std::vector<TTF_Font*> fonts = SystemFont::instance().fontsFor("Helvetica", 1000);
    // The order matters: index 0 is the font asked for, index 1 the fallback for characters it
    // lacks.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_STREQ(SystemFont::instance().fileFor("Helvetica"), SystemFont::kSansFile);
    EXPECT_STREQ(TTF_FontFaceFamilyName(fonts[0]), "Liberation Sans");
    EXPECT_STREQ(TTF_FontFaceFamilyName(fonts[1]), "WenQuanYi Micro Hei");
    const std::pair<char32_t, int> helvetica[] = {{U'H', 722}, {U'a', 556}, {U'i', 222},
                                                  {U'm', 833}, {U'W', 944}, {U' ', 278}};
    for (const auto& [glyph, width] : helvetica) {
        // The null arguments skip the glyph's box, as only the advance is compared.
        int advance = 0;
        ASSERT_EQ(TTF_GlyphMetrics32(fonts[0], glyph, nullptr, nullptr, nullptr, nullptr, &advance), 0);
        EXPECT_NEAR(advance, width, 2) << "glyph " << char(glyph);
    }
    EXPECT_TRUE(TTF_GlyphIsProvided32(fonts[1], U'需')) << "the fallback font covers Chinese";
}

TEST(TextLabel, WithoutTheFontFilesLabelsStayEmptyAndSaySo) {
    // A resource folder with nothing in it makes the font files missing, which is why this test
    // does without the fixture and its built resources.
    media_test::ScratchResources empty("no-fonts");
    media_test::AutoreleaseScope scope;
    LogCapture log;
    TextLabel* label = TextLabel::create("Loading...", "Helvetica", 40);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("TextLabel: no font to draw \"Loading...\""));
    TextLabel::create("again", "Helvetica", 40);
    // Counts the log lines that name the fallback file over both labels; the second label must not
    // add another.
    int missing = 0;
    for (const std::string& line : log.lines())
        missing += line.find(SystemFont::kFallbackFile) != std::string::npos ? 1 : 0;
    EXPECT_LE(missing, 1) << "a missing file is logged once";
}

TEST_F(TextLabelTest, ACharacterNoFontHasIsLogged) {
    media_test::AutoreleaseScope scope;
    LogCapture log;
    // U+9F98 is not among the game's characters, so the cut-down CJK font lacks it.
    TextLabel::create("A\xe9\xbe\x98", "Helvetica", 40);
    // The bytes e9 be 98 are the UTF-8 form of U+9F98, so the log must name the decoded code
    // point. The A beside it has a glyph and must stay out of the log.
    EXPECT_TRUE(log.contains("TextLabel: no font has U+9F98"));
    EXPECT_FALSE(log.contains("U+0041"));
}

TEST_F(TextLabelTest, ChineseGlyphsComeFromTheFallbackFont) {
    media_test::AutoreleaseScope scope;
    TextLabel* latin = TextLabel::create("Loading...", "Helvetica", 40);
    TextLabel* chinese = TextLabel::create("需要扩展", "Helvetica", 40);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(chinese, nullptr);
    ASSERT_NE(chinese->getTexture(), nullptr);
    // Four CJK glyphs of a 40-point font: about 40 points each, with ink in every one.
    EXPECT_GT(chinese->getContentSize().width, 140);
    // Ink close to both edges shows that the first and last glyphs were drawn, not just given
    // room.
    const auto [first, last] = inkColumns(*chinese->getTexture());
    EXPECT_LT(first, 10);
    EXPECT_GT(last, chinese->getTexture()->getPixelsWide() - 10);
    EXPECT_GT(latin->getContentSize().width, 100);
    EXPECT_GE(latin->getContentSize().height, 40);
}

TEST_F(TextLabelTest, DimensionsWrapAndAlign) {
    media_test::AutoreleaseScope scope;
    const std::string text = "a wide first line\nshort";
    // A height of 0 sets no limit, so the label grows with its lines; only the width is bound.
    TextLabel* left = TextLabel::create(text, "Helvetica", 30, Size(400, 0), TextHAlignment::Left);
    TextLabel* right = TextLabel::create(text, "Helvetica", 30, Size(400, 0), TextHAlignment::Right);
    TextLabel* wrapped = TextLabel::create("one two three four five six", "Helvetica", 30, Size(200, 0));
    TextLabel* single = TextLabel::create("one two three four five six", "Helvetica", 30);
    ASSERT_TRUE(left && right && wrapped && single);
    EXPECT_EQ(wrapped->getContentSize().width, 200);
    // Wrapping gives at least a second line, so the height must grow well beyond that of the
    // single-line label.
    EXPECT_GT(wrapped->getContentSize().height, single->getContentSize().height * 1.5f);
    EXPECT_LE(wrapped->getTexture()->getPixelsWide(), 200);

    // The second line is the shorter: aligned left it starts at the left edge, aligned right it ends
    // where the long line ends.
    const int half = left->getTexture()->getPixelsHigh() / 2;
    // Rows run from the top down and the two lines share the height, so the lower half of the
    // texture holds the short line and the upper half the long one.
    const auto leftShort = inkColumns(*left->getTexture(), half, left->getTexture()->getPixelsHigh());
    const auto rightShort = inkColumns(*right->getTexture(), half, right->getTexture()->getPixelsHigh());
    const auto rightLong = inkColumns(*right->getTexture(), 0, half);
    EXPECT_LT(leftShort.first, 4);
    EXPECT_GT(rightShort.first, leftShort.first + 50);
    EXPECT_NEAR(rightShort.second, rightLong.second, 4);

    // An empty string drops the texture, yet the width asked for at creation stays.
    left->setString("");
    EXPECT_EQ(left->getTexture(), nullptr);
    EXPECT_EQ(left->getContentSize().width, 400);
}

TEST_F(TextLabelTest, DrawsTintedTextCentredOnItsAnchor) {
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    TextLabel* label = TextLabel::create("HHHH", "Helvetica", 80);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 0, 0));
    label->setPosition(360, 640);
    scene->addChild(label);
    harness.step();
    harness.render();
    int red = 0;
    int other = 0;
    // Samples 320 columns centred on the label's x of 360.
    for (int x = 200; x < 520; ++x) {
        const Color4B c = harness.pixelAt(x, 640);
        // Dim red from smoothed edges and the black background fall in neither count; untinted
        // white text would have green and blue and land in `other`.
        if (c.r > 200 && c.g < 50)
            ++red;
        if (c.g > 50 || c.b > 50)
            ++other;
    }
    EXPECT_GT(red, 20) << "the H stems cross the label's middle row";
    EXPECT_EQ(other, 0);
    EXPECT_EQ(harness.pixelAt(360, 640 + 120).r, 0) << "nothing far above the label";
}
