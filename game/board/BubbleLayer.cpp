/*
 * Lays out the rows of a bubble board and keeps its top edge and ceiling sprites in step with the
 * row count. Creation stores the row count, then init() derives the height from it, fills the row
 * origins and hangs the layer below kBoardTop. updateRow() repeats the height and origin steps
 * later, and getRowColumnPosition() reads the origins unchecked, so they must be current first.
 * The back action is a separate timed vertical move, advanced by calls to stepBackAction().
 */
#include "board/BubbleLayer.h"

#include "board/BoardGeometry.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kDesignWidth = 720.0f;
constexpr float kCeilingBackgroundScale = 36.0f;
const engine::Vec2 kCeilingBarAnchor{0.5f, 0.3211f};

} // namespace

BubbleLayer* BubbleLayer::createBubbleLayer(int rowCount) {
    auto* layer = new BubbleLayer();
    layer->_rowCount = rowCount;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BubbleLayer::init() {
    if (!engine::Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2{0.0f, 0.0f});
    const float height = layerHeightForRows(_rowCount);
    setContentSize(engine::Size{kDesignWidth, height});
    initPositions(height);
    // With the anchor at the bottom left, this puts the top edge at kBoardTop whatever the row
    // count; extra rows extend downward.
    setPosition(0.0f, kBoardTop - height);
    addCeilingBar(height);
    return true;
}

void BubbleLayer::addCeilingBar(float height) {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("push_down_bg.png");
    if (background != nullptr) {
        background->setAnchorPoint(engine::Vec2{0.5f, 0.0f});
        background->setPosition(kDesignWidth / 2, height);
        background->setScale(kCeilingBackgroundScale);
        addChild(background, kCeilingBackgroundZ);
        _ceiling.push_back(background);
    }
    engine::Sprite* bar = engine::Sprite::createWithSpriteFrameName("push_down.png");
    if (bar != nullptr) {
        bar->setAnchorPoint(kCeilingBarAnchor);
        bar->setPosition(kDesignWidth / 2, height);
        addChild(bar, kCeilingBarZ);
        _ceiling.push_back(bar);
    }
}

void BubbleLayer::initPositions(float height) {
    _rowOrigins.clear();
    // Accumulated in single precision, row after row, as the board has always placed its rows.
    float y = height - kBubbleRadius;
    float a = 15.75f;
    for (int row = 0; row < _rowCount; ++row) {
        // The sign of a flips each row: even rows start at 29.25 - 15.75 = 13.5 and odd rows at
        // 29.25 + 15.75 = 45, both plus kOddRowShift.
        const float x = 29.25f - a + kOddRowShift;
        _rowOrigins.push_back(engine::Vec2{x, y});
        y = y - kRowPitch;
        a = -a;
    }
}

void BubbleLayer::updateRow(int rowCount) {
    _rowCount = rowCount;
    const float height = layerHeightForRows(rowCount);
    setContentSize(engine::Size{kDesignWidth, height});
    // The origins rise by the gain in height while bubbles already placed keep their coordinates,
    // so the caller has to shift those to match their cells again.
    initPositions(height);
    // The ceiling stays on the top edge, which rises in layer coordinates as rows are added below.
    for (engine::Node* part : _ceiling) {
        part->setPositionY(height);
    }
}

engine::Vec2 BubbleLayer::getRowColumnPosition(int row, int col) const {
    const engine::Vec2& origin = _rowOrigins[row];
    return engine::Vec2{origin.x + kCellWidth * col, origin.y};
}

void BubbleLayer::enableBackAction(float duration, float speed) {
    _backActionOn = true;
    _totalTime = duration;
    _elapsedTime = 0.0f;
    _backSpeed = speed;
}

void BubbleLayer::disableBackAction() {
    _backActionOn = false;
}

void BubbleLayer::stepBackAction(float dt) {
    _elapsedTime += dt;
    // Moves first and tests after, so the step that crosses the end counts in full: 0.5 s at speed
    // 100 in steps of 0.2 s travels 60.
    setPositionY(getPositionY() + dt * _backSpeed);
    if (_elapsedTime >= _totalTime) {
        _backActionOn = false;
    }
}
