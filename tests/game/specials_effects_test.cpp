// The colourful wildcard, the magic strikes, the bomb, the rocket lane, the arrow and the fill
// repaint on small fixture boards.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/BubbleLayer.h"
#include "engine/director/Director.h"
#include "game/specials_support.h"
#include "matching/Combo.h"

namespace {

using specialstest::effectsPlayed;
using specialstest::flyingBubble;

using specialstest::BoardCells;

using Cell = std::pair<int, int>;

// The cells that stay linked to row 0 when only `cells` hold bubbles.
std::set<Cell> linkedToTop(const std::set<Cell>& cells) {
    // A flood fill written apart from the board's own code, so that the rocket test can hold the
    // board's result against it. An empty set, or one without a cell in row 0, gives an empty
    // result.
    std::set<Cell> linked;
    std::vector<Cell> open;
    for (const Cell& cell : cells) {
        if (cell.first == 0) {
            linked.insert(cell);
            open.push_back(cell);
        }
    }
    while (!open.empty()) {
        const Cell cell = open.back();
        open.pop_back();
        Pos around[6];
        BubbleMap::getAroundPos(around, cell.first, cell.second);
        for (const Pos& pos : around) {
            const Cell next{pos.row, pos.col};
            // Looking the neighbour up in `cells` drops empty places and places off the board. The
            // insert reports false for a cell already linked, so a cell is queued once and the
            // loop ends.
            if (cells.count(next) != 0 && linked.insert(next).second) {
                open.push_back(next);
            }
        }
    }
    return linked;
}

// Drops the kinds, for comparisons where only the occupied places matter.
std::set<Cell> cellSet(const BoardCells& cells) {
    std::set<Cell> result;
    for (const auto& [cell, kind] : cells) {
        result.insert(cell);
    }
    return result;
}

class EffectsTest : public specialstest::SpecialsTest {};

struct ColorfulCase {
    int level;
    int burst; // bubbles gone, the colourful included
    int score;
};

// The cases pin down the joining rule: a colour bursts when at least two neighbours have it, even
// if those two don't touch each other. One red and one blue are not enough, and colourful
// neighbours lend no colour.
class ColorfulTest : public specialstest::SpecialsTest, public ::testing::WithParamInterface<ColorfulCase> {};

TEST_P(ColorfulTest, BurstsOnlyWhatItsRulesJoin) {
    const ColorfulCase& c = GetParam();
    BubbleMap* board = startReady(World1, c.level);
    const size_t before = board->getBubbleIndex().size();
    Bubble* colorful = land(board, Colorful, Pos(1, 2));
    EXPECT_EQ(colorful->getRotation(), 0.0f);
    EXPECT_EQ(colorful->getActionByTag(Bubble::kSpinActionTag), nullptr) << "it stops spinning";
    // The landed bubble adds one before the burst takes its share. With the two pairs, five go, so
    // the index ends four below its old size; with no burst it ends one above.
    EXPECT_EQ(board->getBubbleIndex().size(), before + 1 - c.burst);
    EXPECT_EQ(game->getScore(), c.score);
    // The turn is already over when this is read, so either flag is accepted as the sign of a
    // burst. With no burst both must be clear.
    EXPECT_EQ(board->getCombo()->_burstThisShot || board->getCombo()->_armed, c.burst > 0);
    EXPECT_EQ(board->getState(), Ready);
    if (c.burst == 0) {
        EXPECT_EQ(board->findBubble(1, 2), colorful) << "it sticks";
        // The collision grid is kept apart from the bubble index, so it is checked as well: the
        // new cell is taken and the neighbour at (1, 1) has not been released.
        EXPECT_EQ(board->getCollisionManager()->get(1, 2), CollisionManager::kOccupied);
        EXPECT_EQ(board->getCollisionManager()->get(1, 1), CollisionManager::kOccupied);
    }
}

INSTANTIATE_TEST_SUITE_P(Neighbours, ColorfulTest,
                         ::testing::Values(ColorfulCase{1, 5, 800}, // a red pair and a blue pair
                                           ColorfulCase{2, 3, 300}, // two separate single reds
                                           ColorfulCase{3, 0, 0},   // one red, one blue
                                           ColorfulCase{4, 0, 0})); // only colourful neighbours

TEST_F(EffectsTest, AMagicStrikesEveryOtherYellowInTurnThenBurstsWithItsSource) {
    BubbleMap* board = startReady(World1, 5);
    // Index order is newest first: the fill of row 1, then row 0 from the right.
    struct Target {
        // `order` is the target's place in the strike sequence and sets its delay. `hitAt` stays
        // negative until the strike is seen.
        Pos cell;
        int order;
        Bubble* bubble;
        engine::Vec2 position;
        float hitAt;
    };
    std::vector<Target> targets = {{Pos(1, 8), 2, nullptr, {}, -1.0f},
                                   {Pos(0, 9), 3, nullptr, {}, -1.0f},
                                   {Pos(0, 7), 4, nullptr, {}, -1.0f}};
    // Taken before the landing, because the struck bubbles can't be looked up or asked for their
    // position once the effect is over.
    for (Target& target : targets) {
        target.bubble = board->findBubble(target.cell);
        target.position = target.bubble->getPosition();
    }
    // Strikes start from the yellow bubble the magic touched, at (0, 2), and not from the magic's
    // own cell, so distances are measured from here.
    const engine::Vec2 origin = board->findBubble(0, 2)->getPosition();
    land(board, Magic, Pos(1, 2));
    EXPECT_TRUE(harness.logContains("checkAroundOfMagic......."));
    EXPECT_FALSE(harness.logContains("hideBubble............."));
    EXPECT_EQ(board->getState(), MagicRunning);
    EXPECT_EQ(board->getStrikesPending(), 3);
    EXPECT_NE(board->getBubbleLayer()->getChildByTag(BubbleMap::kMagicMarkerTag), nullptr);
    EXPECT_FALSE(board->findBubble(1, 2)->isVisible()) << "the magic hides";
    EXPECT_FALSE(board->findBubble(0, 2)->isVisible()) << "the source hides";

    int scoreSeen = 0;
    // The limit of 90 frames, 1.5 seconds, keeps a strike that fails to arrive from hanging the
    // test; the state check after the loop then reports it.
    for (int frame = 1; frame <= 90 && board->getState() == MagicRunning; ++frame) {
        harness.step();
        // The last strike ends the effect and frees every struck bubble in the same frame.
        const bool over = board->getState() != MagicRunning;
        for (Target& target : targets) {
            // `over` must be tested first. Once the effect has ended the bubble is freed, and the
            // short circuit keeps isVisible from being called on it.
            if (target.hitAt < 0.0f && (over || !target.bubble->isVisible())) {
                target.hitAt = frame / 60.0f;
                // This also demands that no two strikes arrive in the same frame: if they did, the
                // score would already be 200 higher at the first of them.
                EXPECT_EQ(game->getScore(), scoreSeen + 100) << "each strike pays 100";
                scoreSeen = game->getScore();
            }
        }
    }
    for (const Target& target : targets) {
        const engine::Vec2 v = target.position - origin;
        // Strikes leave 0.16 seconds apart and travel 700 units a second. The third in order, at a
        // distance of 350, would be due after 0.48 + 0.5 = 0.98 seconds. The tolerance is two and
        // a half frames, about 0.04 seconds.
        const float expected = target.order * 0.16f + std::sqrt(v.x * v.x + v.y * v.y) / 700.0f;
        EXPECT_NEAR(target.hitAt, expected, 2.5f / 60.0f) << target.cell.row << "," << target.cell.col;
    }
    EXPECT_EQ(board->getState(), Ready);
    EXPECT_EQ(board->getStrikesPending(), 0);
    EXPECT_TRUE(harness.logContains("hideBubble............."));
    EXPECT_EQ(board->getBubbleLayer()->getChildByTag(BubbleMap::kMagicMarkerTag), nullptr);
    EXPECT_EQ(game->getScore(), 300) << "the hidden magic and source burst without points";
    const BoardCells left = cells(board);
    EXPECT_EQ(left.size(), 7u);
    for (const Cell& gone : {Cell{1, 2}, Cell{0, 2}, Cell{1, 8}, Cell{0, 9}, Cell{0, 7}}) {
        EXPECT_EQ(left.count(gone), 0u) << gone.first << "," << gone.second;
    }
}

// With no other yellow there is nothing to wait for, so the burst happens within the landing
// itself. The two were never hidden here and pay 100 each, unlike in the test above, where the
// hidden pair pays nothing.
TEST_F(EffectsTest, AMagicWithOnlyItsSourceBurstsBothAtOnce) {
    BubbleMap* board = startReady(World1, 6);
    land(board, Magic, Pos(1, 2));
    EXPECT_EQ(board->getState(), Ready) << "no strikes to wait for";
    EXPECT_EQ(board->getStrikesPending(), 0);
    EXPECT_FALSE(has(board, Pos(1, 2)));
    EXPECT_FALSE(has(board, Pos(0, 2)));
    EXPECT_EQ(board->getBubbleIndex().size(), 3u);
    EXPECT_EQ(game->getScore(), 200);
    EXPECT_EQ(board->getBubbleLayer()->getChildByTag(BubbleMap::kMagicMarkerTag), nullptr);
}

// Cells within two steps of `centre`, found by walking neighbours.
std::set<Cell> withinTwo(const Pos& centre) {
    std::set<Cell> result{{centre.row, centre.col}};
    for (int step = 0; step < 2; ++step) {
        // The round walks a copy, so cells added during it don't spread further until the next
        // round. From one cell the set grows to 7 and then to 19 on an open board.
        const std::set<Cell> reached = result;
        for (const Cell& cell : reached) {
            Pos around[6];
            BubbleMap::getAroundPos(around, cell.first, cell.second);
            for (const Pos& pos : around) {
                result.insert({pos.row, pos.col});
            }
        }
    }
    return result;
}

TEST_F(EffectsTest, ABombClearsTwoRingsOfEveryKindAndPaysTheCoinInRange) {
    BubbleMap* board = startReady(World1, 7);
    const BoardCells before = cells(board);
    // Read before the landing, so that the later checks can tell a payment on arrival from one
    // made at once.
    const int coins = KxConfig::getConfig()->getCoins();
    land(board, Bomb, Pos(2, 5));
    EXPECT_EQ(effectsPlayed(kSoundBomb), 1);
    EXPECT_EQ(board->getState(), Ready);
    const std::set<Cell> range = withinTwo(Pos(2, 5));
    const BoardCells after = cells(board);
    for (const auto& [cell, kind] : before) {
        // Works in both directions: a bubble in range must be gone whatever its kind, and one
        // outside must remain, so nothing beyond the two rings may fall either.
        EXPECT_EQ(after.count(cell) == 0, range.count(cell) != 0)
            << "kind " << kind << " at " << cell.first << "," << cell.second;
    }
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins) << "the coin is paid when it arrives";
    // 95 frames are a little over a second and a half, time enough for the coin to fly to its
    // counter.
    harness.step(95);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + 1);
}

TEST_F(EffectsTest, ABombLeavesAKeyInRangeAndWinsTheLevel) {
    BubbleMap* board = startReady(World1, 8);
    // The bomb is put in place and processed by hand, so the win comes from the bomb step itself
    // and not from a full landing.
    Bubble* bomb = place(board, Bomb, Pos(2, 5));
    board->processBomb(bomb);
    EXPECT_EQ(board->getState(), Won);
    ASSERT_TRUE(has(board, Pos(4, 5))) << "the key has lost its hold but stays for the win";
    EXPECT_EQ(board->findBubble(4, 5)->getType(), Key);
    EXPECT_TRUE(board->findBubble(4, 5)->isVisible());
    EXPECT_FALSE(has(board, Pos(3, 5))) << "the rest of the range is gone";
}

class RocketTest : public specialstest::SpecialsTest, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(RocketTest, ClearsItsLaneFromTheLauncherAndDropsWhatLostItsHold) {
    BubbleMap* board = startReady(World1, 9);
    const BoardCells before = cells(board);
    // The bubble waiting at the launcher is turned into a rocket, so the touches below go through
    // the ordinary aiming and firing.
    auto* current = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
    board->getBubbleManager()->changeBubble(Rocket, current);
    const engine::Vec2 aim = GetParam();
    harness.touchDown(aim);
    harness.step();
    harness.touchUp(aim);
    // No frame is stepped after the release, so the sweep and the end of the turn must both happen
    // inside the touch handler.
    EXPECT_EQ(board->getState(), Ready) << "a rocket never flies";
    EXPECT_EQ(flyingBubble(board), nullptr);

    const engine::Vec2 from = board->getLauncherPosition();
    const engine::Vec2 toAim = aim - from;
    const float length = std::sqrt(toAim.x * toAim.x + toAim.y * toAim.y);
    const engine::Vec2 d{toAim.x / length, toAim.y / length};
    // Cell positions are relative to the bubble layer, the launcher's to the board. The layer's
    // height is added below so that both use the same origin.
    const float layerY = board->getBubbleLayer()->getPositionY();
    std::set<Cell> outside;
    int inLane = 0;
    for (const auto& [cell, kind] : before) {
        const engine::Vec2 p = board->getBubbleLayer()->getRowColumnPosition(cell.first, cell.second) +
                               engine::Vec2{0.0f, layerY};
        const engine::Vec2 r = p - from;
        // With d of length one, the dot product is the distance along the shot and the cross
        // product the distance from its line. Aimed straight up, d is (0, 1), so `across` is
        // simply the sideways distance from x = 360. For the shot to the left, a cell 200 left of
        // and 200 above the launcher has `across` 0 and `along` about 283.
        const float along = r.x * d.x + r.y * d.y;
        const float across = std::fabs(r.x * d.y - r.y * d.x);
        if (along >= 0.0f && along <= 1147.9111f && across <= 75.0f) {
            ++inLane;
            if (aim.x == 360.0f) {
                // The straight shot allows a second check without the vectors: 75 either side of
                // 360 is 285 to 435.
                EXPECT_TRUE(p.x >= 285.0f && p.x <= 435.0f);
            }
        } else {
            outside.insert(cell);
        }
    }
    // Guards against a board whose lane is empty, where the remaining checks would prove nothing.
    EXPECT_GE(inLane, 2);
    const bool logged = harness.logContains("rocket ...... samePos.size : " + std::to_string(inLane));
    EXPECT_EQ(logged, inLane >= 3) << "only a sweep of three or more counts";
    EXPECT_EQ(board->getCombo()->_armed, inLane >= 3);
    // Two rules meet here: the lane is emptied, and of the rest only what still reaches row 0 may
    // stay.
    EXPECT_EQ(cellSet(cells(board)), linkedToTop(outside));
}

// Straight up, and 45 degrees to the left.
INSTANTIATE_TEST_SUITE_P(Aims, RocketTest,
                         ::testing::Values(engine::Vec2{360.0f, 900.0f}, engine::Vec2{60.0f, 370.0f}));

TEST_F(EffectsTest, AnArrowIntoAStoneRemovesOnlyTheStoneAndWhatHangsFromIt) {
    BubbleMap* board = startReady(World1, 10);
    // 391.5 is the x of column 5 in an odd row: columns are 63 apart, and odd rows sit half of
    // that, 31.5, to the right of the 360 that column 5 has in row 2. The arrow so meets the stone
    // at (1, 5) head on.
    launch(board, Arrow, 391.5f);
    flyOut(board);
    EXPECT_EQ(board->getState(), Ready);
    const BoardCells left = cells(board);
    // Comparing the whole map also proves that no kind changed and that the arrow itself did not
    // stay on the board.
    EXPECT_EQ(
        left,
        (BoardCells{
            {{0, 0}, Normal1}, {{0, 1}, Normal1}, {{0, 2}, Normal1}, {{0, 3}, Normal1}, {{0, 6}, Normal1}}));
    EXPECT_FALSE(board->getCombo()->_armed) << "an arrow never counts for the combo";
}

// The arrow's two other ends: a key it reaches wins the level, and an arrow handed to a landing
// (which its flight never does) only ends the turn; both say so in the log.
TEST_F(EffectsTest, AnArrowIntoAKeyWinsAndAnArrowThatLandsOnlyEndsTheTurn) {
    BubbleMap* board = startReady(World1, 10);
    // Same board and same aim as the stone test, with the stone turned into a key, so the
    // different outcome can only come from the kind that is hit.
    board->getBubbleManager()->changeBubble(Key, board->findBubble(1, 5));
    launch(board, Arrow, 391.5f);
    flyOut(board);
    EXPECT_TRUE(harness.logContains("在这里处理的 钥匙球......"));
    EXPECT_EQ(board->getState(), Won);

    // The first board is already won, so the landing needs a new one.
    board = startReady(World1, 10);
    land(board, Arrow, Pos(2, 5));
    EXPECT_TRUE(harness.logContains("i am arrow bubble,please check...."));
    EXPECT_EQ(board->getState(), Ready);
}

struct FillCase {
    int level;
    BoardCells after;
};

class FillTest : public specialstest::SpecialsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, RepaintsAndFillsAroundItAndBurstsOnlyWithAColorful) {
    BubbleMap* board = startReady(World1, GetParam().level);
    // Fetched before the landing to prove that the fill is repainted in place and not replaced. It
    // may be freed when its group bursts, so it is not used after the frames below.
    Bubble* fill = board->findBubble(1, 5);
    land(board, Normal1, Pos(2, 5));
    EXPECT_EQ(board->getState(), Flying) << "the repaint ends the turn";
    EXPECT_GT(board->getFillPending(), 0);
    EXPECT_EQ(fill->getType(), Normal2);
    EXPECT_EQ(fill->getChildByTag(Bubble::kHatTag), nullptr);
    // The added bubbles take up to a quarter of a second to arrive, and the board isn't ready
    // until none is pending.
    harness.step(15);
    EXPECT_EQ(board->getFillPending(), 0);
    EXPECT_EQ(board->getState(), Ready);
    // The landed red at (2, 5) is repainted too. On board 11 five linked bubbles of one colour
    // then stay, so a repaint doesn't burst by itself; on board 12 a colourful sets the group off
    // and just the stone and the far pair remain.
    EXPECT_EQ(cells(board), GetParam().after);
    // A repainted bomb, colourful or rocket keeps neither its old strip nor its spin.
    std::map<Bubble*, engine::Rect> shown;
    // The picture of each repainted bubble is noted so that a strip still running underneath shows
    // up as a changed rectangle. On board 12 none is left and the comparison below has nothing to
    // do.
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex())
        if (entry.bubble->getType() == Normal2)
            shown[entry.bubble] = entry.bubble->getSpriteFrame()->getRect();
    harness.step(7); // less than one round of any strip
    for (const auto& [bubble, rect] : shown) {
        const engine::Rect now = bubble->getSpriteFrame()->getRect();
        EXPECT_TRUE(now.origin.x == rect.origin.x && now.origin.y == rect.origin.y)
            << "at " << bubble->getPos().row << "," << bubble->getPos().col;
        EXPECT_EQ(bubble->getRotation(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, FillTest,
                         ::testing::Values(FillCase{11,
                                                    {{{0, 5}, Stone},
                                                     {{0, 6}, Air},
                                                     {{1, 4}, Normal2},
                                                     {{1, 5}, Normal2},
                                                     {{1, 6}, Normal2},
                                                     {{2, 5}, Normal2},
                                                     {{2, 6}, Normal2}}},
                                           FillCase{12,
                                                    {{{0, 5}, Stone}, {{0, 7}, Normal3}, {{0, 8}, Normal3}}},
                                           // A fill, a colourful, a magic, a rocket and an arrow around
                                           // it: all repainted, and a repainted colourful joins nothing.
                                           FillCase{18,
                                                    {{{0, 5}, Normal2},
                                                     {{0, 6}, Normal2},
                                                     {{1, 4}, Normal2},
                                                     {{1, 5}, Normal2},
                                                     {{1, 6}, Normal2},
                                                     {{2, 5}, Normal2},
                                                     {{2, 6}, Normal2}}}));

} // namespace
