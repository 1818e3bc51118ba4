// Scheduler: per-frame updates and interval timers, and the tick of the action manager.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/director/SchedulerConstants.h"

namespace engine {

class ActionManager;
class Node;

// One tick: the per-frame updates (priority ascending, ties in scheduling order), then the timers
// (in scheduling order), then the ActionManager. Timers are keyed by (target, key). Scheduling an
// existing key only changes its interval. A paused target's updates and timers wait. Callbacks may
// schedule and unschedule anything, themselves included: removals are marked and swept after the
// walk, and what is added during a tick first runs on the next one.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->update(dt) every tick. Re-scheduling an update only changes its priority.
    void scheduleUpdate(Node* target, int priority, bool paused = false);
    void unscheduleUpdate(Node* target);

    // `interval` 0 runs every tick. The first run comes `delay` seconds after scheduling (one
    // interval when `delay` is 0), then one every `interval`; `repeat` counts the runs after the first
    // (kRepeatForever: no end). The callback receives the time since its previous run. `paused` holds the
    // target when it is new.
    void schedule(std::function<void(float)> callback, void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(std::function<void(float)> callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    // Timers and the update of `target`.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool isUpdateScheduled(const Node* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Ticked after the timers (the Director sets its own).
    void setActionManager(ActionManager* actionManager) { mActionManager = actionManager; }
    // Multiplies dt (1 = real speed).
    void setTimeScale(float scale) { mTimeScale = scale; }
    float getTimeScale() const { return mTimeScale; }

    void update(float dt);

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        unsigned long long order;
        bool removed;
    };
    struct Timer {
        void* target;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        unsigned repeat;
        float delay;
        double elapsed;
        unsigned runs;
        bool removed;
    };

    void runUpdates(float dt);
    void runTimers(float dt);
    // True when the timer is finished after this run.
    bool advanceTimer(size_t index, float dt);
    Timer* findTimer(const std::string& key, const void* target);
    const Timer* findTimer(const std::string& key, const void* target) const;
    void adoptTargetState(const void* target, bool paused);
    void sweep();

    std::vector<UpdateEntry> mUpdates;
    std::vector<Timer> mTimers;
    std::unordered_set<const void*> mPaused;
    ActionManager* mActionManager = nullptr;
    float mTimeScale = 1.0f;
    unsigned long long mNextOrder = 0;
    int mUpdating = 0;
    bool mUpdatesUnsorted = false;
};

} // namespace engine
