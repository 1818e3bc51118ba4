// TableViewDataSource: what a TableView asks about its rows.
#pragma once

#include <sys/types.h>

#include "engine/base/Size.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    // The cell of row `idx`: a dequeued cell refreshed, or a new one (autoreleased). Null shows nothing.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    // Rows of different heights answer this; rows of one size may answer cellSizeForTable instead.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
};

} // namespace engine
