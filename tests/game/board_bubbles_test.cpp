// Bubbles, the pool and the choice of the shooter bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"

namespace {

// Checks how BubbleManager picks, builds, converts and recycles bubbles. Tests about the choice of
// shots mostly start a fixture level and reach the manager through its BubbleMap, while the others
// run an empty scene with a manager of their own. Where the choice is random, a test draws
// thousands of bubbles and compares the counts with wide tolerances. Bubbles a test creates go
// back through freeBubble.
class BubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        boardtest::useFixtureResources();
        // A fixed seed makes draws from the drand48 family repeat on every run, so the counts
        // checked below do not vary by chance.
        srand48(20261223);
    }

    BubbleMap* startBoard(int level) {
        game = boardtest::createGameWithBoard(World1, level);
        harness.run(game);
        harness.step();
        return game->getBubbleMap();
    }

    // Members are destroyed in reverse order, so the harness is gone before cacheCleanup is
    // destroyed; keep this order.
    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    Game* game = nullptr;
};

bool isSpecial(BubbleType type) {
    return std::find(kSpecialShooterKinds.begin(), kSpecialShooterKinds.end(), type) != kSpecialShooterKinds.end();
}

TEST_F(BubbleTest, ALevelOfTwoColoursGivesThirtyFourCandidates) {
    BubbleMap* board = startBoard(2);
    std::map<int, int> counts;
    for (int kind : board->getBubbleManager()->getCandidates()) {
        ++counts[kind];
    }
    // Two colours with 15 entries each and four specials with one each make 15 + 15 + 4 = 34.
    EXPECT_EQ(board->getBubbleManager()->getCandidates().size(), 34u);
    EXPECT_EQ(counts, (std::map<int, int>{{Normal2, 15}, {Normal5, 15}, {Colorful, 1}, {Bomb, 1}, {Arrow, 1},
                                          {Magic, 1}}));
}

TEST_F(BubbleTest, WithOneBoardColourOneShotInFiveIsASpecial) {
    BubbleMap* board = startBoard(2);
    BubbleManager* manager = board->getBubbleManager();
    constexpr int kDraws = 4000;
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        // createBubble(false) empties the colour set, as checked below, so the single board colour
        // must be put back before each draw.
        board->getColorSet() = {3};
        Bubble* bubble = manager->createBubble(false);
        ++counts[bubble->getType()];
        EXPECT_TRUE(board->getColorSet().empty());
        manager->freeBubble(bubble);
    }
    int specials = 0;
    for (BubbleType kind : kSpecialShooterKinds) {
        // One draw in five of 4000 is about 800 specials; at about 160 for each kind, a floor of
        // 80 leaves half as slack.
        EXPECT_GT(counts[kind], 80) << "each special comes up about 160 times";
        specials += counts[kind];
    }
    // The expected 800 has a standard deviation of about 25, so a margin of 150 is some six
    // deviations wide and still catches a wrong rate.
    EXPECT_NEAR(specials, kDraws / 5, 150);
    // Draws that are not special must all be Normal3, the one board colour; any other kind would
    // leave this sum short of kDraws.
    EXPECT_EQ(counts[Normal3] + specials, kDraws);
}

TEST_F(BubbleTest, WithoutBoardColoursShotsComeFromTheCandidatesAndNeverARocket) {
    BubbleMap* board = startBoard(2);
    BubbleManager* manager = board->getBubbleManager();
    board->getColorSet().clear();
    int specials = 0;
    constexpr int kDraws = 3400;
    for (int i = 0; i < kDraws; ++i) {
        Bubble* bubble = manager->createBubble(false);
        EXPECT_NE(bubble->getType(), Rocket);
        EXPECT_TRUE(bubble->getType() == Normal2 || bubble->getType() == Normal5 || isSpecial(bubble->getType()));
        specials += isSpecial(bubble->getType()) ? 1 : 0;
        manager->freeBubble(bubble);
    }
    // Four of the 34 candidates are special, so 3400 draws should give about 400, accepted from
    // 280 to 520.
    EXPECT_NEAR(specials, kDraws * 4 / 34, 120);
}

TEST_F(BubbleTest, AnInitialShotTakesABoardColourOrAPlainCandidate) {
    BubbleMap* board = startBoard(2);
    BubbleManager* manager = board->getBubbleManager();
    for (int i = 0; i < 200; ++i) {
        board->getColorSet() = {3, 6};
        Bubble* fromBoard = manager->createBubble(true);
        EXPECT_TRUE(fromBoard->getType() == Normal3 || fromBoard->getType() == Normal6);
        EXPECT_TRUE(board->getColorSet().empty());
        // The first call used up the set, and it is not refilled here, so this one has to fall
        // back to the level's own plain colours, 2 and 5.
        Bubble* fromLevel = manager->createBubble(true);
        EXPECT_TRUE(fromLevel->getType() == Normal2 || fromLevel->getType() == Normal5);
        manager->freeBubble(fromBoard);
        manager->freeBubble(fromLevel);
    }
}

TEST_F(BubbleTest, ALevelWithoutPlainColoursStillGetsShots) {
    harness.run(engine::Scene::create());
    BubbleManager manager;
    // Neither of these bubbles counts as a plain colour, so build() finds none to offer, logs
    // that, and the initial shot becomes Normal1.
    Bubble* stone = manager.createBubbleWithCh('8');
    Bubble* colorful = manager.createBubbleWithCh('s');
    manager.build();
    EXPECT_TRUE(harness.logContains("the level has no plain colour, shooting Normal1 instead"));
    Bubble* shot = manager.createBubble(true);
    EXPECT_EQ(shot->getType(), Normal1);
    for (Bubble* bubble : {stone, colorful, shot}) {
        manager.freeBubble(bubble);
    }
}

TEST_F(BubbleTest, SecondTypeIsTheColourOfAFillBubble) {
    harness.run(engine::Scene::create());
    BubbleManager manager;
    // A fill bubble answers its colour number, 7 for Fill7, while plain and liquid kinds answer 0
    // although their names carry a number too.
    for (auto [type, second] : {std::pair{Fill1, 1}, std::pair{Fill7, 7}, std::pair{Normal3, 0}, std::pair{Liquid3, 0},
                                std::pair{Stone, 0}}) {
        Bubble* bubble = manager.createBubble(type);
        EXPECT_EQ(bubble->getSecondType(), second) << type;
        manager.freeBubble(bubble);
    }
}

TEST_F(BubbleTest, KindsGetTheirStripsAndIdleEffects) {
    engine::Scene* scene = engine::Scene::create();
    harness.run(scene);
    BubbleManager manager;
    struct Case {
        BubbleType type;
        size_t frames;
    };
    for (const Case& c : {Case{Key, 12}, Case{Trap, 8}, Case{Bomb, 10}, Case{Rocket, 5}, Case{Normal4, 1},
                          Case{Colorful, 1}}) {
        Bubble* bubble = manager.createBubble(c.type);
        EXPECT_EQ(bubble->getFrames().size(), c.frames) << c.type;
        manager.freeBubble(bubble);
    }

    Bubble* key = manager.createBubble(Key);
    Bubble* move = manager.createBubble(Move);
    Bubble* fill = manager.createBubble(Fill2);
    for (Bubble* bubble : {key, move, fill}) {
        scene->addChild(bubble);
    }
    // At 60 frames a second 13 steps are about 0.217 s, which is two full strip frames of 0.1 s,
    // so index 2 is expected and 3 is tolerated.
    harness.step(13);
    EXPECT_GE(key->getCurIndex(), 2) << "loops at 0.1 s a frame";
    EXPECT_LE(key->getCurIndex(), 3) << "loops at 0.1 s a frame";
    EXPECT_NE(move->getActionByTag(Bubble::kSpinActionTag), nullptr);
    EXPECT_GT(move->getRotation(), 0.0f);
    // The hat child shrinks from full scale as the idle effect. ASSERT is needed because the next
    // line would dereference a null child.
    ASSERT_NE(fill->getChildByTag(Bubble::kHatTag), nullptr);
    EXPECT_LT(fill->getChildByTag(Bubble::kHatTag)->getScale(), 1.0f);
    // An unknown character still yields a bubble, of type None, and logs an error; that bubble has
    // to be freed like the others.
    Bubble* unknown = manager.createBubbleWithCh('x');
    EXPECT_EQ(unknown->getType(), None);
    EXPECT_TRUE(harness.logContains("[Bubble* BubbleManager::createBubble(char ch)] ------- error"));
    for (Bubble* bubble : {key, move, fill, unknown}) {
        manager.freeBubble(bubble);
    }
}

TEST_F(BubbleTest, ALiquidTurnsAColourfulTargetIntoAStillPlainBubble) {
    engine::Scene* scene = engine::Scene::create();
    harness.run(scene);
    BubbleManager manager;
    Bubble* liquid = manager.createBubble(Liquid4);
    Bubble* target = manager.createBubble(Colorful);
    scene->addChild(target);
    harness.step(20);
    // The target must really be spinning beforehand, or a rotation of 0 afterwards would prove
    // nothing.
    ASSERT_NE(target->getRotation(), 0.0f);
    manager.liquidtoNormal(liquid, target);
    // The extra frames expose a spin that was left running, since the angle would move away from 0
    // again.
    harness.step(20);
    EXPECT_EQ(target->getType(), Normal4);
    EXPECT_EQ(target->getRotation(), 0.0f);
    EXPECT_EQ(target->getActionByTag(Bubble::kSpinActionTag), nullptr);
    EXPECT_TRUE(target->isFrameDisplayed(engine::SpriteFrameCache::instance().getSpriteFrameByName("ball_4.png")));
    manager.freeBubble(liquid);
    manager.freeBubble(target);
}

TEST_F(BubbleTest, FreedBubblesAreReusedWithoutNewBlocks) {
    harness.run(engine::Scene::create());
    BubbleManager manager;
    EXPECT_EQ(manager.getFactory().getPool().getBlockCount(), 33u);
    std::vector<Bubble*> bubbles;
    for (int i = 0; i < 40; ++i) {
        bubbles.push_back(manager.createBubble(Normal1));
    }
    // Read while all forty bubbles are alive, so it is the peak that the second round must not
    // exceed. That round asks for Bomb to show that room freed by Normal1 bubbles serves another
    // kind.
    const size_t blocks = manager.getFactory().getPool().getBlockCount();
    for (Bubble* bubble : bubbles) {
        manager.freeBubble(bubble);
    }
    // The old pointers are dropped, since the creations below may hand out the same memory again.
    bubbles.clear();
    for (int i = 0; i < 40; ++i) {
        bubbles.push_back(manager.createBubble(Bomb));
    }
    EXPECT_EQ(manager.getFactory().getPool().getBlockCount(), blocks);
    for (Bubble* bubble : bubbles) {
        manager.freeBubble(bubble);
    }
}

}  // namespace
