// System-font labels: font resolution, the CJK fallback, layout and alignment.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SystemFont.h"
#include "engine/textures/Texture.h"

using namespace engine;

namespace {

// Columns of the label's texture that hold any ink.
std::pair<int, int> inkColumns(const Texture& texture) {
    int first = texture.getPixelsWide();
    int last = -1;
    const auto& px = texture.getPixels();
    for (int y = 0; y < texture.getPixelsHigh(); ++y) {
        for (int x = 0; x < texture.getPixelsWide(); ++x) {
            if (px[(static_cast<size_t>(y) * texture.getPixelsWide() + x) * 4 + 3] > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

} // namespace

TEST(TextLabel, HelveticaResolvesToTheMetricCompatibleSans) {
    EXPECT_NE(SystemFont::resolvePath("Helvetica").find("Liberation"), std::string::npos)
        << SystemFont::resolvePath("Helvetica");
    EXPECT_FALSE(SystemFont::resolvePath("sans-serif:lang=zh-cn").empty());
}

TEST(TextLabel, ChineseGlyphsComeFromTheFallbackFont) {
    TextLabel* latin = TextLabel::create("Loading...", "Helvetica", 40);
    TextLabel* chinese = TextLabel::create("需要扩展", "Helvetica", 40);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(chinese, nullptr);
    ASSERT_NE(chinese->getTexture(), nullptr);
    // Four CJK glyphs of a 40-point font: about 40 points each, with ink in every one.
    EXPECT_GT(chinese->getContentSize().width, 140);
    const auto [first, last] = inkColumns(*chinese->getTexture());
    EXPECT_LT(first, 10);
    EXPECT_GT(last, chinese->getTexture()->getPixelsWide() - 10);
    EXPECT_GT(latin->getContentSize().width, 100);
    EXPECT_GE(latin->getContentSize().height, 40);
}

TEST(TextLabel, DimensionsWrapAndAlign) {
    TextLabel* left =
        TextLabel::create("one two three four", "Helvetica", 30, Size(200, 0), TextHAlignment::Left);
    TextLabel* right =
        TextLabel::create("one two three four", "Helvetica", 30, Size(200, 0), TextHAlignment::Right);
    TextLabel* single = TextLabel::create("one two three four", "Helvetica", 30);
    ASSERT_TRUE(left && right && single);
    EXPECT_EQ(left->getContentSize().width, 200);
    EXPECT_GT(left->getContentSize().height, single->getContentSize().height * 1.5f);
    const auto leftInk = inkColumns(*left->getTexture());
    const auto rightInk = inkColumns(*right->getTexture());
    EXPECT_LT(leftInk.first, 4);
    EXPECT_GT(rightInk.first, leftInk.first);

    left->setString("");
    EXPECT_EQ(left->getTexture(), nullptr);
    EXPECT_EQ(left->getContentSize().width, 200);
}

TEST(TextLabel, DrawsTintedTextCentredOnItsAnchor) {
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
    for (int x = 200; x < 520; ++x) {
        const Color4B c = harness.pixelAt(x, 640);
        if (c.r > 200 && c.g < 50)
            ++red;
        if (c.g > 50 || c.b > 50)
            ++other;
    }
    EXPECT_GT(red, 20) << "the H stems cross the label's middle row";
    EXPECT_EQ(other, 0);
    EXPECT_EQ(harness.pixelAt(360, 640 + 120).r, 0) << "nothing far above the label";
}
