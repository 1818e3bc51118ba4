// Scheduler: per-frame updates and interval timers, and the tick of the action manager.
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// A timer is due once its elapsed time is within this of its interval (frame times are floats).
constexpr double kTimeEpsilon = 1e-5;

} // namespace

Scheduler::~Scheduler() = default;

// The pause state belongs to the target, not to one timer or update. Each schedule call overwrites
// it, so scheduling with `paused` false also resumes whatever else the target has scheduled.
void Scheduler::adoptTargetState(const void* target, bool paused) {
    if (paused) {
        mPaused.insert(target);
    } else {
        mPaused.erase(target);
    }
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    adoptTargetState(target, paused);
    // A live entry keeps its `order`, so among equal priorities it stays at its old place. An
    // entry already marked removed is passed over, and the target then gets a new one at the end.
    for (UpdateEntry& entry : mUpdates) {
        if (entry.target == target && !entry.removed) {
            entry.priority = priority;
            mUpdatesUnsorted = true;
            return;
        }
    }
    mUpdates.push_back({target, priority, mNextOrder++, false});
    mUpdatesUnsorted = true;
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (UpdateEntry& entry : mUpdates) {
        if (entry.target == target) {
            entry.removed = true;
        }
    }
    sweep();
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    adoptTargetState(target, paused);
    // For a live timer with this key, the new callback, repeat and delay are dropped, and the
    // elapsed time and run count carry on.
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    mTimers.push_back({target, key, std::move(callback), std::max(interval, 0.0f), repeat,
                       std::max(delay, 0.0f), 0.0, 0, false});
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) {
        timer->removed = true;
    }
    sweep();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (Timer& timer : mTimers) {
        if (timer.target == target) {
            timer.removed = true;
        }
    }
    for (UpdateEntry& entry : mUpdates) {
        if (entry.target == target) {
            entry.removed = true;
        }
    }
    // The set holds bare addresses, so a leftover entry would pause a later object created at the
    // same address.
    mPaused.erase(target);
    sweep();
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : mTimers) {
        timer.removed = true;
    }
    for (UpdateEntry& entry : mUpdates) {
        entry.removed = true;
    }
    mPaused.clear();
    sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(mUpdates.begin(), mUpdates.end(),
                       [target](const UpdateEntry& e) { return e.target == target && !e.removed; });
}

void Scheduler::pauseTarget(void* target) {
    mPaused.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    mPaused.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return mPaused.count(target) != 0;
}

// The pointer leads into mTimers, so it is good only until a timer is added or swept. Timers
// marked removed are not found, which lets a key be scheduled again before the sweep.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    for (Timer& timer : mTimers) {
        if (timer.target == target && !timer.removed && timer.key == key) {
            return &timer;
        }
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

void Scheduler::update(float dt) {
    dt *= mTimeScale;
    // While this is above zero, sweep() erases nothing, so the indices used by both walks stay
    // valid whatever the callbacks unschedule.
    ++mUpdating;
    runUpdates(dt);
    runTimers(dt);
    --mUpdating;
    sweep();
    // Actions run after the sweep and outside the guarded section, so anything they unschedule is
    // erased at once. They get the scaled dt too.
    if (mActionManager) {
        mActionManager->update(dt);
    }
}

void Scheduler::runUpdates(float dt) {
    // Sorted only here, before the walk, so entries added by an update wait for the next tick.
    if (mUpdatesUnsorted) {
        std::stable_sort(mUpdates.begin(), mUpdates.end(), [](const UpdateEntry& l, const UpdateEntry& r) {
            return l.priority != r.priority ? l.priority < r.priority : l.order < r.order;
        });
        mUpdatesUnsorted = false;
    }
    const size_t count = mUpdates.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because update() may schedule another update and move the vector. It is taken
        // when its turn comes, so a removal or pause made earlier in the same walk still counts.
        const UpdateEntry entry = mUpdates[i];
        if (!entry.removed && !mPaused.count(entry.target)) {
            entry.target->update(dt);
        }
    }
}

void Scheduler::runTimers(float dt) {
    // The size is fixed before the walk, so timers appended by these callbacks are not advanced
    // until the next tick.
    const size_t count = mTimers.size();
    for (size_t i = 0; i < count; ++i) {
        // A paused timer's elapsed time does not grow, so it resumes with the wait it had left.
        if (mTimers[i].removed || mPaused.count(mTimers[i].target)) {
            continue;
        }
        if (advanceTimer(i, dt)) {
            mTimers[i].removed = true;
        }
    }
}

bool Scheduler::advanceTimer(size_t index, float dt) {
    Timer* timer = &mTimers[index];
    timer->elapsed += double(dt);
    // The first run waits for the delay (one interval without one), every later one for the interval.
    const bool first = timer->runs == 0 && timer->delay > 0.0f;
    const double wait = first ? double(timer->delay) : double(timer->interval);
    if (timer->elapsed + kTimeEpsilon < wait) {
        return false;
    }
    const float sinceLast = float(timer->elapsed);
    // The overshoot counts towards the next run. With interval 0.5 and ticks of 0.2, the timer
    // runs on the third tick at 0.6 and keeps 0.1, so the next run comes two ticks later. The max
    // covers a run let through by the epsilon just short of its wait.
    timer->elapsed = std::max(0.0, timer->elapsed - wait);
    if (timer->elapsed + kTimeEpsilon >= double(timer->interval)) {
        timer->elapsed = 0.0; // at most one run per tick: a stall does not fire a burst
    }
    ++timer->runs;
    // `repeat` excludes the first run: with repeat 2, the third run makes `runs` 3 and is the
    // last.
    const bool last = timer->repeat != kRepeatForever && timer->runs > timer->repeat;
    // A copy: the callback may unschedule itself or schedule more (moving the vector).
    const std::function<void(float)> callback = timer->callback;
    if (callback) {
        callback(sinceLast);
    }
    // Looked up again by index, since the callback may have moved the vector and left `timer`
    // dangling.
    return last && !mTimers[index].removed;
}

void Scheduler::sweep() {
    if (mUpdating > 0) {
        return;
    }
    std::erase_if(mUpdates, [](const UpdateEntry& e) { return e.removed; });
    // Callbacks may own objects whose destruction unschedules more: move them out before releasing.
    std::vector<std::function<void(float)>> dropped;
    // The callback is moved out before remove_if can overwrite its slot, which would destroy it in
    // the middle of the pass.
    auto kept = std::remove_if(mTimers.begin(), mTimers.end(), [&dropped](Timer& t) {
        if (t.removed) {
            dropped.push_back(std::move(t.callback));
        }
        return t.removed;
    });
    mTimers.erase(kept, mTimers.end());
    // Destroying the callbacks may re-enter sweep(), which is fine by now because mTimers is
    // consistent again.
    dropped.clear();
}

} // namespace engine
