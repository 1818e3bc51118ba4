// TableViewCell: one row of a TableView, reused as rows scroll in and out of view.
#pragma once

#include <sys/types.h>

#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr ssize_t kInvalidIndex = -1;

    static TableViewCell* create();

    // The row the cell shows now, or kInvalidIndex while it waits for reuse.
    ssize_t getIdx() const { return mIdx; }
    void setIdx(ssize_t idx) { mIdx = idx; }
    // Called when the cell leaves view and waits to be dequeued.
    virtual void reset() { mIdx = kInvalidIndex; }

private:
    ssize_t mIdx = kInvalidIndex;
};

} // namespace engine
