// TableViewDelegate: what a TableView tells its owner.
#pragma once

#include "engine/scene/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Once per tap on a row (a touch that ends without having dragged the list).
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

} // namespace engine
