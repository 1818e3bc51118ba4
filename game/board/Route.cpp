/*
 * Draws the trajectory preview as dots that flow along a list of points. For each new path the
 * points are cleared with clearRoute() and entered one by one through showSpriteAtPoint(), then
 * hideRestSprite() hides surplus dots and spreads the others along the path. Dots are kept between
 * paths and come from a pool that lives until onExit().
 */
#include "board/Route.h"

#include <algorithm>

#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

// The pool starts with 33 blocks: the free list is expanded by one more than it is asked for.
constexpr int kInitialPoolCount = 32;
// The dots shrink along the path, the farthest to about 0.39.
constexpr float kShrinkOverPath = 0.6f;

}  // namespace

Route::Route() = default;

Route* Route::createRoute() {
    auto* route = new Route();
    if (!route->init()) {
        delete route;
        return nullptr;
    }
    route->autorelease();
    return route;
}

Route::~Route() {
    releaseDots();
    if (_dotFrame != nullptr) {
        _dotFrame->release();
    }
}

bool Route::init() {
    if (!engine::Node::init()) {
        return false;
    }
    _factory = std::make_unique<KxFactory<CircleSprite>>(kInitialPoolCount);
    _dotFrame = engine::SpriteFrameCache::instance().getSpriteFrameByName("circle.png");
    if (_dotFrame != nullptr) {
        _dotFrame->retain();
    }
    return true;
}

void Route::onExit() {
    engine::Node::onExit();
    // The dots go back before the pool is destroyed, because releaseDots() needs it. The
    // destructor then finds the list empty and does not touch the missing pool.
    releaseDots();
    _factory.reset();
}

void Route::releaseDots() {
    for (CircleSprite* dot : _dots) {
        dot->removeFromParent();
        _factory->deleteObject(dot);
    }
    _dots.clear();
}

void Route::clearRoute() {
    _points.clear();
}

// Dots already in the list are reused, and a new one is taken only when the index lies beyond
// them. The point is recorded even if no dot could be made, so the two lists can differ in length.
void Route::showSpriteAtPoint(int index, float x, float y) {
    if (index < static_cast<int>(_dots.size())) {
        _dots[index]->setPosition(x, y);
        _dots[index]->setVisible(true);
    } else if (_factory != nullptr && _dotFrame != nullptr) {
        CircleSprite* dot = _factory->newObject();
        dot->initCircleSprite(0, _dotFrame);
        dot->setPosition(x, y);
        addChild(dot);
        _dots.push_back(dot);
    }
    _points.push_back(engine::Vec2{x, y});
}

void Route::hideRestSprite(int count) {
    for (size_t i = count < 0 ? 0 : static_cast<size_t>(count); i < _dots.size(); ++i) {
        _dots[i]->setVisible(false);
    }
    if (count <= 1) {
        return;
    }
    flowDots(count);
}

void Route::flowDots(int count) {
    // Limited by both lists, since the loop indexes dots by j and points up to segment + 1.
    const int shown = std::min(count, std::min(static_cast<int>(_dots.size()), static_cast<int>(_points.size())));
    if (shown <= 1) {
        return;
    }
    const float phase = static_cast<float>(_frameCounter % kFlowFrames) / kFlowFrames;
    // With two dots there is nothing to spread over: both stay full size.
    const float spread = shown > 2 ? kShrinkOverPath / (shown - 2) : 0.0f;
    // The start moves on by one segment every kFlowFrames frames and wraps at the end: with 4 dots
    // there are 3 segments, and a start at 1 gives 1, 2, 0, 1.
    int segment = (_frameCounter / kFlowFrames) % (shown - 1);
    for (int j = 0; j < shown; ++j) {
        const engine::Vec2& from = _points[segment];
        const engine::Vec2& to = _points[segment + 1];
        _dots[j]->setPosition(from + (to - from) * phase);
        // The size depends on the segment, not on the dot: with 8 dots the spread is 0.1, so
        // segment 0 has scale 1 and segment 6 about 0.39.
        _dots[j]->setScale(1.0f - segment * (spread + spread / 49.0f));
        segment = segment + 1 == shown - 1 ? 0 : segment + 1;
    }
}
