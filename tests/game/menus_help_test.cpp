// Help pages and the help column: layout, content height, scrolling bounds, both modes.
#include "menus_world.h"

#include "app/Game.h"
#include "menus/DescNode.h"
#include "menus/HelpLayer.h"
#include "resources/Res.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// A few frames with their own sizes; the rest are 96 x 64.
const std::map<std::string, engine::Size> kSizes = {
    {"key.png", {300.0f, 80.0f}},
    {"ball_key.png", {252.0f, 189.0f}}, // 4 x 3 cells of 63
    {"key_desc.png", {600.0f, 150.0f}},
};

// The world gets the sizes above, and the expected positions and heights in these tests are worked
// out from them.
class HelpTest : public ::testing::Test {
protected:
    // Opens the general help. One step is enough before touching, as no wait for input follows.
    HelpLayer* open() {
        engine::Scene* scene = engine::Scene::create();
        HelpLayer* help = HelpLayer::createHelpLayer();
        scene->addChild(help);
        world.harness.run(scene);
        world.harness.step();
        return help;
    }

    MenusWorld world{kSizes};
};

// Looks at direct children only and keeps their order; a frame used several times gives several
// nodes, so callers check the count before taking the first.
std::vector<engine::Node*> childrenShowing(engine::Node* parent, const std::string& frame) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : parent->getChildren()) {
        if (showsFrame(child, frame)) {
            found.push_back(child);
        }
    }
    return found;
}

// Each position is the one above minus half of both heights and the gap, so a wrong size or gap
// shifts everything below it.
TEST_F(HelpTest, SectionsStackDownwardWithTheirGaps) {
    HelpLayer* help = open();
    DescNode* desc = findNode<DescNode>(help);
    ASSERT_NE(desc, nullptr);

    const auto title = childrenShowing(desc, HELP.key);
    const auto descPlate = childrenShowing(desc, HELP.key_desc);
    const auto bombTitle = childrenShowing(desc, HELP.bomb);
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(descPlate.size(), 1u);
    ASSERT_EQ(bombTitle.size(), 1u);
    EXPECT_EQ(title[0]->getPosition(), engine::Vec2(360.0f, 850.0f));
    // The animated key shows one 63-point cell: 850 - 40 - 31.5 - 20.
    const float subjectY = 758.5f;
    // The plate is 150 high: 758.5 - 31.5 - 75 - 20 = 632.
    EXPECT_FLOAT_EQ(descPlate[0]->getPositionY(), subjectY - 31.5f - 75.0f - 20.0f);
    // The bomb title has the default height of 64, so its half is 32: 632 - 75 - 32 - 70 = 455.
    EXPECT_FLOAT_EQ(bombTitle[0]->getPositionY(), descPlate[0]->getPositionY() - 75.0f - 32.0f - 70.0f);
    EXPECT_FLOAT_EQ(descPlate[0]->getPositionX(), 360.0f);
}

TEST_F(HelpTest, ContentHeightIsTheListedHeightsPlusTheirSpacing) {
    DescNode* desc = findNode<DescNode>(open());
    ASSERT_NE(desc, nullptr);
    // Animated subjects count one cell: the bomb (5 x 2) and trap (4 x 2) cells of a 64-point frame are 32.
    const float listed = 34.0f * 64.0f + 80.0f + 63.0f + 150.0f + 32.0f + 32.0f;
    // The 34 default frames and the five other heights make 39 entries, each with 110/3 of
    // spacing: 2533 + 1430 = 3963.
    EXPECT_FLOAT_EQ(desc->getContentHeight(), listed + 39.0f * 110.0f / 3.0f);
}

TEST_F(HelpTest, TheFillRowSitsOnOneLine) {
    DescNode* desc = findNode<DescNode>(open());
    ASSERT_NE(desc, nullptr);
    const std::string* fills[] = {&PUB.ball_fill_1, &PUB.ball_fill_2, &PUB.ball_fill_3, &PUB.ball_fill_4,
                                  &PUB.ball_fill_5, &PUB.ball_fill_6, &PUB.ball_fill_7};
    // Seven places 75 apart around the middle at 360: the first is 360 - 3 * 75 = 135.
    const float xs[] = {135, 210, 285, 360, 435, 510, 585};
    const auto fillTitle = childrenShowing(desc, HELP.fill);
    ASSERT_EQ(fillTitle.size(), 1u);
    for (int i = 0; i < 7; ++i) {
        const auto bubble = childrenShowing(desc, *fills[i]);
        ASSERT_EQ(bubble.size(), 1u) << i;
        EXPECT_FLOAT_EQ(bubble[0]->getPositionX(), xs[i]);
        // Half the title, half the bubble and a gap of 20 put every bubble 84 below the title,
        // whatever the height of the sections above.
        EXPECT_FLOAT_EQ(bubble[0]->getPositionY(), fillTitle[0]->getPositionY() - 32.0f - 32.0f - 20.0f);
    }
    EXPECT_EQ(childrenShowing(desc, PUB.fill_ball_hat).size(), 7u);
    // Caps: eleven single subjects but the push-up prop, and fourteen row bubbles.
    EXPECT_EQ(childrenShowing(desc, HELP.help_cap).size(), 10u + 14u);
}

TEST_F(HelpTest, DraggingStaysWithinTheContent) {
    DescNode* desc = findNode<DescNode>(open());
    ASSERT_NE(desc, nullptr);
    // The furthest scroll puts the end of the content at the edge of a view 920 high: 3963 - 920 =
    // 3043.
    const float top = desc->getContentHeight() - 920.0f;

    // Down at the top: stays at 0.
    world.harness.touchDown({360.0f, 500.0f});
    world.harness.touchMove({360.0f, 300.0f});
    world.harness.touchUp({360.0f, 300.0f});
    EXPECT_FLOAT_EQ(desc->getPositionY(), 0.0f);

    // An upward drag moves the column by exactly the finger's distance, here 700 - 200 = 500.
    world.harness.touchDown({360.0f, 200.0f});
    world.harness.touchMove({360.0f, 700.0f});
    EXPECT_FLOAT_EQ(desc->getPositionY(), 500.0f);
    world.harness.touchUp({360.0f, 700.0f});

    // Twelve drags of 850 add up to 10200, far beyond the limit, so the column must stop at it and
    // not merely come near.
    for (int i = 0; i < 12; ++i) {
        world.harness.touchDown({360.0f, 150.0f});
        world.harness.touchMove({360.0f, 1000.0f});
        world.harness.touchUp({360.0f, 1000.0f});
    }
    EXPECT_FLOAT_EQ(desc->getPositionY(), top);
}

TEST_F(HelpTest, TouchesBeginningOutsideTheViewDoNotScroll) {
    DescNode* desc = findNode<DescNode>(open());
    ASSERT_NE(desc, nullptr);
    // One start is below the view and one above. The first drag runs from 90 up to 240, into the
    // view, so it is the starting point that decides whether the column scrolls.
    for (float y : {90.0f, 1060.0f}) {
        world.harness.touchDown({360.0f, y});
        world.harness.touchMove({360.0f, y + 150.0f});
        world.harness.touchUp({360.0f, y + 150.0f});
        EXPECT_FLOAT_EQ(desc->getPositionY(), 0.0f) << y;
    }
}

TEST_F(HelpTest, GeneralHelpHasABackButtonAndNoPlayButton) {
    HelpLayer* help = open();
    EXPECT_EQ(help->getMode(), 0);
    EXPECT_NE(help->getChildByTag(3), nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(HelpTest, WithoutTheHelpAtlasThePagesStillOfferTheWayOut) {
    // Taken out before open(), because the description list is built while the layer is created.
    // The frame cache is shared, and the world must already have filled it.
    engine::SpriteFrameCache::instance().removeSpriteFrameByName(HELP.key);
    HelpLayer* help = open();
    ASSERT_NE(help, nullptr);
    // Only the list is given up; the layer itself, its title and the child with tag 3 still have
    // to be there.
    EXPECT_EQ(findNode<DescNode>(help), nullptr);
    EXPECT_TRUE(world.harness.logContains("help: the description list could not be built"));
    EXPECT_NE(help->getChildByTag(3), nullptr);
    EXPECT_FALSE(childrenShowing(help, HELP.help_title).empty());
}
// Passing a type and a level gives mode 1, which has no child with tag 3 and leads on to the game.
TEST(HelpBeforeALevel, ThePlayButtonStartsThatLevel) {
    MenusWorld world;
    for (GameType type : {World1, World2}) {
        engine::Scene* scene = engine::Scene::create();
        HelpLayer* help = HelpLayer::createHelpLayer(type, 1);
        ASSERT_NE(help, nullptr);
        scene->addChild(help);
        world.harness.run(scene);
        world.harness.step();
        EXPECT_EQ(help->getMode(), 1);
        EXPECT_EQ(help->getChildByTag(3), nullptr);
        EXPECT_NE(findNode<DescNode>(help), nullptr);

        // The play button is hit by its fixed place on the screen.
        world.harness.tap({570.0f, 50.0f});
        world.harness.step();
        // The cast gives null while any other kind of scene is running, so the assertion also
        // proves that the change of scene has happened.
        auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getGameType(), type);
        EXPECT_EQ(game->getLevel(), 1);
    }
}
} // namespace
