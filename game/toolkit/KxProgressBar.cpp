// Nine-slice bar: the minimum-ratio rule and the timing shared with KxProgBar.
#include "toolkit/KxProgressBar.h"

#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "toolkit/BarTiming.h"

#include <algorithm>

// Draws a nine-slice picture stretched to a fraction of a full size, either set by hand or
// advanced with time. Both factories load the frame measurements first, because init() builds the
// sprite from the name, insets and size that readFrame() stores. Each timed update adds to the
// elapsed time, turns it into a ratio and hands that to updateProgress(), the same path a manual
// caller uses. The bar holds its own reference to the sprite until destruction.
KxProgressBar* KxProgressBar::createKxProgressBar(const std::string& frameName, const engine::Size& size) {
    auto* bar = new KxProgressBar();
    if (!bar->readFrame(frameName, size) || !bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

// Duration and type are stored only here. A bar from the other factory keeps type 0, so its
// update() adds up time but draws nothing and never finishes.
KxProgressBar* KxProgressBar::createKxProgressBar(const std::string& frameName, const engine::Size& size,
                                                  float duration, ProgressType type) {
    auto* bar = new KxProgressBar();
    bar->_duration = duration;
    bar->_type = type;
    if (!bar->readFrame(frameName, size) || !bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

KxProgressBar::~KxProgressBar() {
    // Null when readFrame() or init() failed before the sprite existed; otherwise this balances
    // the retain in init().
    if (_sprite != nullptr) {
        _sprite->release();
    }
}

bool KxProgressBar::readFrame(const std::string& frameName, const engine::Size& size) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        return false;
    }
    const engine::Size frameSize = frame->getRect().size;
    _frameName = frameName;
    _frameRect = engine::Rect{{0.0f, 0.0f}, frameSize};
    _capInsets = engine::Rect{{frameSize.width * 0.5f, 0.0f}, {1.0f, 0.0f}};
    _size = size;
    // A 40-point picture in a 200-point bar gives 0.2.
    _minRatio = frameSize.width / size.width;
    return true;
}

bool KxProgressBar::init() {
    if (!engine::Node::init()) {
        return false;
    }
    _sprite = engine::NineSliceSprite::createWithSpriteFrameName(_frameName, _capInsets);
    if (_sprite == nullptr) {
        return false;
    }
    _sprite->retain();
    _sprite->setAnchorPoint({0.0f, 0.5f});
    _sprite->setContentSize(_size);
    addChild(_sprite, 1);
    setContentSize(_size);
    return true;
}

void KxProgressBar::update(float dt) {
    if (_paused) {
        return;
    }
    _elapsed += dt;
    if (_type != INCREASE && _type != DECREASE) {
        return;
    }
    const BarStep step = timedBarStep(_type == INCREASE, _elapsed, _duration);
    updateProgress(step.ratio);
    if (step.finished) {
        // Stopping comes before the callback so that a startTiming() inside it stays in force, and
        // so that the bar is not touched after a callback that destroys it.
        unscheduleUpdate();
        if (_callback) {
            // A copy: the callback may remove and destroy this bar.
            Callback callback = _callback;
            callback(this);
        }
    }
}

void KxProgressBar::setProgressBg(const std::string& frameName, const engine::Vec2& position) {
    addBackground(engine::Sprite::createWithSpriteFrameName(frameName), position);
}

void KxProgressBar::setProgressBg(engine::Texture* texture, const engine::Vec2& position) {
    addBackground(engine::Sprite::createWithTexture(texture), position);
}

void KxProgressBar::addBackground(engine::Node* background, const engine::Vec2& position) {
    if (background == nullptr) {
        return;
    }
    background->setAnchorPoint({0.0f, 0.5f});
    background->setPosition(position);
    // Order 0 keeps the background beneath the fill, which init() adds at order 1.
    addChild(background, 0);
}

void KxProgressBar::updateProgress(float fraction) {
    const float x = std::clamp(fraction, 0.0f, 1.0f);
    if (x <= 0.0f) {
        _sprite->setVisible(false);
        return;
    }
    _sprite->setVisible(true);
    // With a 40-point picture and a 200-point bar, 0.1 is drawn 40 wide and 0.5 is drawn 100 wide.
    const float width = x < _minRatio ? _size.width * _minRatio : x * _size.width;
    _sprite->setContentSize({width, _size.height});
}

void KxProgressBar::initProgress(float fraction) {
    _sprite->setContentSize({_size.width * std::max(fraction, _minRatio), _size.height});
    if (_type == INCREASE) {
        _elapsed = fraction * _duration;
    } else if (_type == DECREASE) {
        // A falling bar at 0.75 of a 10-second run has already used 2.5 seconds; a rising one
        // would have used 7.5.
        _elapsed = static_cast<float>((1.0 - static_cast<double>(fraction)) * static_cast<double>(_duration));
    }
}

// Elapsed time is not reset, so counting goes on from initProgress() or from where endTiming()
// left it.
void KxProgressBar::startTiming() {
    scheduleUpdate();
    _paused = false;
}

void KxProgressBar::endTiming() {
    unscheduleUpdate();
}

// The update stays scheduled while paused, but returns before adding time, so the pause is not
// counted.
void KxProgressBar::setPaused(bool paused) {
    _paused = paused;
}
