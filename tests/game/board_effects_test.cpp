// Effect pictures of the board: burst strips by kind, the coin's flight and the fading trail.
#include <gtest/gtest.h>

#include <vector>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"
#include "matching/ShadowSprite.h"
#include "resources/Catalogues.h"
#include "storage/KxConfig.h"

namespace {

// Checks three effects on a board that has reached its first turn: the burst strip chosen for a
// kind, the coin that flies to the counter, and the trail of copies behind a head sprite. The coin
// tests call playCoinMoveAnimation directly, then watch the game scene's children and the balance
// in KxConfig. That balance is reached through a static getter, so each coin test sets it before
// counting.
class BoardEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        boardtest::useFixtureResources();
        // The coin flight and the trails built below need this frame in the cache.
        testframes::addFrame("coin.png", 20, 20);
    }

    BubbleMap* startReady(int level) {
        game = boardtest::createGameWithBoard(World1, level);
        harness.run(game);
        harness.step(boardtest::kFramesUntilFirstTurn);
        return game->getBubbleMap();
    }

    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
    }

    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    Game* game = nullptr;
};

TEST_F(BoardEffectsTest, EachKindBurstsWithItsColoursStrip) {
    BubbleMap* board = startReady(1);
    struct Case {
        BubbleType type;
        const char* strip;
    };
    // Fill and liquid kinds take the strip of their colour number, so Liquid7 uses ball_7; kinds
    // without a colour, such as Stone or Magic, share the strip of ball_1.
    for (const Case& c : {Case{Normal3, "ball_3_dismiss.png"}, Case{Fill3, "ball_3_dismiss.png"},
                          Case{Liquid3, "ball_3_dismiss.png"}, Case{Liquid7, "ball_7_dismiss.png"},
                          Case{Fill1, "ball_1_dismiss.png"}, Case{Stone, "ball_1_dismiss.png"},
                          Case{Bomb, "ball_1_dismiss.png"}, Case{Air, "ball_1_dismiss.png"},
                          Case{Magic, "ball_1_dismiss.png"}}) {
        EXPECT_EQ(board->getAnimationFrame(c.type), frame(c.strip)) << c.type;
    }
}

TEST_F(BoardEffectsTest, APoppedCoinFliesToTheCounterAndPaysOneCoinOnArrival) {
    BubbleMap* board = startReady(1);
    KxConfig::getConfig()->setCoins(10);
    const size_t children = game->getChildren().size();
    board->playCoinMoveAnimation(board->findBubble(0, 0));
    ASSERT_EQ(game->getChildren().size(), children + 1) << "the trail joins the game scene";
    auto* trail = dynamic_cast<ShadowSprite*>(game->getChildren().back());
    ASSERT_NE(trail, nullptr);
    // The flight of 1.5 s is 90 frames. After 88 nothing may be paid, and after 92 the coin must
    // be, which leaves two frames of slack on either side.
    harness.step(88);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 10) << "paid on arrival, 1.5 s after the pop";
    harness.step(4);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 11);
    EXPECT_EQ(game->getChildren().size(), children) << "the trail leaves with the coin";
    // Another 100 frames, longer than a whole flight, show that the coin is not paid twice.
    harness.step(100);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 11);
}

TEST_F(BoardEffectsTest, ACoinIsPaidEvenWithoutItsFlightPicture) {
    BubbleMap* board = startReady(1);
    KxConfig::getConfig()->setCoins(10);
    // Without this frame no trail can fly, so no arrival would ever trigger the payment. The coin
    // must therefore be paid inside the call, which is why no step follows it.
    engine::SpriteFrameCache::instance().removeSpriteFrameByName(PUB.coin);
    const size_t children = game->getChildren().size();
    board->playCoinMoveAnimation(board->findBubble(0, 0));
    EXPECT_EQ(game->getChildren().size(), children);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 11);
    EXPECT_TRUE(harness.logContains("the coin is paid at once"));
}

TEST_F(BoardEffectsTest, ATrailFadesBehindItsHeadAndFollowsItOneFrameBehind) {
    startReady(1);
    const engine::Vec2 start{100.0f, 200.0f};
    ShadowSprite* trail = ShadowSprite::createShadowSprite(frame("coin.png"), 20, start, 60);
    ASSERT_NE(trail, nullptr);
    game->addChild(trail);
    const std::vector<engine::Sprite*>& copies = trail->getCopies();
    ASSERT_EQ(copies.size(), 20u);
    EXPECT_EQ(copies[0]->getOpacity(), 255);
    for (size_t i = 1; i < copies.size(); ++i) {
        // The copies behind the head share out 60 over 20 places, losing 60 / 20 = 3 at each: copy
        // 1 has 57 and copy 19 has 3.
        EXPECT_EQ(copies[i]->getOpacity(), 60 - 3 * i) << i;
    }
    harness.step(5);
    for (engine::Sprite* copy : copies) {
        EXPECT_EQ(copy->getPosition().x, start.x) << "standing still, every copy is under the head";
    }
    // A move travels down the trail one copy per frame. After one step copy 1 stands at 130 and
    // copy 2 still at 100; the next step brings copy 2 to 130.
    trail->getHead()->setPosition(130.0f, 200.0f);
    harness.step();
    EXPECT_EQ(copies[1]->getPosition().x, 130.0f);
    EXPECT_EQ(copies[2]->getPosition().x, start.x);
    harness.step();
    EXPECT_EQ(copies[2]->getPosition().x, 130.0f);

    // The shortest trail is a head with no copies behind it; stepping it must neither fail nor
    // move the head.
    ShadowSprite* lone = ShadowSprite::createShadowSprite(frame("coin.png"), 1, start, 60);
    ASSERT_NE(lone, nullptr);
    game->addChild(lone);
    harness.step(3);
    EXPECT_EQ(lone->getCopies().size(), 1u);
    EXPECT_EQ(lone->getHead()->getPosition().x, start.x);
}

} // namespace
