// TableView: a vertical list of rows on a ScrollView that holds only the rows in view.
#pragma once

#include <sys/types.h>

#include <deque>
#include <map>
#include <vector>

#include "engine/scene/ScrollView.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// Rows come from the data source as they scroll into view; rows that leave view are taken out of
// the container and queued for dequeueCell(). With TopDown row 0 is at the top of the content
// and a fresh list shows it at the top of the view. The data source and the delegate are not
// retained: their owner outlives the table.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize);

    void setDataSource(TableViewDataSource* dataSource) { mDataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return mDataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return mTableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return mFillOrder; }

    // Drops every row, asks the data source again and shows the list from its start.
    void reloadData();
    // A cell waiting for reuse (autoreleased), or null.
    TableViewCell* dequeueCell();
    // The cell of row `idx` while it is in view, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // Rows in view, in row order.
    std::vector<TableViewCell*> heldCells() const;
    // The container-space origin of row `idx`.
    Vec2 offsetFromIndex(ssize_t idx) const;
    // The row under a container-space y, or -1.
    ssize_t indexFromOffsetY(float containerY) const;

    ~TableView() override;

protected:
    void contentOffsetChanged() override;
    void tapped(const Vec2& local) override;

private:
    void updateContentSize();
    void layOutVisibleRows();
    void showRow(ssize_t idx);
    void recycle(TableViewCell* cell);
    ssize_t rowCount() const { return static_cast<ssize_t>(mRowTops.size()) - 1; }

    TableViewDataSource* mDataSource = nullptr;
    TableViewDelegate* mTableDelegate = nullptr;
    VerticalFillOrder mFillOrder = VerticalFillOrder::BottomUp;
    // Distance of each row's top from the content's first edge; one more entry than rows.
    std::vector<float> mRowTops{0.0f};
    std::map<ssize_t, TableViewCell*> mHeld;
    std::deque<TableViewCell*> mFree;
};

} // namespace engine
