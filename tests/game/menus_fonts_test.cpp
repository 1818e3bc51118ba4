// The fonts the build ships (the CJK one cut down to the game's characters) draw every character
// of every text the game shows, in each language.
#include "menus_world.h"

#include "app/Constants.h"
#include "menus/AchieveLayer.h"
#include "resources/Res.h"

#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"
#include "engine/textures/SystemFont.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

namespace {

// Decodes UTF-8. The lead byte gives the length and its low bits start the value, then each
// further byte adds six bits: E7 AC AC has length 3, starts at 7, becomes 0x1EC and ends as
// 0x7B2C.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift drops the length marker from the lead byte: the mask is 0x1F for two bytes,
        // 0x0F for three and 0x07 for four.
        uint32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The bound on the text's size keeps a sequence cut off at the end from reading past it.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += static_cast<size_t>(length);
    }
    return points;
}

TEST(ShippedFonts, DrawEveryCharacterOfTheTextsOfEachLanguage) {
    MenusWorld world;
    std::vector<std::string> texts = {"Loading..."}; // the game loading screen's label
    for (int language : {0, 1}) {
        Res::getInstance()->language = language;
        AchieveLayer* layer = AchieveLayer::create();
        ASSERT_NE(layer, nullptr);
        texts.insert(texts.end(), layer->getTexts().begin(), layer->getTexts().end());
    }
    Res::getInstance()->language = 0;

    // Files is shared, so the root is remembered here and put back once the shipped fonts have
    // been looked up and drawn.
    const std::string menuResources = engine::Files::instance().resourceRoot();
    engine::Files::instance().setResourceRoot(POPCOMB_TEST_RESOURCES);
    const std::vector<TTF_Font*> fonts = engine::SystemFont::instance().fontsFor(kDefaultFont, 30);
    // Has to stop the test, since both entries are indexed below.
    ASSERT_EQ(fonts.size(), 2u) << "both font files are in the resources";
    int chinese = 0;
    for (const std::string& text : texts) {
        for (uint32_t point : codePoints(text)) {
            chinese += point >= 0x4E00 && point <= 0x9FFF ? 1 : 0;
            // One font with the glyph is enough.
            const bool drawn =
                TTF_GlyphIsProvided32(fonts[0], point) || TTF_GlyphIsProvided32(fonts[1], point);
            EXPECT_TRUE(drawn) << "U+" << std::hex << point << " of \"" << text << "\"";
        }
    }
    // Guards against passing on nothing: if both languages gave English texts, the loop above
    // would still succeed.
    EXPECT_GT(chinese, 50) << "the Chinese texts were among them";

    // Drawn for real, none of them meets a missing glyph.
    engine::Scene* scene = engine::Scene::create();
    for (const std::string& text : texts)
        scene->addChild(engine::TextLabel::create(text, kDefaultFont, 30));
    world.harness.run(scene);
    world.harness.step();
    // Done while the root still points at the shipped resources.
    world.harness.render();
    EXPECT_FALSE(world.harness.logContains("no font has"));
    engine::Files::instance().setResourceRoot(menuResources);
}

} // namespace
