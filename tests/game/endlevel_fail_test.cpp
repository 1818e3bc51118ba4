// Losing a level: the revive offer and its countdown, buying a revive in both worlds, the second
// loss and the fail dialog.
#include <gtest/gtest.h>

#include <map>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "board/CollisionManager.h"
#include "board/ShootManager.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/ProgressTimer.h"
#include "game/endlevel_support.h"
#include "matching/Combo.h"
#include "overlays/FailLayer.h"
#include "overlays/InfoLayer.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxProgBar.h"

namespace {

using endleveltest::EndLevelTest;

// Loses levels by calling gameFail and follows what comes next: a revive bought by tapping kOffer,
// or a countdown that runs out into the fail dialog. startGame comes first, since the helpers look
// up the current board and its children when they are called. Pushes are produced by counting
// shots, and flying bubbles are put into the layer by hand, so a loss can strike in the middle of
// a push, a flight or a trap move. The checks then compare rows, layer height and board state with
// those from before the loss.
const engine::Vec2 kOffer{360.0f, 740.0f};
// Buttons of the fail dialog on screen: the panel (560 x 460 here) is centred at (360, 690).
const engine::Vec2 kFailHome{80.0f + 184.0f, 460.0f + 124.0f};
// The panel's lower left corner is (360 - 280, 690 - 230) = (80, 460), and the second term is the
// button's place inside the panel. Replay is therefore tapped at (466, 584).
const engine::Vec2 kFailReplay{80.0f + 386.0f, 460.0f + 124.0f};

class FailTest : public EndLevelTest {
protected:
    // Null as soon as the offer has been bought or has run out, so tests use it to see whether the
    // offer is still up.
    engine::Node* offer() const { return board()->getChildByTag(BubbleMap::kReviveOfferTag); }
    KxProgBar* countdown() const {
        return offer() != nullptr ? static_cast<KxProgBar*>(offer()->getChildByTag(BubbleMap::kReviveBarTag))
                                  : nullptr;
    }
    // Asks the scheduler whether the board still gets its frame update. That goes on under the
    // revive offer but has stopped when a second loss opens the dialog directly.
    bool boardUpdating() const {
        return engine::Director::getInstance()->getScheduler()->isUpdateScheduled(board());
    }
    // Counts all matches, because a lookup by tag returns a single child and would hide a second
    // offer stacked on the first.
    int offersShown() const {
        int count = 0;
        for (engine::Node* child : board()->getChildren()) {
            count += child->getTag() == BubbleMap::kReviveOfferTag ? 1 : 0;
        }
        return count;
    }
    // Counted shots until the world-1 board has been pushed `pushes` times, each push run to its end.
    void pushBoard(int pushes) {
        ShootManager* shots = ShootManager::shareShootManager();
        while (shots->getPushCount() < pushes) {
            shots->increase();
            // A counted shot that starts a push is followed by 35 frames, enough to finish it
            // before the next is counted; other shots take no time. At level 4 a push takes ten
            // shots, so two pushes from a fresh count need 20 passes.
            harness.step(board()->getState() == Pushing ? 35 : 0);
        }
        ASSERT_EQ(board()->getState(), Ready);
    }
    // Rows of the bubbles on the board, with the number of bubbles in each.
    std::map<int, int> occupiedRows() const {
        // A row without bubbles gets no entry, so comparing whole maps also catches a row that
        // should be empty but is not.
        std::map<int, int> rows;
        for (const BubbleIndex::Entry& entry : board()->getBubbleIndex()) {
            ++rows[entry.pos.row];
        }
        return rows;
    }
    // Smaller values mean the board hangs lower: a push takes one row pitch off, a lift adds it
    // back.
    float layerY() const { return board()->getBubbleLayer()->getPositionY(); }
    // A shot up column 0 that the trap at its foot swallows; returns with the trap's moves under way.
    void swallowShotByTrap() {
        BubbleLayer* layer = board()->getBubbleLayer();
        Bubble* flying = board()->getBubbleManager()->createBubble(Normal2);
        // x = 45 is the centre of column 0. The launcher's screen height is converted to layer
        // coordinates, because the shot becomes a child of the layer.
        flying->setPosition(45.0f, kLauncherPos.y - layerY());
        flying->setVelocityY(kShotSpeed);
        layer->addChild(flying, 0, BubbleMap::kFlyingBubbleTag);
        // Does by hand what firing would do: the state is set to Flying and the bubble's own
        // update is started, without which it would hang still.
        board()->setState(Flying);
        flying->scheduleUpdate();
        // Stops at the first frame in which a trap move is counted. The limit of 60 frames ends
        // the loop if the shot misses the trap, and the assertion below reports it.
        for (int frame = 0; frame < 60 && layer->getTrapMoveCount() == 0; ++frame) {
            harness.step();
        }
        ASSERT_GT(layer->getTrapMoveCount(), 0) << "the trap swallowed the shot";
        harness.step(5);
    }
    // Number labels under `root` showing `text`.
    static int labelsShowing(engine::Node* root, const std::string& text) {
        // Walks the whole tree and counts `root` itself as well. Nodes that are not number labels
        // add nothing of their own but are still searched, and the text must match exactly.
        auto* label = dynamic_cast<engine::CharMapLabel*>(root);
        int count = label != nullptr && label->getString() == text ? 1 : 0;
        for (engine::Node* child : root->getChildren()) {
            count += labelsShowing(child, text);
        }
        return count;
    }
    static bool showsText(engine::Node* root, const std::string& text) {
        return labelsShowing(root, text) > 0;
    }
};

TEST_F(FailTest, TheFirstLossOffersARevivePricedAtOneHundredForFiveSeconds) {
    startGame(World1, 4);
    clearSounds();
    board()->gameFail();
    // The second call must change nothing: the checks below want one sound and one offer, not two.
    board()->gameFail();
    EXPECT_TRUE(harness.logContains("game fail........"));
    EXPECT_EQ(board()->getState(), Lost);
    EXPECT_EQ(soundsPlayed(kSoundGameFail), 1);
    ASSERT_EQ(offersShown(), 1);
    EXPECT_EQ(offer()->getLocalZOrder(), 7);
    EXPECT_EQ(offer()->getPosition(), kOffer);
    ASSERT_NE(countdown(), nullptr);
    EXPECT_EQ(countdown()->_timer->getPosition(), (engine::Vec2{138.0f, 74.0f}));
    EXPECT_TRUE(showsText(offer(), ";100"));
    EXPECT_EQ(failLayer(), nullptr);

    // 295 frames stay just under the five seconds, so the offer is still up. The next ten bring it
    // to 305, past the end, and the dialog takes over.
    harness.step(5 * 60 - 5);
    EXPECT_NE(offer(), nullptr);
    EXPECT_EQ(failLayer(), nullptr);
    EXPECT_TRUE(boardUpdating());
    harness.step(10);
    EXPECT_EQ(offer(), nullptr);
    ASSERT_NE(failLayer(), nullptr);
    EXPECT_EQ(failLayer()->getLocalZOrder(), 4);
    EXPECT_TRUE(boardUpdating()) << "the frame update runs on under the offer";
    EXPECT_EQ(chartBoosts, 1);
    EXPECT_EQ(board()->getState(), Lost);
}

// With two pushes the revive clears rows 3, 4 and 5 and lifts the board two rows; with four pushes
// the lift alone is enough and all six rows stay. Either way the layer ends at the height it was
// built at.
TEST_F(FailTest, ABoughtReviveClearsTheLowestRowsAndUndoesThePushes) {
    struct Case {
        int pushes;
        std::map<int, int> rowsLeft;
    };
    const std::map<int, int> allRows{{0, 11}, {1, 10}, {2, 11}, {3, 10}, {4, 11}, {5, 10}};
    for (const Case& c : {Case{2, {{0, 11}, {1, 10}, {2, 11}}}, Case{4, allRows}}) {
        // Set again for each case, because the first purchase leaves only 50. A revive costs 100,
        // so 150 - 100 = 50 is expected both times.
        KxConfig::getConfig()->setCoins(150);
        startGame(World1, 4);
        const float builtY = layerY();
        pushBoard(c.pushes);
        ASSERT_FLOAT_EQ(layerY(), builtY - c.pushes * kRowPitch);
        // Other labels may already show the same text, so they are counted beforehand and exactly
        // one more is expected after the purchase.
        const int fifties = labelsShowing(game->getInfoLayer(), InfoLayer::coinText(50));
        board()->gameFail();
        harness.tap(kOffer);

        EXPECT_EQ(KxConfig::getConfig()->getCoins(), 50) << c.pushes;
        EXPECT_EQ(labelsShowing(game->getInfoLayer(), InfoLayer::coinText(50)), fifties + 1)
            << "the coin label";
        EXPECT_TRUE(board()->isRevived());
        EXPECT_EQ(occupiedRows(), c.rowsLeft) << c.pushes;
        // The collision grid is separate from the bubble index and must agree with it: cell (3, 0)
        // is freed when row 3 is cleared and stays occupied otherwise.
        EXPECT_EQ(board()->getCollisionManager()->get(3, 0),
                  c.pushes < 4 ? CollisionManager::kRemoved : CollisionManager::kOccupied);
        EXPECT_EQ(ShootManager::shareShootManager()->getPushCount(), 0);
        EXPECT_NE(board()->getState(), Ready) << "held until the lift ends";
        harness.step(31);
        EXPECT_NEAR(layerY(), builtY, 1e-3) << c.pushes;
        EXPECT_EQ(board()->getState(), Ready);
        EXPECT_EQ(offer(), nullptr);
        EXPECT_EQ(failLayer(), nullptr);
    }
}

TEST_F(FailTest, WithoutEnoughCoinsTheOfferStaysAndKeepsCounting) {
    startGame(World1, 4);
    // One coin short of the price of 100.
    KxConfig::getConfig()->setCoins(99);
    board()->gameFail();
    harness.step(60);
    const float elapsed = countdown()->getElapsed();
    harness.tap(kOffer);
    EXPECT_TRUE(harness.logContains("金币不够......"));
    EXPECT_EQ(appLists, 1);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 99);
    EXPECT_FALSE(board()->isRevived());
    ASSERT_NE(offer(), nullptr);
    harness.step(60);
    // A second after the refused tap the countdown must have gone on by about a second, so the tap
    // neither paused nor restarted it.
    EXPECT_GT(countdown()->getElapsed(), elapsed + 0.9f);
    // Brings the total to 60 + 60 + 240 = 360 frames, six seconds, which is past the end of the
    // five-second offer.
    harness.step(4 * 60);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_NE(failLayer(), nullptr);
}

TEST_F(FailTest, ASecondLossShowsTheFailDialogAtOnce) {
    startGame(World1, 4);
    board()->gameFail();
    harness.tap(kOffer);
    // Lets the lift after the purchase finish, so the second loss strikes a board that is in play
    // again.
    harness.step(31);
    // Forgets the sound of the first loss, so the count of one below belongs to the second alone.
    clearSounds();
    board()->gameFail();
    EXPECT_EQ(soundsPlayed(kSoundGameFail), 1);
    EXPECT_EQ(offer(), nullptr);
    ASSERT_NE(failLayer(), nullptr);
    EXPECT_FALSE(boardUpdating());
    EXPECT_EQ(board()->getState(), Lost);
}

TEST_F(FailTest, AWorldTwoReviveAddsRowsThenGlidesUpFourRowsInASecond) {
    startGame(World2, 2);
    BubbleLayer* layer = board()->getBubbleLayer();
    ASSERT_EQ(board()->getTotalRows(), 15);
    // Screen positions from before the revive, kept per bubble. The revive changes both the
    // layer's y and the bubbles' own y, so only their sum can show that nothing jumped.
    std::map<const Bubble*, engine::Vec2> screen;
    for (const BubbleIndex::Entry& entry : board()->getBubbleIndex()) {
        screen[entry.bubble] = entry.bubble->getPosition() + layer->getPosition();
    }
    const float before = layerY();
    board()->gameFail();
    harness.tap(kOffer);

    EXPECT_TRUE(harness.logContains("需要进行扩展2行"));
    EXPECT_EQ(board()->getTotalRows(), 17);
    EXPECT_EQ(layer->getRowCount(), 17);
    EXPECT_EQ(board()->getCollisionManager()->getRowCount(), 17);
    // The two new rows go in below the others. The layer drops by two pitches while each bubble
    // rises by two inside it, which leaves every bubble at the same place on screen.
    EXPECT_NEAR(layerY(), before - 2 * kRowPitch, 1e-3);
    for (const BubbleIndex::Entry& entry : board()->getBubbleIndex()) {
        const engine::Vec2 now = entry.bubble->getPosition() + layer->getPosition();
        EXPECT_NEAR(now.x, screen[entry.bubble].x, 1e-3);
        EXPECT_NEAR(now.y, screen[entry.bubble].y, 1e-2);
    }
    EXPECT_EQ(board()->getState(), Ready);
    ASSERT_TRUE(layer->isBackActionOn());
    EXPECT_FLOAT_EQ(layer->getTotalTime(), 1.0f);
    // Taken after the rows were added, so only the glide is measured. Compared with the height
    // before the loss the board ends two rows higher: down 2, then up 4.
    const float glideStart = layerY();
    // One step as long as the whole action, so the glide must cover its full four rows and end in
    // this single call.
    layer->stepBackAction(1.0f);
    EXPECT_NEAR(layerY() - glideStart, 4 * kRowPitch, 1e-3);
    EXPECT_FALSE(layer->isBackActionOn());
}

// A revive bought while a trap drags the board down adds the rows once every trap move has ended.
TEST_F(FailTest, RowsAddedDuringATrapMoveLandEveryBubbleOnItsCell) {
    startGame(World2, 4);
    BubbleLayer* layer = board()->getBubbleLayer();
    // Leaves the trap's moves running, so the loss and the purchase both fall in the middle of
    // them.
    swallowShotByTrap();
    board()->gameFail();
    harness.tap(kOffer);
    // Two seconds, enough for the trap moves, the added row and the glide up to finish one after
    // the other.
    harness.step(120);
    EXPECT_TRUE(harness.logContains("需要进行扩展1行"));
    EXPECT_EQ(layer->getTrapMoveCount(), 0);
    EXPECT_EQ(board()->getState(), Ready);
    for (const BubbleIndex::Entry& entry : board()->getBubbleIndex()) {
        // Compared in layer coordinates. Had the row been added in the middle of a move, the
        // move's old target would leave its bubble off the cell by the shift.
        const engine::Vec2 cell = layer->getRowColumnPosition(entry.pos.row, entry.pos.col);
        EXPECT_NEAR(entry.bubble->getPositionX(), cell.x, 1e-3) << entry.pos.row;
        EXPECT_NEAR(entry.bubble->getPositionY(), cell.y, 1e-3) << entry.pos.row;
    }
}

// The world-1 revive clears the lowest rows, moves and all: the board still plays on afterwards.
TEST_F(FailTest, AWorldOneReviveDuringATrapMoveStillHandsBackTheTurn) {
    startGame(World1, 8);
    swallowShotByTrap();
    board()->gameFail();
    harness.tap(kOffer);
    ASSERT_TRUE(board()->isRevived());
    // Fails if the board goes on waiting for a trap move whose bubble has been cleared away, as it
    // would then not return to Ready.
    harness.step(120);
    EXPECT_EQ(board()->getState(), Ready);
}

// One level with the number of rows its revive must add. The lowest bubble ends up in the fifth
// row from the end: from the fourth with 1 added row, from the third with 2.
struct ExtensionCase {
    int level;
    int addedRows;
    bool duringRipple;
};

// Takes the helpers from FailTest and only the parameter access from gtest. TestWithParam would
// bring in a second Test base class.
class ExtensionTest : public FailTest, public ::testing::WithParamInterface<ExtensionCase> {};

// The ceiling bar stays on the layer's top edge and no bubble keeps the offset of a nudge that was
// running when the rows were added.
TEST_P(ExtensionTest, TheCeilingAndEveryBubbleFollowTheExtendedGrid) {
    startGame(World2, GetParam().level);
    BubbleLayer* layer = board()->getBubbleLayer();
    if (GetParam().duringRipple) {
        // Column 0 of the lowest occupied row, the centre of the nudge that is started next.
        const Pos lowest(board()->getMaxRowIndex(), 0);
        board()->showAroundBallAnimation(board()->findBubble(lowest), 0.0f, lowest);
        // Four frames in, the nudge is still running, so bubbles are away from their cells when
        // the rows are added.
        harness.step(4);
    }
    board()->gameFail();
    harness.tap(kOffer);
    ASSERT_TRUE(harness.logContains("需要进行扩展" + std::to_string(GetParam().addedRows) + "行"));
    harness.step(90); // the glide up and every nudge have ended
    // Read after the extension, as the added rows make the layer taller. A bar left at the old
    // height would sit below the top edge.
    const float top = layer->getContentSize().height;
    for (const char* frame : {"push_down_bg.png", "push_down.png"}) {
        const std::vector<engine::Sprite*> sprites = spritesShowing(layer, frame);
        ASSERT_EQ(sprites.size(), 1u) << frame;
        EXPECT_NEAR(sprites[0]->getPositionY(), top, 1e-3) << frame;
    }
    for (const BubbleIndex::Entry& entry : board()->getBubbleIndex()) {
        // A bubble can pass over its cell in the middle of a move, so its position alone would not
        // prove that it has come to rest.
        EXPECT_EQ(entry.bubble->getNumberOfRunningActions(), 0u);
        const engine::Vec2 cell = layer->getRowColumnPosition(entry.pos.row, entry.pos.col);
        EXPECT_NEAR(entry.bubble->getPositionX(), cell.x, 1e-3) << entry.pos.row;
        EXPECT_NEAR(entry.bubble->getPositionY(), cell.y, 1e-3) << entry.pos.row;
    }
}

// Lowest bubble in the fourth and in the third row from the grid's end.
INSTANTIATE_TEST_SUITE_P(Extensions, ExtensionTest,
                         ::testing::Values(ExtensionCase{3, 1, false}, ExtensionCase{2, 2, false},
                                           ExtensionCase{3, 1, true}, ExtensionCase{2, 2, true}));

// The shot's position is in layer coordinates, which the added rows would shift under it. The
// purchase is therefore accepted at once while the rows wait for the landing.
TEST_F(FailTest, RowsAreAddedOnlyOnceTheShotInFlightHasLanded) {
    startGame(World2, 2);
    BubbleLayer* layer = board()->getBubbleLayer();
    Bubble* flying = board()->getBubbleManager()->createBubble(Normal2);
    flying->setPosition(kLauncherPos.x, kLauncherPos.y - layerY());
    flying->setVelocityY(kShotSpeed);
    layer->addChild(flying, 0, BubbleMap::kFlyingBubbleTag);
    board()->setState(Flying);
    flying->scheduleUpdate();
    board()->gameFail();
    harness.tap(kOffer);
    EXPECT_FALSE(harness.logContains("需要进行扩展")) << "the grid waits for the shot";
    const float heldY = layerY();
    harness.step(3);
    EXPECT_FLOAT_EQ(layerY(), heldY) << "the board holds still meanwhile";
    // Runs until no child carries the flying tag any more, for at most 60 frames, so a shot that
    // never lands cannot hang the test.
    for (int frame = 0; frame < 60 && layer->getChildByTag(BubbleMap::kFlyingBubbleTag); ++frame) {
        harness.step();
    }
    EXPECT_TRUE(harness.logContains("需要进行扩展2行"));
    EXPECT_TRUE(board()->findSeatingFaults().empty());
}

TEST_F(FailTest, AReviveBoughtWhileAShotFliesLetsTheNextShotGoOnlyWhenItHasLanded) {
    startGame(World2, 2);
    Bubble* flying = board()->getBubbleManager()->createBubble(Normal2);
    flying->setPosition(kLauncherPos.x, kLauncherPos.y - layerY());
    flying->setVelocityY(kShotSpeed);
    board()->getBubbleLayer()->addChild(flying, 0, BubbleMap::kFlyingBubbleTag);
    board()->setState(Flying);
    flying->scheduleUpdate();
    // One frame of flight before the loss, so the shot is already on its way.
    harness.step();
    board()->gameFail();
    harness.tap(kOffer);
    ASSERT_TRUE(board()->isRevived());
    // The loss had set the state to Lost. The revive must go back to Flying and not to Ready,
    // which comes only with the landing.
    EXPECT_EQ(board()->getState(), Flying) << "no second shot while the first flies";
    for (int frame = 0; frame < 60 && board()->getBubbleLayer()->getChildByTag(BubbleMap::kFlyingBubbleTag);
         ++frame) {
        harness.step();
    }
    EXPECT_EQ(board()->getState(), Ready);
}

TEST_F(FailTest, ALossDuringAPushStaysALoss) {
    startGame(World1, 4);
    clearSounds();
    board()->push();
    harness.step(10);
    board()->gameFail();
    // Ten frames before the loss and thirty after it go past the end of the push. That end
    // normally sets Ready and must not overwrite Lost here.
    harness.step(30);
    EXPECT_EQ(board()->getState(), Lost);
    EXPECT_EQ(offersShown(), 1);
    EXPECT_EQ(soundsPlayed(kSoundGameFail), 1);
}

// The 20 rows of this grid leave plenty of room under the level's bubbles, so the call must add no
// row and leave the layer where it is.
TEST_F(FailTest, ExtendingARoomyGridChangesNothing) {
    startGame(World1, 4);
    const float before = layerY();
    board()->extendMap();
    EXPECT_EQ(board()->getTotalRows(), 20);
    EXPECT_FLOAT_EQ(layerY(), before);
}

TEST_F(FailTest, TheFailDialogShowsTheScoreRunsTheRulesWithoutStarsAndLeads) {
    // The stored stars, the bubble count and the best chain are set before the loss, because the
    // rules are run on the way to the dialog.
    execute("update bubbles set star = 3 where level = 1 and gametype = 1;");
    KxConfig::getConfig()->setDestoryedBubbleCount(1000);
    startGame(World1, 100);
    game->setScore(4321);
    board()->getCombo()->_maxCombo = 6;
    KxConfig::getConfig()->setCoins(0);
    board()->gameFail();
    harness.step(5 * 60 + 5);
    FailLayer* dialog = failLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(harness.logContains("maxCombo : 6"));
    EXPECT_EQ(reachedAchievements(), (std::vector<int>{4, 9, 10, 12}));
    EXPECT_TRUE(showsText(dialog, "4321"));

    // On a board in play a touch at this point starts aiming; with the dialog up it must not.
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    harness.touchUp(engine::Vec2{360.0f, 900.0f});
    EXPECT_FALSE(board()->isAiming());
    clearSounds();
    harness.tap(kFailReplay);
    EXPECT_EQ(soundsPlayed(kSoundClick), 1);
    // The new scene takes over on the following frame, not within the tap.
    harness.step();
    auto* replay = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(replay, nullptr);
    // A replay is a new Game with the same level and a score of 0, not the old scene reset.
    EXPECT_NE(replay, game);
    EXPECT_EQ(replay->getLevel(), 100);
    EXPECT_EQ(replay->getScore(), 0);
}

TEST_F(FailTest, HomeFromTheFailDialogLeavesThePlayScene) {
    startGame(World1, 4);
    KxConfig::getConfig()->setCoins(0);
    board()->gameFail();
    // With no coins this tap buys nothing, so the countdown runs on and the dialog still comes
    // after five seconds.
    harness.tap(kOffer);
    harness.step(5 * 60 + 5);
    ASSERT_NE(failLayer(), nullptr);
    harness.tap(kFailHome);
    harness.step();
    // The cast gives null for any scene that is not a Game, so this holds whichever scene comes
    // next.
    EXPECT_EQ(dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

} // namespace
