// Table views: only the rows in view are held, offsets move rows, taps reach the delegate, drags
// scroll with inertia and bounce back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"
#include "engine/scene/TableViewDataSource.h"
#include "engine/scene/TableViewDelegate.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;

namespace {

constexpr float kRowHeight = 117;
const Size kViewSize(680, 1050);
// World y grows upwards, so the list covers y 100 to 1150 and x 20 to 700.
const Vec2 kListOrigin(20, 100);

// 300 rows of 680 x 117; each cell has a coloured plate whose green channel is the row modulo 200.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    ssize_t numberOfCellsInTableView(TableView*) override { return rows; }
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(680, kRowHeight); }
    // Builds a cell only when the table has none to hand back, so `created` shows how well cells
    // are reused.
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->addChild(ColorLayer::create(Color4B(200, 0, 0, 255), 680, kRowHeight - 2), 0, 1);
            ++created;
        }
        // Set on both paths, because a reused cell still has the colour of its former row. The
        // modulo keeps the value inside a byte: row 250 gets 50.
        static_cast<ColorLayer*>(cell->getChildByTag(1))
            ->setColor(Color3B(200, static_cast<uint8_t>(idx % 200), 0));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }

    ssize_t rows = 300;
    int created = 0;
    int scrolled = 0;
    std::vector<TableViewCell*> touched;
};

class TableViews : public ::testing::Test {
protected:
    // The table is configured before reloadData(), and the scene has run for one frame before a
    // test body starts.
    void SetUp() override {
        table = TableView::create(&rows, kViewSize);
        ASSERT_NE(table, nullptr);
        table->setDirection(ScrollView::Direction::Vertical);
        table->setDelegate(&rows);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        table->setPosition(kListOrigin);
        scene->addChild(table);
        table->reloadData();
        harness.run(scene);
        harness.step();
    }

    std::vector<ssize_t> heldRows() const {
        std::vector<ssize_t> idx;
        for (TableViewCell* cell : table->heldCells())
            idx.push_back(cell->getIdx());
        return idx;
    }
    // The world y of the top edge of row `idx`.
    float rowTop(ssize_t idx) const {
        // A row that is not held gives NAN, which equals nothing, so a comparison in a test fails
        // instead of reading a null cell.
        TableViewCell* cell = table->cellAtIndex(idx);
        return cell ? cell->convertToWorldSpace(Vec2(0, kRowHeight)).y : NAN;
    }
    // Sends one move per frame, the last exactly at toY, then releases with no idle frame in
    // between, so the finger is still moving when it lifts: drag(300, 700, 8) moves 50 points a
    // frame.
    void drag(float fromY, float toY, int steps) {
        harness.touchDown(Vec2(300, fromY));
        for (int i = 1; i <= steps; ++i) {
            harness.touchMove(
                Vec2(300, fromY + (toY - fromY) * static_cast<float>(i) / static_cast<float>(steps)));
            harness.step();
        }
        harness.touchUp(Vec2(300, toY));
    }

    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    Rows rows;
    TableView* table = nullptr;
};

// Both ends are included, so range(0, 8) is nine rows. The comparison with heldRows() also checks
// that the table holds its cells in ascending order.
std::vector<ssize_t> range(ssize_t first, ssize_t last) {
    std::vector<ssize_t> out;
    for (ssize_t i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

} // namespace

TEST_F(TableViews, HoldOnlyTheRowsInViewWithRowZeroAtTheTop) {
    EXPECT_EQ(table->getContentSize().height, 300 * kRowHeight);
    EXPECT_EQ(heldRows(), range(0, 8)); // 1050 / 117: rows 0..8, the ninth cut by the bottom edge
    EXPECT_FLOAT_EQ(rowTop(0), kListOrigin.y + kViewSize.height);
    // The offset is 1050 - 35100 = -34050 at the top of the list and 0 at its end, so scrolling
    // down the list raises it.
    EXPECT_EQ(table->getContentOffset().y, kViewSize.height - 300 * kRowHeight);
    EXPECT_EQ(table->cellAtIndex(20), nullptr);
}

TEST_F(TableViews, OffsetsMoveRowsAndReuseCells) {
    const int createdAtStart = rows.created;
    const Vec2 start = table->getContentOffset();
    table->setContentOffset(Vec2(0, start.y + 3 * kRowHeight));
    EXPECT_EQ(heldRows(), range(3, 11));
    EXPECT_FLOAT_EQ(rowTop(3), kListOrigin.y + kViewSize.height);
    EXPECT_GT(rows.scrolled, 0);

    // A view 1050 high can touch ten rows of 117: at step 1 it shows 150 to 1200 below the list's
    // top, which is rows 1 to 10. That tenth row is why one cell beyond the first nine may be
    // created.
    for (int step = 1; step <= 40; ++step) {
        table->setContentOffset(Vec2(0, start.y + static_cast<float>(step) * 150.0f));
        EXPECT_LE(table->heldCells().size(), 10u);
    }
    EXPECT_LE(rows.created, createdAtStart + 1) << "rows scrolled in take the cells that left";

    table->setContentOffset(Vec2(0, 0)); // the end of the list
    // 34050 / 117 is just over 291, so row 291 is the first in view, slightly cut by the top edge.
    EXPECT_EQ(heldRows(), range(291, 299));
    table->reloadData();
    EXPECT_EQ(heldRows(), range(0, 8));
}

TEST_F(TableViews, ATapOnRowThreeReachesTheDelegateOnce) {
    // Scrolled by two rows, row 3 is the second in view, so a table that ignored the offset would
    // report another row.
    table->setContentOffset(Vec2(0, table->getContentOffset().y + 2 * kRowHeight));
    const float rowThreeMiddle = rowTop(3) - kRowHeight / 2;
    harness.tap(Vec2(300, rowThreeMiddle));
    harness.step();
    ASSERT_EQ(rows.touched.size(), 1u);
    EXPECT_EQ(rows.touched[0], table->cellAtIndex(3));
    EXPECT_EQ(rows.touched[0]->getIdx(), 3);

    harness.tap(Vec2(300, kListOrigin.y - 20));                    // below the list
    harness.tap(Vec2(300, kListOrigin.y + kViewSize.height + 20)); // above it
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST_F(TableViews, ADragScrollsWithoutATapAndGlidesOn) {
    const float before = table->getContentOffset().y;
    drag(300, 700, 8);
    EXPECT_TRUE(rows.touched.empty());
    const float released = table->getContentOffset().y;
    EXPECT_NEAR(released - before, 400, 30);
    harness.step(5);
    const float gliding = table->getContentOffset().y;
    EXPECT_GT(gliding, released + 10) << "inertia carries the list on";
    harness.step(300);
    EXPECT_FALSE(table->isDecelerating());
    // Turns the offset into the content height of a point half a unit below the view's top edge;
    // the half keeps it off a border shared by two rows. At the top of the list it is 34050 + 1050
    // - 0.5 = 35099.5, inside row 0.
    EXPECT_EQ(heldRows().front(),
              table->indexFromOffsetY(-table->getContentOffset().y + kViewSize.height - 0.5f));
}

TEST_F(TableViews, DragPastTheTopBouncesBack) {
    const float top = table->getContentOffset().y;
    drag(700, 400, 6); // pulls the first row down, past the start of the list
    EXPECT_LT(table->getContentOffset().y, top);
    harness.step(120);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top);
    EXPECT_EQ(heldRows(), range(0, 8));
}

TEST_F(TableViews, TouchSwitchedOffIgnoresDragsAndTaps) {
    table->setTouchEnabled(false);
    const float before = table->getContentOffset().y;
    drag(300, 700, 6);
    harness.tap(Vec2(300, 1000));
    harness.step(30);
    EXPECT_EQ(table->getContentOffset().y, before);
    EXPECT_TRUE(rows.touched.empty());
    table->setTouchEnabled(true);
    // The same tap now counts, which proves that the point lies on a row and that the silence
    // above came from the switch.
    harness.tap(Vec2(300, 1000));
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST_F(TableViews, AnimatedOffsetArrivesAndRowsOutsideTheViewAreClipped) {
    const float target = table->getContentOffset().y + 50;
    table->setContentOffset(Vec2(0, target), true);
    // The animated form must not jump: the offset arrives only as frames run.
    EXPECT_LT(table->getContentOffset().y, target);
    harness.step(30);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, target);
    // Row 0 now reaches 50 points above the view; that part must not be drawn.
    harness.render();
    // Both probes, at y 1170 and 1130, lie inside row 0, which now covers 1083 to 1200. Only the
    // clip at 1150 tells them apart.
    EXPECT_EQ(harness.pixelAt(300, int(kListOrigin.y + kViewSize.height + 20)).r, 0);
    EXPECT_EQ(harness.pixelAt(300, int(kListOrigin.y + kViewSize.height - 20)).r, 200);
}
