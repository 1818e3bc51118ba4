// Bar that fills or empties over a fixed time, then calls back once.
#include "toolkit/KxProgBar.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "toolkit/BarTiming.h"

// Drives a bar picture between 0 and 100 percent by summing frame times. The factory stores the
// settings before init, which reads them, builds the timer child and schedules update at once.
// While scheduled and not paused, update turns the elapsed time into a percentage; past the end it
// unschedules itself, then calls _callback.
KxProgBar* KxProgBar::createKxProgBar(const std::string& frameName, float duration, ProgressType type) {
    auto* bar = new KxProgBar();
    bar->_frameName = frameName;
    bar->_duration = duration;
    bar->_type = type;
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

KxProgBar::~KxProgBar() {
    if (_timer != nullptr) {
        _timer->release();
    }
}

bool KxProgBar::init() {
    if (!engine::Node::init()) {
        return false;
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(_frameName);
    if (picture == nullptr) {
        return false;
    }
    _timer = engine::ProgressTimer::create(picture);
    if (_timer == nullptr) {
        return false;
    }
    _timer->retain();
    _timer->setType(engine::ProgressTimer::Type::Bar);
    _timer->setMidpoint({0.0f, 0.0f});
    _timer->setBarChangeRate({1.0f, 0.0f});
    _timer->setPercentage(_type == DECREASE ? 100.0f : 0.0f);
    addChild(_timer);
    scheduleUpdate();
    return true;
}

void KxProgBar::update(float dt) {
    if (_paused) {
        return;
    }
    _elapsed += dt;
    if (_type != INCREASE && _type != DECREASE) {
        return;
    }
    // With INCREASE and a duration of 10, an elapsed 10 gives ratio 1 and the bar runs on; 10.5
    // gives 1.05, so 105 percent is set and the bar finishes.
    const BarStep step = timedBarStep(_type == INCREASE, _elapsed, _duration);
    _timer->setPercentage(step.ratio * 100.0f);
    if (step.finished) {
        unscheduleUpdate();
        if (_callback) {
            // A copy: the callback may remove and destroy this bar.
            Callback callback = _callback;
            callback(this);
        }
    }
}

void KxProgBar::setProgressBg(const std::string& frameName, const engine::Vec2& position) {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(frameName);
    if (background == nullptr) {
        return;
    }
    // With this anchor, position places the picture's corner, not its centre.
    background->setAnchorPoint({0.0f, 0.0f});
    background->setPosition(position);
    _timer->addChild(background, -1);
}

void KxProgBar::startTiming() {
    // _elapsed is not reset, so timing goes on from where it stopped.
    scheduleUpdate();
    _paused = false;
}

void KxProgBar::endTiming() {
    unscheduleUpdate();
}

// Changes the picture only: the next timed update sets the percentage from _elapsed again.
void KxProgBar::initPercent(float percent) {
    _timer->setPercentage(percent);
}
