// TableViewCell: creation.
#include "engine/scene/TableViewCell.h"

namespace engine {

// The new cell has no row until setIdx(); null comes back when init() fails.
TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

} // namespace engine
