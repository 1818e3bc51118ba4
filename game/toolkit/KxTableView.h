// A vertical list layer over the engine's table view: fixed row count and size, a cell builder, a touch
// callback and an optional scroll bar.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewDataSource.h"
#include "engine/scene/TableViewDelegate.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace engine {
class TableViewCell;
}

// Row 0 is at the top. The scroll-bar thumb follows the list only when the table asks for a cell,
// that is as rows scroll into view.
class KxTableView : public engine::Layer,
                    public engine::TableViewDataSource,
                    public engine::TableViewDelegate {
public:
    // Builds or refreshes the cell of a row (a dequeued cell or a new autoreleased one).
    using CellSource = std::function<engine::TableViewCell*(engine::TableView*, ssize_t)>;
    using CellTouched = std::function<void(engine::TableView*, engine::TableViewCell*)>;

    static constexpr int kThumbTag = 0;

    static KxTableView* createTableView(int count, const engine::Size& viewSize, const engine::Size& cellSize,
                                        const engine::Vec2& position, const CellSource& cellSource,
                                        const CellTouched& cellTouched);

    ~KxTableView() override;
    bool init() override;

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    // A track spanning the list's height with width `width`, and a thumb scaled by (scaleX, scaleY),
    // both centred on x.
    void setScorebar(const std::string& trackFrame, const std::string& thumbFrame, float width, float x,
                     float scaleX, float scaleY);
    // Scrolls by whole rows from where the list is now; positive counts bring later rows into view.
    void setRelativeOffsetItem(int rows);
    // Ends a glide or a spring-back at once, where the list is (pulled back inside its ends).
    void stopScrolling();
    // Moves the thumb to match the list's offset.
    void scroll(engine::TableView* table);

    engine::TableView* getTableView() const { return _tableView; }

private:
    KxTableView() = default;

    CellSource _cellSource;
    CellTouched _cellTouched;
    int _count = 0;
    engine::Size _cellSize;
    engine::Size _viewSize;
    engine::TableView* _tableView = nullptr;
    bool _hasScrollBar = false;
    engine::Vec2 _position;
};
