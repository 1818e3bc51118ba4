// Invisible stopwatch node polled by its owner.
#include "toolkit/KxTimer.h"

// Adds up frame time while its update is scheduled. Starting and pausing only switch the update,
// so elapsed time survives a pause.
KxTimer* KxTimer::createKxTimer(float limit) {
    auto* timer = new KxTimer();
    timer->_limit = limit;
    if (!timer->init()) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

KxTimer::~KxTimer() = default;

void KxTimer::update(float dt) {
    _elapsed += dt;
}

void KxTimer::startTimer() {
    scheduleUpdate();
    _running = true;
}

void KxTimer::resumeTimer() {
    startTimer();
}

void KxTimer::pauseTimer() {
    if (!_running) {
        return;
    }
    unscheduleUpdate();
    _running = false;
}

void KxTimer::addTime(float seconds) {
    _elapsed += seconds;
}

void KxTimer::reset() {
    _elapsed = 0.0f;
}

bool KxTimer::isTimeOut() const {
    return _elapsed >= _limit;
}

// The rewind follows the callback, so time the callback adds with addTime() is dropped too.
void KxTimer::execute() {
    if (_callback) {
        _callback(this);
    }
    _elapsed = 0.0f;
}
