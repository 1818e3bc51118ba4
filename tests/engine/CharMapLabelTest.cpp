// Character-map labels draw each character from its own cell.
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;

namespace {

// 8 columns x 2 rows of 4 x 5 cells; cell k is filled with red = 10 k + 5, so a pixel names its cell.
Texture* numberedCells() {
    const auto pixels = media_test::makePixels(32, 10, [](int x, int y) {
        const int cell = (y / 5) * 8 + x / 4;
        return Color4B(static_cast<uint8_t>(cell * 10 + 5), 200, 0, 255);
    });
    return Texture::createWithRGBA(pixels.data(), 32, 10);
}

} // namespace

TEST(CharMapLabel, PlusAndNinesDrawTheirCells) {
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    // '+' is the first cell; '9' (code 57) is cell 14, the seventh of the second row.
    CharMapLabel* label = CharMapLabel::create("+99999", numberedCells(), 4, 5, '+');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(24, 5));
    label->setScale(20);
    label->setPosition(100, 300);
    scene->addChild(label);
    harness.step();
    harness.render();

    const int expected[] = {0, 14, 14, 14, 14, 14};
    for (int i = 0; i < 6; ++i) {
        const Color4B got = harness.pixelAt(100 + i * 80 + 40, 300 + 50);
        EXPECT_EQ(got.r, expected[i] * 10 + 5) << "character " << i << " got " << media_test::describe(got);
        EXPECT_EQ(got.g, 200);
    }
}

TEST(CharMapLabel, SetStringResizesAndCharactersWithoutACellStayBlank) {
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    CharMapLabel* label = CharMapLabel::create("0", numberedCells(), 4, 5, '+');
    ASSERT_NE(label, nullptr);
    label->setString(" ;~"); // before the first cell, cell 16 (past the 16 cells), cell 83
    EXPECT_EQ(label->getString(), " ;~");
    EXPECT_EQ(label->getContentSize(), Size(12, 5));
    label->setScale(20);
    label->setPosition(100, 300);
    scene->addChild(label);
    harness.step();
    harness.render();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(harness.pixelAt(100 + i * 80 + 40, 350).g, 0) << "character " << i;
    }
    label->setString("1"); // cell 6
    harness.render();
    EXPECT_EQ(harness.pixelAt(140, 350).r, 65);
}

TEST(CharMapLabel, MissingImageOrOversizedCellsGiveNoLabel) {
    media_test::AutoreleaseScope scope;
    EXPECT_EQ(CharMapLabel::create("1", "no-such-map.png", 4, 5, '0'), nullptr);
    EXPECT_EQ(CharMapLabel::create("1", numberedCells(), 40, 5, '0'), nullptr);
}
