// KxTableView: the table view's set-up, its data-source answers and the scroll bar.
#include "toolkit/KxTableView.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/TableViewCell.h"

#include <algorithm>

// Wraps a vertical table view whose rows all share one size, answering its data-source and
// delegate calls from stored values and two callbacks. Everything is stored before init(), since
// reloading the table there can already ask for counts, sizes and cells. Cell requests also drive
// the optional scroll-bar thumb, which setScorebar() adds later as a sibling of the table. Offsets
// run from the minimum, with the first row at the top of the view, up to the maximum at the end of
// the list.
KxTableView* KxTableView::createTableView(int count, const engine::Size& viewSize,
                                          const engine::Size& cellSize, const engine::Vec2& position,
                                          const CellSource& cellSource, const CellTouched& cellTouched) {
    auto* list = new KxTableView();
    list->_count = count;
    list->_viewSize = viewSize;
    list->_cellSize = cellSize;
    list->_position = position;
    list->_cellSource = cellSource;
    list->_cellTouched = cellTouched;
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

KxTableView::~KxTableView() {
    // Null if init() failed before the table was created; otherwise this gives back the reference
    // taken there.
    if (_tableView != nullptr) {
        _tableView->release();
    }
}

bool KxTableView::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    _tableView = engine::TableView::create(this, _viewSize);
    if (_tableView == nullptr) {
        return false;
    }
    _tableView->retain();
    _tableView->setDirection(engine::ScrollView::Direction::Vertical);
    _tableView->setDelegate(this);
    _tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    _tableView->setPosition(_position);
    addChild(_tableView);
    // Comes after the delegate, direction and fill order are set, so the first layout uses them.
    _tableView->reloadData();
    return true;
}

engine::TableViewCell* KxTableView::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    if (!_cellSource) {
        return nullptr;
    }
    // The thumb is moved here because the scroll callback below is empty. Until setScorebar() has
    // run, this returns without effect.
    scroll(table);
    return _cellSource(table, idx);
}

ssize_t KxTableView::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return _count;
}

engine::Size KxTableView::tableCellSizeForIndex(engine::TableView* /*table*/, ssize_t /*idx*/) {
    return _cellSize;
}

void KxTableView::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
    if (_cellTouched) {
        _cellTouched(table, cell);
    }
}

void KxTableView::scrollViewDidScroll(engine::ScrollView* /*view*/) {}

void KxTableView::scrollViewDidZoom(engine::ScrollView* /*view*/) {}

void KxTableView::setScorebar(const std::string& trackFrame, const std::string& thumbFrame, float width,
                              float x, float scaleX, float scaleY) {
    engine::Sprite* track = engine::Sprite::createWithSpriteFrameName(trackFrame);
    engine::Sprite* thumb = engine::Sprite::createWithSpriteFrameName(thumbFrame);
    // Both pictures are needed: if either is missing nothing is added, and the list works without
    // a bar.
    if (track == nullptr || thumb == nullptr) {
        return;
    }
    // The table's position is its lower edge, so adding the view height gives the top, where both
    // top-anchored sprites hang.
    const float listTop = _tableView->getPositionY() + _viewSize.height;
    track->setAnchorPoint({0.5f, 1.0f});
    track->setPosition(x, listTop);
    // An 8 by 100 track picture with width 16 and a 400-point view is scaled by 2 and 4.
    track->setScale(width / track->getContentSize().width, _viewSize.height / track->getContentSize().height);
    addChild(track);

    thumb->setAnchorPoint({0.5f, 1.0f});
    thumb->setTag(kThumbTag);
    thumb->setPosition(x, track->getPositionY());
    thumb->setScale(scaleX, scaleY);
    addChild(thumb);
    _hasScrollBar = true;
}

void KxTableView::setRelativeOffsetItem(int rows) {
    // Never past either end of the list: a blank would show where no row is.
    const float low = _tableView->minContainerOffset().y;
    // A list shorter than its view can have a minimum above its maximum, and std::clamp needs
    // ordered bounds. Raising the upper bound to the lower one pins such a list in place.
    const float high = std::max(low, _tableView->maxContainerOffset().y);
    // With 50-point rows, an offset of -600 and 2 rows gives -500, which moves the content up and
    // shows later rows.
    const float y = _tableView->getContentOffset().y + static_cast<float>(rows) * _cellSize.height;
    _tableView->setContentOffset({0.0f, std::clamp(y, low, high)}, false);
}

void KxTableView::stopScrolling() {
    const float low = _tableView->minContainerOffset().y;
    const float high = std::max(low, _tableView->maxContainerOffset().y);
    const float y = std::clamp(_tableView->getContentOffset().y, low, high);
    _tableView->setContentOffset({0.0f, y}, false);
}

void KxTableView::scroll(engine::TableView* table) {
    engine::Node* thumb = getChildByTag(kThumbTag);
    if (!_hasScrollBar || thumb == nullptr) {
        return;
    }
    const float thumbHeight = thumb->getContentSize().height * thumb->getScaleY();
    const float viewHeight = _viewSize.height;
    const float contentHeight = table->getContentSize().height;
    const float offsetY = table->getContentOffset().y;
    // The offset at which the first row touches the top of the view; negative when the content is
    // taller than the view.
    const float topOffset = viewHeight - contentHeight;
    const float travel = viewHeight - thumbHeight;
    // A list exactly as tall as its view has no travel to map: the thumb stays at the top.
    if (topOffset == 0.0f) {
        thumb->setPositionY(_position.y + viewHeight);
        return;
    }
    // Maps the offset linearly onto the thumb's top edge. For a 400-point view, 1000-point content
    // and a 40-point thumb, topOffset is -600 and travel 360: offset -600 puts the thumb top at
    // 400 above the list's lower edge, -300 at 220, and 0 at 40, where its bottom meets that edge.
    thumb->setPositionY(_position.y + thumbHeight + travel * offsetY / topOffset);
}
