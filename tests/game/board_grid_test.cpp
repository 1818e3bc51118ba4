// The occupancy grid and the bubble index.
#include <gtest/gtest.h>

#include <vector>

#include "board/BubbleIndex.h"
#include "board/CollisionManager.h"

namespace {

// Checks two containers addressed by row and column, the occupancy grid and the bubble index, on
// bare objects without a board or scene. The grid tests take a cell through its states and probe
// just past the edges, then resize the rows. The index test compares the complete visiting order
// through cellsInOrder after additions and removals. The tests share no state, so they can run in
// any order.
TEST(CollisionManagerTest, CellsAreFreeOccupiedOrRemoved) {
    CollisionManager grid(3);
    EXPECT_EQ(grid.get(1, 4), CollisionManager::kFree);
    EXPECT_TRUE(grid.add(Pos(1, 4)));
    EXPECT_EQ(grid.get(1, 4), CollisionManager::kOccupied);
    EXPECT_TRUE(grid.remove(1, 4));
    EXPECT_EQ(grid.get(1, 4), CollisionManager::kRemoved);
    EXPECT_FALSE(grid.add(3, 0));
    EXPECT_FALSE(grid.remove(0, 11));
    // Outside the grid get answers -1, which is no cell state, while add and remove report false.
    EXPECT_EQ(grid.get(-1, 0), -1);
    EXPECT_EQ(grid.get(0, 11), -1);
}

TEST(CollisionManagerTest, InsideTakesElevenColumnsOnEveryRow) {
    CollisionManager grid(2);
    EXPECT_TRUE(grid.inside(1, 10));
    EXPECT_TRUE(grid.inside(0, 10));
    EXPECT_FALSE(grid.inside(2, 0));
    EXPECT_FALSE(grid.inside(0, -1));
}

TEST(CollisionManagerTest, UpdateRowGrowsWithFreeCellsAndKeepsTheOldOnes) {
    CollisionManager grid(2);
    grid.add(1, 3);
    grid.updateRow(5);
    EXPECT_EQ(grid.getRowCount(), 5);
    EXPECT_EQ(grid.get(1, 3), CollisionManager::kOccupied);
    EXPECT_EQ(grid.get(4, 10), CollisionManager::kFree);
    grid.updateRow(3);
    EXPECT_FALSE(grid.inside(3, 0));
    grid.updateRow(5);
    EXPECT_TRUE(grid.inside(4, 0));
}

std::vector<Pos> cellsInOrder(const BubbleIndex& index) {
    std::vector<Pos> cells;
    for (const BubbleIndex::Entry& entry : index) {
        cells.push_back(entry.pos);
    }
    return cells;
}

TEST(BubbleIndexTest, IteratesNewestFirstAndRemovalKeepsTheOrder) {
    BubbleIndex index;
    // Made-up addresses suffice because pointers are only stored and compared; an index that read
    // its bubbles would crash here.
    auto* a = reinterpret_cast<Bubble*>(0x10);
    auto* b = reinterpret_cast<Bubble*>(0x20);
    auto* c = reinterpret_cast<Bubble*>(0x30);
    index.add(Pos(0, 0), a);
    index.add(Pos(0, 1), b);
    index.add(Pos(2, 0), c);
    EXPECT_EQ(cellsInOrder(index), (std::vector<Pos>{Pos(2, 0), Pos(0, 1), Pos(0, 0)}));
    EXPECT_EQ(index.at(1).bubble, b);

    EXPECT_FALSE(index.add(Pos(0, 1), c)) << "a cell keeps its first entry";
    EXPECT_EQ(index.find(Pos(0, 1)), b);
    EXPECT_EQ(index.size(), 3u);

    EXPECT_TRUE(index.remove(Pos(0, 1)));
    EXPECT_FALSE(index.remove(Pos(0, 1)));
    EXPECT_EQ(index.find(Pos(0, 1)), nullptr);
    EXPECT_EQ(cellsInOrder(index), (std::vector<Pos>{Pos(2, 0), Pos(0, 0)}));

    // A cell added again counts as new: (0, 1) was second before its removal and now comes first.
    index.add(Pos(0, 1), b);
    EXPECT_EQ(cellsInOrder(index), (std::vector<Pos>{Pos(0, 1), Pos(2, 0), Pos(0, 0)}));
    EXPECT_EQ(index.find(Pos(-1, 0)), nullptr);
}

}  // namespace
