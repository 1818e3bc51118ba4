// TableView: row geometry, the rows in view, reuse and taps.
#include "engine/scene/TableView.h"

#include <algorithm>

#include "engine/scene/TableViewCell.h"
#include "engine/scene/TableViewDataSource.h"
#include "engine/scene/TableViewDelegate.h"

namespace engine {

// Turns the row heights reported by the data source into running sums, then searches those sums to
// find which rows the view shows and where they sit. A scroll leads to layOutVisibleRows(), which
// queues the cells that left before it asks for the rows that came in, so the data source can
// dequeue the cells just freed. A held cell is stored under the index it carries itself, and
// recycle() relies on the two agreeing. After setup, changed counts or heights take effect at the
// next reloadData().
TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* table = new TableView();
    if (table->initWithDataSource(dataSource, viewSize)) {
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

TableView::~TableView() {
    for (TableViewCell* cell : mFree)
        cell->release();
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!initWithViewSize(viewSize, nullptr))
        return false;
    mDataSource = dataSource;
    updateContentSize();
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    mTableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == mFillOrder)
        return;
    mFillOrder = order;
    reloadData();
}

void TableView::reloadData() {
    while (!mHeld.empty())
        recycle(mHeld.begin()->second);
    updateContentSize();
    layOutVisibleRows();
}

void TableView::updateContentSize() {
    const ssize_t count = mDataSource ? std::max<ssize_t>(0, mDataSource->numberOfCellsInTableView(this)) : 0;
    // Heights 40, 60 and 50 give {0, 40, 100, 150}. The leading zero stays even for an empty list,
    // so back() is valid and rowCount() is 0.
    mRowTops.assign(1, 0.0f);
    float width = getViewSize().width;
    for (ssize_t i = 0; i < count; ++i) {
        const Size size = mDataSource->tableCellSizeForIndex(this, i);
        // A negative height counts as 0, which keeps the sums in ascending order as the binary
        // searches require.
        mRowTops.push_back(mRowTops.back() + std::max(0.0f, size.height));
        width = std::max(width, size.width);
    }
    setContentSize(Size(width, mRowTops.back()));
    if (mFillOrder == VerticalFillOrder::TopDown) {
        setContentOffset(minContainerOffset());
    }
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    const size_t i = static_cast<size_t>(std::clamp<ssize_t>(idx, 0, rowCount()));
    if (mFillOrder == VerticalFillOrder::BottomUp)
        return Vec2(0, mRowTops[i]);
    // The origin is the row's lower edge, so counting from the top needs its far side: with tops
    // {0, 40, 100, 150} row 1 lies at 150 - 100 = 50, against 40 for BottomUp.
    const float next = i + 1 < mRowTops.size() ? mRowTops[i + 1] : mRowTops[i];
    return Vec2(0, getContentSize().height - next);
}

ssize_t TableView::indexFromOffsetY(float containerY) const {
    const float fromEdge =
        mFillOrder == VerticalFillOrder::TopDown ? getContentSize().height - containerY : containerY;
    if (fromEdge < 0 || fromEdge >= mRowTops.back())
        return -1;
    // With those tops a distance of 30 stops at the 40 in position 1 and gives row 0; exactly 40
    // gives row 1.
    const auto above = std::upper_bound(mRowTops.begin(), mRowTops.end(), fromEdge);
    return static_cast<ssize_t>(above - mRowTops.begin()) - 1;
}

void TableView::layOutVisibleRows() {
    if (rowCount() <= 0)
        return;
    // The part of the container the view shows, as distances from the content's first edge.
    const float height = getContentSize().height;
    // Dividing by the scale turns the offset into unscaled row distances. A view 100 high over
    // rows of 40, 60 and 50, at offset -50 and scale 1, covers 50 to 150 from the bottom, so
    // TopDown searches 0 to 100 and picks rows 0 and 1.
    const float low = std::clamp(-getContentOffset().y / getContainer()->getScaleY(), 0.0f, height);
    const float high = std::clamp(low + getViewSize().height / getContainer()->getScaleY(), 0.0f, height);
    const bool topDown = mFillOrder == VerticalFillOrder::TopDown;
    const float from = topDown ? height - high : low;
    const float to = topDown ? height - low : high;
    // Rows that start before `to` and end after `from`.
    const ssize_t first =
        static_cast<ssize_t>(std::upper_bound(mRowTops.begin(), mRowTops.end(), from) - mRowTops.begin()) - 1;
    const ssize_t last =
        from < to
            ? std::min<ssize_t>(static_cast<ssize_t>(std::lower_bound(mRowTops.begin(), mRowTops.end(), to) -
                                                     mRowTops.begin()) -
                                    1,
                                rowCount() - 1)
            : first - 1;

    // Collected first, because recycle() erases from mHeld and would break a loop running over it.
    std::vector<TableViewCell*> leaving;
    for (auto& [idx, cell] : mHeld) {
        if (idx < first || idx > last)
            leaving.push_back(cell);
    }
    for (TableViewCell* cell : leaving)
        recycle(cell);
    for (ssize_t idx = first; idx <= last; ++idx) {
        if (!mHeld.count(idx))
            showRow(idx);
    }
}

void TableView::showRow(ssize_t idx) {
    // A null cell leaves the row out of mHeld, so the next layout asks for it again.
    TableViewCell* cell = mDataSource ? mDataSource->tableCellAtIndex(this, idx) : nullptr;
    if (!cell)
        return;
    // The data source may hand back a cell still held for another row; its old entry must go, or
    // two rows would share one cell.
    for (auto it = mHeld.begin(); it != mHeld.end(); ++it) {
        if (it->second == cell) {
            mHeld.erase(it);
            break;
        }
    }
    cell->setIdx(idx);
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent())
            cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    mHeld[idx] = cell;
}

void TableView::recycle(TableViewCell* cell) {
    // The index is read before reset() clears it, and the retain comes before the removal so that
    // the cell outlives leaving the container. The queue keeps that reference.
    mHeld.erase(cell->getIdx());
    cell->retain();
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    mFree.push_back(cell);
}

TableViewCell* TableView::dequeueCell() {
    if (mFree.empty())
        return nullptr;
    TableViewCell* cell = mFree.front();
    mFree.pop_front();
    // Passes the queue's reference to the autorelease pool, so the caller must add or retain the
    // cell before the pool drains.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto found = mHeld.find(idx);
    return found == mHeld.end() ? nullptr : found->second;
}

std::vector<TableViewCell*> TableView::heldCells() const {
    std::vector<TableViewCell*> cells;
    for (const auto& [idx, cell] : mHeld)
        cells.push_back(cell);
    return cells;
}

void TableView::contentOffsetChanged() {
    layOutVisibleRows();
    ScrollView::contentOffsetChanged();
}

void TableView::tapped(const Vec2& local) {
    if (!mTableDelegate)
        return;
    const Vec2 inContainer = getContainer()->convertToNodeSpace(convertToWorldSpace(local));
    if (inContainer.x < 0 || inContainer.x > getContentSize().width)
        return;
    if (TableViewCell* cell = cellAtIndex(indexFromOffsetY(inContainer.y))) {
        mTableDelegate->tableCellTouched(this, cell);
    }
}

} // namespace engine
