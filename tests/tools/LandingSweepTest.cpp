// Shots into the gaps of the top rows, fired through the real launcher: each lands in a free cell
// beside what it touched, the safety net for an occupied landing cell is never needed, and the
// bot's traced landing is where the board puts the bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "levels/BotSession.h"
#include "levels/ShotPlanner.h"
#include "levels/ShotTracer.h"
#include "support/TempFolder.h"

namespace {

constexpr int kMaxFrames = 600;

// Rows 0 to `row` of alternating colours, the last with the cell `col` left empty.
std::vector<std::string> gapIn(int row, int col) {
    std::vector<std::string> rows;
    for (int r = 0; r <= row; ++r) {
        std::string line;
        for (int c = 0; c < columnsInRow(r); ++c) {
            line += r == row && c == col ? '0' : (c % 2 == 0 ? '3' : '4');
        }
        rows.push_back(line);
    }
    return rows;
}

struct LandingCase {
    std::vector<std::string> rows;
    // Aimed at this cell's centre, or straight up when it is (-1, -1).
    Pos aimAt;
    Pos lands;
};

const Pos kStraightUp(-1, -1);

std::string levelFile(const std::vector<std::string>& rows) {
    std::string xml = "<level><board maxRow=\"" + std::to_string(rows.size()) + "\">";
    for (const std::string& row : rows) {
        xml += "<row>" + row + "</row>";
    }
    return xml + "</board></level>";
}

class LandingSweepTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.start()); }

    BubbleMap* startLevel(const std::vector<std::string>& rows) {
        testsupport::writeFile(levels / "levels/world1/level_1.xml", levelFile(rows));
        session.preferLevelsFrom(levels.path().string());
        srand48(1);
        Game* game = Game::createGame(World1, 1);
        session.harness().run(game);
        BubbleMap* board = game->getBubbleMap();
        for (int frame = 0; frame < kMaxFrames && board->getState() != Ready; ++frame) {
            session.harness().step();
        }
        return board;
    }

    struct Landing {
        Pos cell;
        ShotTrace trace;
        bool exception = false;
    };

    // Fires the launcher's bubble, made a `kind` (by default a colour the board does not hold, so
    // that nothing bursts), at `aim` and follows it until it has landed.
    Landing fire(BubbleMap* board, const engine::Vec2& aim, BubbleType kind = Normal7) {
        BubbleLayer* layer = board->getBubbleLayer();
        auto* current = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
        board->getBubbleManager()->changeBubble(kind, current);
        Landing landing;
        landing.trace = ShotTracer(board).trace(aim, kind);
        session.harness().clearLog();
        session.harness().touchDown(aim);
        board->updateRoute(0.0f);
        session.harness().touchUp(aim);
        const auto* flying = static_cast<Bubble*>(layer->getChildByTag(BubbleMap::kFlyingBubbleTag));
        for (int frame = 0; frame < kMaxFrames && flying != nullptr &&
                            layer->getChildByTag(BubbleMap::kFlyingBubbleTag) == flying;
             ++frame) {
            session.harness().step();
        }
        // Looked for by address only: a shot that burst on landing is gone already.
        landing.cell = Pos(-1, -1);
        for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
            if (entry.bubble == flying) {
                landing.cell = entry.pos;
            }
        }
        landing.exception = session.harness().logContains("[KxException]");
        return landing;
    }

    static std::vector<Pos> cellsOf(BubbleMap* board) {
        std::vector<Pos> cells;
        for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
            cells.push_back(entry.pos);
        }
        return cells;
    }

    static bool besideABubble(BubbleMap* board, const Pos& cell) {
        Bubble* around[6];
        board->getAroundBubbles(around, cell);
        return std::any_of(std::begin(around), std::end(around), [](Bubble* b) { return b != nullptr; });
    }

    BotSession session{POPCOMB_TEST_RESOURCES};
    testsupport::TempFolder levels;
};

TEST_F(LandingSweepTest, EveryShotLandsInTheFreeCellItReachesAsTraced) {
    const std::vector<LandingCase> cases = {
        // Straight up between two bubbles of an odd row: below them, one step before the occupied cell.
        {{"33333000033", "0000g20000"}, kStraightUp, Pos(2, 5)},
        {gapIn(1, 4), kStraightUp, Pos(2, 5)},
        {gapIn(1, 5), kStraightUp, Pos(1, 5)},
        {gapIn(3, 4), kStraightUp, Pos(4, 5)},
        {gapIn(3, 5), kStraightUp, Pos(3, 5)},
        {gapIn(0, 5), kStraightUp, Pos(0, 5)},
        {gapIn(2, 5), kStraightUp, Pos(2, 5)},
        // Aimed into gaps beside both walls, in even and odd rows.
        {gapIn(0, 0), Pos(0, 0), Pos(0, 0)},
        {gapIn(0, 10), Pos(0, 10), Pos(0, 10)},
        {gapIn(1, 0), Pos(1, 0), Pos(1, 0)},
        {gapIn(1, 9), Pos(1, 9), Pos(1, 9)},
        {gapIn(2, 1), Pos(2, 1), Pos(2, 1)},
        {gapIn(2, 9), Pos(2, 9), Pos(2, 9)},
        {gapIn(3, 0), Pos(3, 0), Pos(3, 0)},
        {gapIn(3, 9), Pos(3, 9), Pos(3, 9)},
        {gapIn(3, 3), Pos(3, 3), Pos(3, 3)},
    };
    for (const LandingCase& c : cases) {
        const std::string name =
            c.rows.back() + " aimed at " + std::to_string(c.aimAt.row) + "," + std::to_string(c.aimAt.col);
        BubbleMap* board = startLevel(c.rows);
        ASSERT_EQ(board->getState(), Ready) << name;
        BubbleLayer* layer = board->getBubbleLayer();
        const engine::Vec2 aim =
            c.aimAt == kStraightUp
                ? engine::Vec2{360.0f, 900.0f}
                : layer->getRowColumnPosition(c.aimAt.row, c.aimAt.col) + layer->getPosition();
        const Landing landing = fire(board, aim);
        EXPECT_EQ(landing.cell, c.lands) << name << " landed " << landing.cell.row << "," << landing.cell.col;
        EXPECT_FALSE(landing.exception) << name;
        EXPECT_EQ(landing.trace.end, ShotTrace::End::Sticks) << name;
        EXPECT_EQ(landing.trace.cell, c.lands)
            << name << " traced " << landing.trace.cell.row << "," << landing.trace.cell.col;
    }
}

// Every direction of the aim band, off the walls too, into a gap beside each wall and in the middle.
TEST_F(LandingSweepTest, ShotsInEveryDirectionLandOnAFreeCellBesideABubble) {
    for (const Pos& gap : {Pos(0, 0), Pos(1, 9), Pos(2, 5), Pos(3, 0), Pos(3, 9)}) {
        for (float degrees = 35.0f; degrees <= 145.0f; degrees += 10.0f) {
            BubbleMap* board = startLevel(gapIn(gap.row, gap.col));
            ASSERT_EQ(board->getState(), Ready);
            const std::vector<Pos> before = cellsOf(board);
            const Landing landing = fire(board, ShotPlanner::aimPointFor(degrees));
            const std::string name = std::to_string(gap.row) + "," + std::to_string(gap.col) + " at " +
                                     std::to_string(degrees) + " landed " + std::to_string(landing.cell.row) +
                                     "," + std::to_string(landing.cell.col);
            EXPECT_FALSE(landing.exception) << name;
            EXPECT_EQ(std::count(before.begin(), before.end(), landing.cell), 0) << name;
            EXPECT_TRUE(landing.cell.row == 0 || besideABubble(board, landing.cell)) << name;
            EXPECT_EQ(landing.trace.cell, landing.cell) << name;
        }
    }
}

// The bubble at (1, 5) hangs from the ceiling only through the one at (2, 5), which the shot pops.
struct PopCase {
    char popped;
    BubbleType shot;
};

// Past an air, a liquid or (for a colourful shot) a trap, what hung from it is gone for the rest of
// the way, in the trace as on the board.
TEST_F(LandingSweepTest, ATracedShotFliesOnPastWhatItsPopDropped) {
    for (const PopCase& c : {PopCase{'g', Normal6}, PopCase{'l', Normal6}, PopCase{'q', Colorful}}) {
        const std::vector<std::string> rows = {"12121000212", "0003050000",
                                               std::string("00002") + c.popped + "00000"};
        for (float degrees = 86.0f; degrees <= 94.0f; degrees += 1.0f) {
            BubbleMap* board = startLevel(rows);
            ASSERT_EQ(board->getState(), Ready);
            const Landing landing = fire(board, ShotPlanner::aimPointFor(degrees), c.shot);
            EXPECT_EQ(landing.trace.cell, landing.cell)
                << c.popped << " at " << degrees << " traced " << landing.trace.cell.row << ","
                << landing.trace.cell.col << " landed " << landing.cell.row << "," << landing.cell.col;
            EXPECT_FALSE(landing.exception);
        }
    }
}

} // namespace
