// Frame cutting and the tick step of the frame-strip animation sprite.
#include "toolkit/KxAnimationSprite.h"

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"

namespace {

// Cuts a texture or a sprite frame into a grid of retained frames and steps through them on a
// timer. The factories and the name and full-grid overloads end in one of two cutting routines,
// which rebuild _frames and show a first picture. A start method then stores the mode, plus any
// list and callback, and schedules animationUpdate under this one key, which pausing and finishing
// use to cancel it. _curIndex is shared by the modes: a frame number in Loop and Once, a position
// in _customIndices in the custom modes.
const char* const kTickKey = "animationUpdate";

// The type of source picks the initAnimationSprite overload. A sprite that fails to initialise has
// not been autoreleased yet, so it is deleted directly and the caller gets null.
template <typename Source>
KxAnimationSprite* createInitialised(Source source, int columns, int rows, int frameCount) {
    auto* sprite = new KxAnimationSprite();
    if (!sprite->initAnimationSprite(source, columns, rows, frameCount)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

KxAnimationSprite* KxAnimationSprite::createKxAnimationSprite(engine::Texture* texture, int columns, int rows,
                                                              int frameCount) {
    return createInitialised(texture, columns, rows, frameCount);
}

KxAnimationSprite* KxAnimationSprite::createKxAnimationSprite(engine::Texture* texture, int columns,
                                                              int rows) {
    // Without an explicit count the whole grid is used: 4 columns and 2 rows give 8 frames.
    return createInitialised(texture, columns, rows, columns * rows);
}

KxAnimationSprite* KxAnimationSprite::createKxAnimationSprite(engine::SpriteFrame* frame, int columns,
                                                              int rows, int frameCount) {
    return createInitialised(frame, columns, rows, frameCount);
}

KxAnimationSprite* KxAnimationSprite::createKxAnimationSprite(engine::SpriteFrame* frame, int columns,
                                                              int rows) {
    return createInitialised(frame, columns, rows, columns * rows);
}

KxAnimationSprite* KxAnimationSprite::createKxAnimationSprite(const std::string& frameName, int columns,
                                                              int rows, int frameCount) {
    return createInitialised(frameName, columns, rows, frameCount);
}

KxAnimationSprite* KxAnimationSprite::createKxAnimationSprite(const std::string& frameName, int columns,
                                                              int rows) {
    return createInitialised(frameName, columns, rows, columns * rows);
}

KxAnimationSprite::KxAnimationSprite() = default;

KxAnimationSprite::~KxAnimationSprite() {
    releaseFrames();
}

// The old frames go first and the fields are set before the arguments are checked, so a false
// result leaves the frame list empty.
bool KxAnimationSprite::initAnimationSprite(engine::Texture* texture, int columns, int rows, int frameCount) {
    releaseFrames();
    _texture = texture;
    _columns = columns;
    _rows = rows;
    _frameCount = frameCount;
    if (texture == nullptr || columns < 1 || rows < 1) {
        return false;
    }

    const engine::Size size = texture->getContentSize();
    const float cellWidth = size.width / static_cast<float>(columns);
    const float cellHeight = size.height / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // A 400 x 200 texture in 4 columns and 2 rows has cells of 100 x 100; row 1, column 2
            // starts at (200, 100).
            const engine::Rect cell{{c * cellWidth, r * cellHeight}, {cellWidth, cellHeight}};
            appendFrame(engine::SpriteFrame::create(texture, cell));
            // Tested after the append, so even a count of 0 keeps one frame, which
            // showInitialFrame needs. A count above the grid size is capped by the loops.
            if (static_cast<int>(_frames.size()) >= frameCount) {
                return showInitialFrame();
            }
        }
    }
    return showInitialFrame();
}

bool KxAnimationSprite::initAnimationSprite(engine::Texture* texture, int columns, int rows) {
    return initAnimationSprite(texture, columns, rows, columns * rows);
}

bool KxAnimationSprite::initAnimationSprite(engine::SpriteFrame* frame, int columns, int rows,
                                            int frameCount) {
    releaseFrames();
    _texture = frame != nullptr ? frame->getTexture() : nullptr;
    _columns = columns;
    _rows = rows;
    _frameCount = frameCount;
    if (frame == nullptr || columns < 1 || rows < 1) {
        return false;
    }

    const engine::Rect region = frame->getRect();
    const engine::Vec2 offset = frame->getOffset();
    const bool rotated = frame->isRotated();
    // The cell size is measured in the upright image, rotated or not; only the origin changes. For
    // a rotated region at (10, 20) of 80 x 60 with 4 columns and 2 rows, cells are 20 x 30, and
    // row 0, column 1 starts at x = 10 + 1 * 30 = 40, y = 20 + 1 * 20 = 40.
    const float cellWidth = region.size.width / static_cast<float>(columns);
    const float cellHeight = region.size.height / static_cast<float>(rows);
    const engine::Size cellSize{cellWidth, cellHeight};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // A rotated source lies a quarter turn clockwise in the atlas: image rows run right to left
            // along x and image columns run down along y.
            const engine::Vec2 origin =
                rotated ? engine::Vec2{region.origin.x + (rows - 1 - r) * cellHeight,
                                       region.origin.y + c * cellWidth}
                        : engine::Vec2{region.origin.x + c * cellWidth, region.origin.y + r * cellHeight};
            appendFrame(engine::SpriteFrame::create(_texture, engine::Rect{origin, cellSize}, rotated, offset,
                                                    cellSize));
            if (static_cast<int>(_frames.size()) >= frameCount) {
                return showInitialFrame();
            }
        }
    }
    return showInitialFrame();
}

bool KxAnimationSprite::initAnimationSprite(engine::SpriteFrame* frame, int columns, int rows) {
    return initAnimationSprite(frame, columns, rows, columns * rows);
}

bool KxAnimationSprite::initAnimationSprite(const std::string& frameName, int columns, int rows,
                                            int frameCount) {
    // A null result from the lookup is passed on; the frame overload turns it into false.
    return initAnimationSprite(engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName), columns,
                               rows, frameCount);
}

bool KxAnimationSprite::initAnimationSprite(const std::string& frameName, int columns, int rows) {
    return initAnimationSprite(frameName, columns, rows, columns * rows);
}

// Leaves _onFinished alone, since a looping run does not reach finishRun.
void KxAnimationSprite::animation(float interval) {
    _mode = AnimationMode::Loop;
    scheduleTick(interval);
}

// The callback stays stored after the run and is replaced only by the next Once or CustomOnce
// start.
void KxAnimationSprite::animationOnce(float interval, const FinishedCallback& onFinished) {
    _onFinished = onFinished;
    _mode = AnimationMode::Once;
    scheduleTick(interval);
}

// The list is copied, so the caller's array need not outlive the call. Its entries are frame
// numbers, checked only when they are shown.
void KxAnimationSprite::animationCustom(const int* indices, int count, float interval) {
    _customIndices.assign(indices, indices + count);
    _mode = AnimationMode::CustomLoop;
    scheduleTick(interval);
}

void KxAnimationSprite::animationCustomOnce(const int* indices, int count, float interval,
                                            const FinishedCallback& onFinished) {
    _customIndices.assign(indices, indices + count);
    _onFinished = onFinished;
    _mode = AnimationMode::CustomOnce;
    scheduleTick(interval);
}

// Only the timer stops. Index, mode and list remain, so calling a start method again carries on
// from the same place.
void KxAnimationSprite::pauseAnimation() {
    unschedule(kTickKey);
}

void KxAnimationSprite::setCurIndex(int index) {
    // The number addresses _frames directly, in the custom modes too, while the next custom tick
    // reads it as a list position.
    _curIndex = index;
    showFrame(index);
}

void KxAnimationSprite::animationUpdate(float /*elapsed*/) {
    // Signed totals make "total - 1" equal -1 for an empty list; an unsigned size would wrap to a
    // huge value.
    const int frameTotal = static_cast<int>(_frames.size());
    const int customTotal = static_cast<int>(_customIndices.size());
    switch (_mode) {
    case AnimationMode::Loop:
        // An index left too high by a rebuild with fewer frames also wraps: 7 with 4 frames goes
        // to 0.
        _curIndex = _curIndex < frameTotal - 1 ? _curIndex + 1 : 0;
        showFrame(_curIndex);
        break;
    case AnimationMode::Once:
        // The run ends one tick after the last frame appeared, so that frame is held for a full
        // interval. From index 0 with 4 frames, three ticks show frames 1 to 3 and the fourth
        // finishes.
        if (_curIndex >= frameTotal - 1) {
            finishRun();
            // Returns at once because the callback may have destroyed the sprite.
            return;
        }
        ++_curIndex;
        showFrame(_curIndex);
        break;
    case AnimationMode::CustomLoop:
        if (customTotal == 0) {
            break; // an empty list has nothing to show
        }
        // The position moves before the picture is shown: from 0, the list {3, 5, 7} gives 5, 7,
        // 3, 5.
        _curIndex = _curIndex < customTotal - 1 ? _curIndex + 1 : 0;
        showFrame(_customIndices[_curIndex]);
        break;
    case AnimationMode::CustomOnce:
        // With an empty list 0 >= -1 holds, so the first tick finishes the run and still calls
        // back.
        if (_curIndex >= customTotal - 1) {
            finishRun();
            return;
        }
        ++_curIndex;
        showFrame(_customIndices[_curIndex]);
        break;
    }
}

void KxAnimationSprite::releaseFrames() {
    for (engine::SpriteFrame* frame : _frames) {
        frame->release();
    }
    _frames.clear();
}

void KxAnimationSprite::appendFrame(engine::SpriteFrame* frame) {
    // Paired with the release in releaseFrames; it keeps the frame alive for as long as it is in
    // the list.
    frame->retain();
    _frames.push_back(frame);
}

// A sprite re-initialised with fewer frames than its index shows its first frame instead of reading
// past the list; the index itself is kept, so the next tick wraps or finishes as usual.
bool KxAnimationSprite::showInitialFrame() {
    const bool inRange = _curIndex >= 0 && _curIndex < static_cast<int>(_frames.size());
    // Falling back to element 0 relies on both cutting routines having appended at least one frame
    // before they call this.
    return initWithSpriteFrame(_frames[inRange ? static_cast<size_t>(_curIndex) : 0]);
}

void KxAnimationSprite::showFrame(int frameIndex) {
    // A custom list may name a frame that the grid lacks; the picture then stays as it is and the
    // timer runs on.
    if (frameIndex < 0 || frameIndex >= static_cast<int>(_frames.size())) {
        engine::log("[KxAnimationSprite] frame index %d outside %d frames", frameIndex,
                    static_cast<int>(_frames.size()));
        return;
    }
    setSpriteFrame(_frames[static_cast<size_t>(frameIndex)]);
}

void KxAnimationSprite::scheduleTick(float interval) {
    // The first tick comes one interval after the call, like every later one.
    schedule([this](float dt) { animationUpdate(dt); }, interval, engine::kRepeatForever, interval, kTickKey);
}

// The callback may destroy this sprite: nothing touches it afterwards.
void KxAnimationSprite::finishRun() {
    // Cancelled before the callback, so a new run started from inside it keeps its timer.
    unschedule(kTickKey);
    if (_onFinished) {
        // The copy keeps the function object alive if the callback destroys the sprite or starts a
        // run with another callback.
        FinishedCallback onFinished = _onFinished;
        onFinished(this);
    }
}
