// Aiming, firing and the end of a turn on a real board.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "board/CircleSprite.h"
#include "board/DeadLine.h"
#include "board/Route.h"
#include "board/ShootManager.h"
#include "engine/platform/HostMethods.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"
#include "matching/Combo.h"
#include "overlays/Notice.h"
#include "platform/AndroidBridge.h"
#include "storage/KxConfig.h"
#include "toolkit/KxAnimationSprite.h"

namespace {

// Drives a real board through a headless harness: frames are stepped and touches injected, then
// states, positions, coins and counters are read back. startReady builds the game and steps it to
// its first Ready turn, so it comes before anything that needs a board. Some tests fire through
// touches, while others call shooting2ReadyShoot to end a turn without a flight. Coins and shot
// counters sit in shared objects reached through KxConfig and ShootManager, so a test sets the
// values its sums depend on.
class BoardTurnTest : public ::testing::Test {
protected:
    // Every price check starts from these 200 coins, so one push up at 30 leaves the 170 that the
    // tests expect.
    void SetUp() override {
        boardtest::useFixtureResources();
        KxConfig::getConfig()->setCoins(200);
    }

    // Also fills `game`, which the score and level tests use directly. The state check is an
    // EXPECT because gtest's ASSERT macros need a void function; after a failure here the test
    // still runs on.
    BubbleMap* startReady(GameType type = World1, int level = 2) {
        game = boardtest::createGameWithBoard(type, level);
        harness.run(game);
        harness.step(boardtest::kFramesUntilFirstTurn);
        EXPECT_EQ(game->getBubbleMap()->getState(), Ready);
        return game->getBubbleMap();
    }

    // Looked up by tag on each call, so after a shot or an exchange it returns the bubble that now
    // holds the place, or null when none does. A test that wants to follow one particular bubble
    // must keep its pointer.
    Bubble* current(BubbleMap* board) const {
        return static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
    }
    Bubble* next(BubbleMap* board) const {
        return static_cast<Bubble*>(board->getChildByTag(BubbleMap::kNextBubbleTag));
    }
    // The route's dot list includes hidden dots, so its size says nothing about the length of the
    // preview; the visible ones have to be counted.
    static int visibleDots(BubbleMap* board) {
        int count = 0;
        for (CircleSprite* dot : board->getRoute()->getDots()) {
            count += dot->isVisible() ? 1 : 0;
        }
        return count;
    }

    // Members are destroyed in reverse order, so this cleanup is destroyed after the harness
    // declared below it. Keep the two in this order.
    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    // Null until startReady has run. The fixture itself never deletes it.
    Game* game = nullptr;
};

// The launcher bubble stands at (360, 200) and the touch at (360, 900), so the aim is the vector
// (0, 700) and the rotation has to be 0.
TEST_F(BoardTurnTest, AimingStraightUpTurnsTheLauncherToZero) {
    BubbleMap* board = startReady();
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    ASSERT_TRUE(board->isAiming());
    // Called by hand with one frame's time, so the rotation and the dots can be read without
    // stepping the whole scene.
    board->updateRoute(1.0f / 60);
    EXPECT_NEAR(board->getLauncher()->getRotation(), 0.0f, 1e-3);
    EXPECT_NEAR(current(board)->getPositionX(), 360.0f, 1e-3);
    EXPECT_NEAR(current(board)->getPositionY(), 200.0f, 1e-3);
    EXPECT_TRUE(board->getRoute()->isVisible());
    // Nine dots is the limit without aim assist; the aim assist test at the end relies on going
    // beyond it.
    EXPECT_LE(visibleDots(board), 9);
    EXPECT_GE(visibleDots(board), 2);
}

// Both edges are exclusive: 305 and 1054 are refused while 306 aims. The third height, 200, is
// that of the launcher itself.
TEST_F(BoardTurnTest, OnlyTouchesInsideTheBandAim) {
    BubbleMap* board = startReady();
    for (float y : {305.0f, 1054.0f, 200.0f}) {
        harness.touchDown(engine::Vec2{360.0f, y});
        EXPECT_FALSE(board->isAiming()) << y;
        // Each touch is lifted before the next one, so a refused touch cannot influence the
        // following height.
        harness.touchUp(engine::Vec2{360.0f, y});
    }
    harness.touchDown(engine::Vec2{360.0f, 306.0f});
    EXPECT_TRUE(board->isAiming());
}

TEST_F(BoardTurnTest, AReleaseBelowTheBandFiresNothing) {
    BubbleMap* board = startReady();
    Bubble* loaded = current(board);
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    board->updateRoute(1.0f / 60);
    // Dragging down to 250, under the lower edge of 305, cancels the aim at once. The release that
    // follows then finds no aim to fire.
    harness.touchMove(engine::Vec2{360.0f, 250.0f});
    EXPECT_FALSE(board->isAiming());
    EXPECT_FALSE(board->getRoute()->isVisible());
    harness.touchUp(engine::Vec2{360.0f, 250.0f});
    EXPECT_EQ(board->getState(), Ready);
    EXPECT_EQ(board->getBubbleLayer()->getChildByTag(BubbleMap::kFlyingBubbleTag), nullptr);
    // The same object must still be loaded. A check of the colour alone would miss a reload with
    // an equal colour.
    EXPECT_EQ(current(board), loaded);
}

TEST_F(BoardTurnTest, ThePreviewBouncesOffTheWalls) {
    BubbleMap* board = startReady();
    for (float x : {5.0f, 715.0f}) {
        // A touch this low gives a flat path that meets a wall early. From (360, 200) towards (5,
        // 320) the limit x = 45 is reached after 315 across and about 106 up, near y = 306.
        harness.touchDown(engine::Vec2{x, 320.0f});
        board->updateRoute(1.0f / 60);
        const auto& points = board->getRoute()->getPoints();
        ASSERT_GE(points.size(), 3u);
        bool bounced = false;
        for (const engine::Vec2& point : points) {
            EXPECT_GE(point.x, 45.0f);
            EXPECT_LE(point.x, 675.0f);
            // Exact equality is intended: the route must place a point on the limit itself, not
            // just near it. Both 45 and 675 are exact as floats, so the comparison is reliable.
            bounced = bounced || point.x == 45.0f || point.x == 675.0f;
        }
        EXPECT_TRUE(bounced);
        EXPECT_LE(visibleDots(board), 9);
        // Released at y = 100, outside the band, so no shot goes off and the second side starts
        // from the same Ready board.
        harness.touchUp(engine::Vec2{360.0f, 100.0f});
    }
}

TEST_F(BoardTurnTest, FiringStraightUpGivesTheShotItsSpeedAndReloads) {
    BubbleMap* board = startReady();
    // Kept before the shot, because afterwards the tags have moved on: this bubble must become the
    // current one, as the same object and with its type unchanged.
    Bubble* waiting = next(board);
    const BubbleType waitingType = waiting->getType();
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    board->updateRoute(1.0f / 60);
    harness.touchUp(engine::Vec2{360.0f, 900.0f});
    EXPECT_EQ(board->getState(), Flying);
    auto* flying = static_cast<Bubble*>(board->getBubbleLayer()->getChildByTag(BubbleMap::kFlyingBubbleTag));
    ASSERT_NE(flying, nullptr);
    EXPECT_NEAR(flying->getVelocityX(), 0.0f, 1e-2);
    EXPECT_NEAR(flying->getVelocityY(), 1500.0f, 1e-2);
    // The shot is a child of the bubble layer, so its position is in layer coordinates. The
    // launcher's screen height of 200 therefore has the layer's own y taken off.
    EXPECT_NEAR(flying->getPositionY(), 200.0f - board->getBubbleLayer()->getPositionY(), 1e-2);
    EXPECT_EQ(current(board), waiting);
    EXPECT_EQ(current(board)->getType(), waitingType);
    EXPECT_FALSE(current(board)->isVisible()) << "shown when the launcher's recoil ends";
    ASSERT_NE(next(board), nullptr);
    EXPECT_EQ(next(board)->getPosition().y, 70.0f);
    // Ten frames outlast the recoil, after which the reloaded bubble shows and the launcher is
    // back on its first frame.
    harness.step(10);
    EXPECT_TRUE(current(board)->isVisible());
    EXPECT_EQ(board->getLauncher()->getCurIndex(), 0);
}

// The two bubbles trade places and tags: the loaded one stands at y = 200, the waiting one at y =
// 70.
TEST_F(BoardTurnTest, ExchangeSwapsTheLauncherBubblesButNotWhileAnArrowWaits) {
    BubbleMap* board = startReady();
    Bubble* first = current(board);
    Bubble* second = next(board);
    board->exchangeBubble();
    EXPECT_EQ(current(board), second);
    EXPECT_EQ(next(board), first);
    EXPECT_EQ(first->getPosition().y, 70.0f);
    EXPECT_EQ(second->getPosition().y, 200.0f);

    // After the first swap `first` is the waiting bubble, so the arrow is made in the waiting
    // place. The next exchange is still allowed and brings it into the launcher; only from then on
    // are exchanges refused.
    board->getBubbleManager()->changeBubble(Arrow, first);
    board->exchangeBubble();
    EXPECT_EQ(current(board), first);
    EXPECT_FALSE(board->canExchange());
    board->exchangeBubble();
    EXPECT_EQ(current(board), first) << "refused while the arrow waits";
    // Five seconds at 60 frames each, plus five frames of margin. By then the arrow's wait is over
    // and the launcher holds a plain colour again.
    harness.step(5 * 60 + 5);
    EXPECT_TRUE(board->canExchange());
    ASSERT_NE(current(board), nullptr);
    EXPECT_TRUE(isPlainColorType(current(board)->getType()));
}

// Turns are ended directly, without any shot flying. Nine counted ones leave the board Ready, and
// the tenth starts the push.
TEST_F(BoardTurnTest, EveryTenthCountedShotOfAnEarlyLevelPushesTheBoardDownARow) {
    BubbleMap* board = startReady();
    const float startY = board->getBubbleLayer()->getPositionY();
    for (int shot = 1; shot <= 9; ++shot) {
        board->shooting2ReadyShoot();
    }
    EXPECT_EQ(board->getState(), Ready);
    // With nine shots counted, one more would push if it counted. Staying Ready shows that the
    // shot left the count at nine, so the next counted one is the tenth.
    ShootManager::shareShootManager()->setCounting(false);
    board->shooting2ReadyShoot();
    EXPECT_EQ(board->getState(), Ready) << "a shot that does not count";
    ShootManager::shareShootManager()->setCounting(true);
    board->shooting2ReadyShoot();
    EXPECT_EQ(board->getState(), Pushing);
    harness.step(31);
    EXPECT_EQ(board->getState(), Ready);
    // Down the screen is a smaller y, so one push takes one row pitch off the layer's position.
    EXPECT_NEAR(board->getBubbleLayer()->getPositionY(), startY - kRowPitch, 1e-2);
    EXPECT_EQ(ShootManager::shareShootManager()->getPushCount(), 1);
}

// Takes the levels on both sides of each change: up to 29 a push needs 10 shots, from 30 it needs
// 9, from 80 it needs 8 and from 150 it needs 7.
TEST_F(BoardTurnTest, ShotsPerPushFollowTheLevel) {
    startReady();
    ShootManager* shots = ShootManager::shareShootManager();
    for (auto [level, standard] :
         {std::pair{1, 10}, std::pair{29, 10}, std::pair{30, 9}, std::pair{79, 9}, std::pair{80, 8},
          std::pair{149, 8}, std::pair{150, 7}, std::pair{300, 7}}) {
        game->setLevel(level);
        // The figure comes from the running game's level, so it is computed again after each
        // setLevel.
        shots->computeStandard();
        EXPECT_EQ(shots->getStandard(), standard) << level;
    }
}

TEST_F(BoardTurnTest, PushUpLiftsAtMostThreeRows) {
    BubbleMap* board = startReady();
    BubbleLayer* layer = board->getBubbleLayer();
    // Sets only the counter; the board itself has not moved. The lifts are therefore measured from
    // the layer's position just before each click.
    ShootManager::shareShootManager()->setPushCount(4);
    float y = layer->getPositionY();
    board->pushUpBtnClicked();
    EXPECT_EQ(board->getState(), PushingUp);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 170);
    harness.step(37);
    EXPECT_EQ(board->getState(), Ready);
    // A click lifts the smaller of three rows and the push count. With 4 pushes it lifts 3 and
    // leaves 1; the second click then lifts that last row and leaves 0.
    EXPECT_NEAR(layer->getPositionY(), y + 3 * kRowPitch, 1e-2);
    EXPECT_EQ(ShootManager::shareShootManager()->getPushCount(), 1);
    y = layer->getPositionY();
    board->pushUpBtnClicked();
    harness.step(37);
    EXPECT_NEAR(layer->getPositionY(), y + kRowPitch, 1e-2);
    EXPECT_EQ(ShootManager::shareShootManager()->getPushCount(), 0);
}

TEST_F(BoardTurnTest, PushUpOnABoardNotPushedDownIsRefusedWithoutCharge) {
    int appLists = 0;
    engine::HostMethods& host = engine::HostMethods::instance();
    // Counts how often the app list is opened, the answer that a player short of coins gets
    // elsewhere. Here the player has 200 coins, so it has to stay at 0.
    host.registerMethod(AndroidBridge::kGameLibActivity, "showApplist", engine::HostMethods::kVoidSignature,
                        std::function<void()>([&appLists] { ++appLists; }));
    BubbleMap* board = startReady();
    BubbleLayer* layer = board->getBubbleLayer();
    ShootManager::shareShootManager()->setPushCount(0);
    const float y = layer->getPositionY();
    // Taken before the click, because a lift adds chevrons to the board; an unchanged count shows
    // that none was started.
    const size_t children = board->getChildren().size();
    board->pushUpBtnClicked();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 200);
    EXPECT_EQ(appLists, 0) << "nothing to sell: the board says so itself";
    ASSERT_NE(Notice::showing(), nullptr);
    EXPECT_EQ(Notice::showing()->text(), "Nothing to push up yet");
    EXPECT_EQ(board->getState(), Ready);
    EXPECT_EQ(board->getChildren().size(), children) << "no chevrons";
    // Runs for as long as a real lift would take, so a lift that began late would be caught too.
    // The position must then be exactly equal.
    harness.step(37);
    EXPECT_EQ(layer->getPositionY(), y);

    // The same board with one push to undo: now the click charges 30 and lifts one row, so the
    // refusal above came from the count alone.
    ShootManager::shareShootManager()->setPushCount(1);
    board->pushUpBtnClicked();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 170);
    EXPECT_EQ(appLists, 0);
    harness.step(37);
    EXPECT_NEAR(layer->getPositionY(), y + kRowPitch, 1e-2);
    // The registered function holds a reference to the local `appLists`, so it is dropped here
    // before that variable goes out of scope.
    host.clear();
}

// The newest combo display: a sprite of the board holding the number and the bonus labels.
engine::Sprite* latestComboDisplay(BubbleMap* board) {
    // Later children overwrite earlier matches, so with several displays on the board the last in
    // child order is returned, and null if there is none.
    engine::Sprite* latest = nullptr;
    for (engine::Node* child : board->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Two children of which the first is a number label tell a combo display from the board's
        // other sprites.
        if (sprite != nullptr && sprite->getChildrenCount() == 2 &&
            dynamic_cast<engine::CharMapLabel*>(sprite->getChildren()[0]) != nullptr) {
            latest = sprite;
        }
    }
    return latest;
}

// The cast is unchecked, so child i must be a CharMapLabel. Child 0 is the chain length and child
// 1 the bonus.
std::string labelText(engine::Node* display, std::size_t i) {
    return static_cast<engine::CharMapLabel*>(display->getChildren()[i])->getString();
}

// Five bursting turns in a row pay 0, 100, 200, 500 and 1000. The test ends seven turns in all,
// fewer than the ten that push this level down, so no push gets in between.
TEST_F(BoardTurnTest, ConsecutiveBurstingShotsPayGrowingCombos) {
    BubbleMap* board = startReady();
    Combo* combo = board->getCombo();
    std::vector<int> gains;
    std::vector<std::string> shown;
    for (int shot = 0; shot < 5; ++shot) {
        const int before = game->getScore();
        // Ending a turn uses the flag up, so it is set again before each one. Leaving it unset, as
        // after the loop, makes the turn a miss.
        combo->_burstThisShot = true;
        board->shooting2ReadyShoot();
        gains.push_back(game->getScore() - before);
        if (engine::Sprite* display = latestComboDisplay(board)) {
            shown.push_back(labelText(display, 0) + " " + labelText(display, 1));
        }
    }
    EXPECT_EQ(gains, (std::vector<int>{0, 100, 200, 500, 1000}));
    EXPECT_EQ(shown, (std::vector<std::string>{"2 :100", "3 :200", "4 :500", "5 :1000"}))
        << "the first bursting shot shows nothing";
    EXPECT_EQ(board->getMaxCombo(), 5);
    EXPECT_TRUE(board->getBubbleLayer()->isBackActionOn());

    board->shooting2ReadyShoot();
    EXPECT_FALSE(combo->_armed);
    // Measured after the miss: the next burst pays 0, just as the first shot of a chain does, and
    // the best chain stays at 5.
    const int before = game->getScore();
    combo->_burstThisShot = true;
    board->shooting2ReadyShoot();
    EXPECT_EQ(game->getScore(), before) << "a miss breaks the chain; the next burst only re-arms it";
    EXPECT_EQ(board->getMaxCombo(), 5);
}

// The colours are gathered when a turn ends, so one turn is ended first. Being a set, the result
// does not depend on how many bubbles share a colour.
TEST_F(BoardTurnTest, TheEndOfATurnCollectsTheBoardColours) {
    BubbleMap* board = startReady(World1, 1);
    board->shooting2ReadyShoot();
    EXPECT_EQ(board->getColorSet(), (std::set<int>{1, 2, 3}));
}

TEST_F(BoardTurnTest, TheWaveRippleNeverMovesABubbleForGood) {
    BubbleMap* board = startReady(World1, 2);
    // Seeded before the animation starts, so the ripple is the same on every run.
    srand48(7);
    board->playWaveAnimation();
    harness.step(10);
    bool moved = false;
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        const engine::Vec2 home = board->getBubbleLayer()->getRowColumnPosition(entry.pos.row, entry.pos.col);
        // One bubble off its cell at this moment is enough. Without this check the test would also
        // pass if the ripple did nothing.
        moved = moved || entry.bubble->getPosition().x != home.x || entry.bubble->getPosition().y != home.y;
    }
    EXPECT_TRUE(moved);
    // By frame 50 the ripple is over, and every bubble must be back on the cell computed from its
    // row and column.
    harness.step(40);
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        const engine::Vec2 home = board->getBubbleLayer()->getRowColumnPosition(entry.pos.row, entry.pos.col);
        EXPECT_NEAR(entry.bubble->getPositionX(), home.x, 1e-3);
        EXPECT_NEAR(entry.bubble->getPositionY(), home.y, 1e-3);
    }
}

TEST_F(BoardTurnTest, TheSecondRingFollowsItsFixedOrder) {
    BubbleMap* board = startReady(World1, 2);
    // Not initialised here: the call has to fill all 18 slots, with null for cells that are empty
    // or off the grid. Slots 0 to 5 are the direct neighbours and 6 to 17 the second ring.
    Bubble* around[18];
    board->getBombAroundBubbles(around, 1, 4);
    // Odd row 1, column 4: x = 4; the ring cells, of which rows -1 do not exist.
    const Pos expected[] = {Pos(1, 3),  Pos(0, 4),  Pos(0, 5),  Pos(1, 5), Pos(2, 4), Pos(2, 5),
                            Pos(-1, 3), Pos(-1, 4), Pos(-1, 5), Pos(3, 3), Pos(3, 4), Pos(3, 5),
                            Pos(1, 2),  Pos(1, 6),  Pos(0, 3),  Pos(0, 6), Pos(2, 3), Pos(2, 6)};
    for (int i = 0; i < 18; ++i) {
        // Compared by pointer against the board's own lookup, so a slot in the wrong order fails,
        // and row -1 must give null on both sides.
        EXPECT_EQ(around[i], board->findBubble(expected[i])) << i;
    }
}

TEST_F(BoardTurnTest, TheDangerLineBlinksAtRiskAndRestsOtherwise) {
    BubbleMap* board = startReady();
    DeadLine* line = board->getDeadLine();
    ASSERT_NE(line, nullptr);
    const float lightX = line->getLight()->getPositionX();
    harness.step(30);
    EXPECT_GT(line->getLight()->getPositionX(), lightX) << "the light runs along the line";
    line->toRisk();
    EXPECT_TRUE(line->isRisk());
    EXPECT_FALSE(line->getLight()->isVisible());
    KxAnimationSprite* strip = line->getLine();
    // Gives the index of the displayed frame, or -1 if the strip shows none of its frames. A -1
    // would enter the set below and fail the comparison.
    auto shownFrame = [strip]() {
        for (size_t i = 0; i < strip->getFrames().size(); ++i) {
            if (strip->isFrameDisplayed(strip->getFrames()[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Skips the start of the blink, so that frame 0 no longer shows when the sampling begins.
    harness.step(13);
    std::set<int> shown;
    for (int frame = 0; frame < 60; ++frame) {
        harness.step();
        shown.insert(shownFrame());
    }
    // The exact set demands that both blink frames appear within the second and that the resting
    // frame 0 does not.
    EXPECT_EQ(shown, (std::set<int>{1, 2}));
    line->toNormal();
    harness.step(30);
    EXPECT_EQ(shownFrame(), 0);
    EXPECT_TRUE(line->getLight()->isVisible());
}

TEST_F(BoardTurnTest, AimAssistCostsFiftyCoinsAndLengthensThePreview) {
    BubbleMap* board = startReady(World1, 1);
    // Ten coins short of the price: the click must neither switch the assist on nor take anything.
    // The 50 set next is exactly enough and leaves 0.
    KxConfig::getConfig()->setCoins(40);
    board->aimAtBtnClicked();
    EXPECT_FALSE(board->isAimAssistOn());
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 40);
    KxConfig::getConfig()->setCoins(50);
    board->aimAtBtnClicked();
    EXPECT_TRUE(board->isAimAssistOn());
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 0);

    // Level 1 leaves column 10 empty down to the ceiling: the dots run on to row 0.
    harness.touchDown(engine::Vec2{690.0f, 1000.0f});
    board->updateRoute(1.0f / 60);
    EXPECT_GT(visibleDots(board), 9);
    const engine::Vec2 last = board->getRoute()->getPoints().back();
    // Route points are screen positions while computeFitPos works in the layer, so the layer's y
    // is taken off first.
    const Pos stick = board->computeFitPos(last.x, last.y - board->getBubbleLayer()->getPositionY());
    EXPECT_LE(stick.row, 1) << "the last dot stands one step before the ceiling";
}

} // namespace
