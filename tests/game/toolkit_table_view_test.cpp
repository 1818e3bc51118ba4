// KxTableView: rows from the cell function with row 0 on top, scrolling by rows, touches and the
// scroll-bar thumb.
#include "toolkit/KxTableView.h"

#include "engine/scene/Scene.h"
#include "engine/scene/TableViewCell.h"
#include "engine/testing/HeadlessHarness.h"
#include "support/TestFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// Ten rows of 117 points in a 468-point view (four rows) whose lower-left corner is at (60, 300).
constexpr int kRows = 10;
// 468 is 4 * 117, so whole rows fill the view and a scroll by whole rows always lines a row up
// with the top edge.
constexpr Size kViewSize{600, 468};
constexpr Size kCellSize{600, 117};
constexpr Vec2 kPosition{60, 300};
// The upper edge of the list in world coordinates, 768. Row 0, the track and the thumb are all
// measured against it.
constexpr float kListTop = 300 + 468;

class TableViewTest : public ::testing::Test {
protected:
    // The picture sizes matter for the scroll-bar test: the track's scale and the thumb's height
    // are worked out from 10 x 100 and 10 x 20.
    void SetUp() override {
        testframes::addFrame("table_test_track.png", 10, 100);
        testframes::addFrame("table_test_thumb.png", 10, 20);
        scene = engine::Scene::create();
        harness.run(scene);
        harness.step();
    }

    // Without cells the source stays an empty function while the row count is still ten, so the
    // list itself has to cope with having nothing to call. The step gives the table one frame in
    // the running scene before a test looks at it.
    KxTableView* addList(bool withCells) {
        KxTableView::CellSource source;
        if (withCells) {
            source = [this](engine::TableView* table, ssize_t) {
                ++cellRequests;
                // Takes a recycled cell if the table has one and creates a new one only when there
                // is none, which is why dequeueCell may return nullptr here.
                engine::TableViewCell* cell = table->dequeueCell();
                return cell != nullptr ? cell : engine::TableViewCell::create();
            };
        }
        KxTableView* list =
            KxTableView::createTableView(kRows, kViewSize, kCellSize, kPosition, source,
                                         [this](engine::TableView*, engine::TableViewCell* cell) {
                                             touchedRows.push_back(cell->getIdx());
                                         });
        scene->addChild(list);
        harness.step();
        return list;
    }

    // The offset of a row is its lower edge inside the container, so the cell height is added to
    // reach the top before converting to world space. The result follows the scrolling because the
    // container moves.
    static float worldTopOfRow(KxTableView* list, ssize_t idx) {
        engine::TableView* table = list->getTableView();
        const Vec2 top = table->offsetFromIndex(idx) + Vec2{0, kCellSize.height};
        return table->getContainer()->convertToWorldSpace(top).y;
    }

    testframes::FrameCacheCleanup frameCleanup;
    engine::testing::HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    int cellRequests = 0;
    std::vector<ssize_t> touchedRows;
};

TEST_F(TableViewTest, StartsWithRowZeroOnTopAndScrollsByWholeRows) {
    KxTableView* list = addList(true);
    engine::TableView* table = list->getTableView();
    EXPECT_EQ(table->getPosition(), kPosition);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_FLOAT_EQ(worldTopOfRow(list, 0), kListTop);
    const float before = table->getContentOffset().y;

    list->setRelativeOffsetItem(3);
    harness.step();
    // Three rows of 117 points are 351. The offset grows because row 0 is on top: the content has
    // to move up to show later rows.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, before + 351.0f);
    ASSERT_NE(table->cellAtIndex(3), nullptr);
    EXPECT_FLOAT_EQ(worldTopOfRow(list, 3), kListTop);
    EXPECT_EQ(list->getChildrenCount(), 1u) << "no scroll bar without setScorebar";
}

TEST_F(TableViewTest, ATouchOnARowReportsThatRowOnce) {
    addList(true);
    // Row 0 covers 768 down to 651 and row 1 covers 651 down to 534, so a tap at height 600 hits
    // row 1.
    harness.tap({200, 600});
    EXPECT_EQ(touchedRows, (std::vector<ssize_t>{1}));
}

TEST_F(TableViewTest, WithoutACellFunctionThereAreNoRowsAndTheThumbStays) {
    KxTableView* list = addList(false);
    list->setScorebar("table_test_track.png", "table_test_thumb.png", 12, 680, 1, 2);
    engine::Node* thumb = list->getChildByTag(KxTableView::kThumbTag);
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(list->getTableView()->heldCells().empty());
    // Scrolls to the end of the list. The thumb is moved by rows coming into view, and without
    // cells there are none, so it must stay at the top.
    list->getTableView()->setContentOffset({0, 0});
    harness.step();
    EXPECT_FLOAT_EQ(thumb->getPositionY(), kListTop);
}

TEST_F(TableViewTest, TheThumbRunsFromTheListTopToItsBottom) {
    KxTableView* list = addList(true);
    list->setScorebar("table_test_track.png", "table_test_thumb.png", 12, 680, 1, 2);
    // The children are the table, the track and the thumb, in this order; the index 1 below relies
    // on it.
    ASSERT_EQ(list->getChildrenCount(), 3u);
    engine::Node* track = list->getChildren()[1];
    // Anchored at its top centre, the track hangs down from the list's upper edge. Its picture is
    // scaled to 12 / 10 = 1.2 in width and 468 / 100 = 4.68 in height.
    EXPECT_EQ(track->getAnchorPoint(), (Vec2{0.5f, 1.0f}));
    EXPECT_EQ(track->getPosition(), (Vec2{680, kListTop}));
    EXPECT_FLOAT_EQ(track->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(track->getScaleY(), 4.68f);
    engine::Node* thumb = list->getChildByTag(KxTableView::kThumbTag);
    EXPECT_EQ(thumb->getPosition(), (Vec2{680, kListTop}));

    // To the end of the list: the rows coming into view move the thumb's bottom to the list's bottom.
    list->getTableView()->setContentOffset({0, 0});
    // Offset 0 shows the last rows, since the content's lower edge then meets the view's. The
    // first rows are at 468 - 10 * 117 = -702.
    harness.step();
    // The thumb picture is 20 high and scaled by 2. Its position is its top edge, so at the end of
    // the list it stands at 340, with its lower edge at 300.
    const float thumbHeight = 20 * 2;
    EXPECT_FLOAT_EQ(thumb->getPositionY() - thumbHeight, kPosition.y);

    // Back to the top, the thumb's top meets the list's top again.
    list->getTableView()->setContentOffset({0, kViewSize.height - kRows * kCellSize.height});
    harness.step();
    EXPECT_FLOAT_EQ(thumb->getPositionY(), kListTop);
}

} // namespace
