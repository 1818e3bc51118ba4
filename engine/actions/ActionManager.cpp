// ActionManager: runs every action of every node, one step per frame.
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include <algorithm>

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

// The paused flag is kept per target, not per action, so it also applies to actions already
// running on that target.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    for (const Entry& entry : mEntries) {
        // Entries marked as removed do not count, so an action removed during a walk can be added
        // again before the sweep. Each entry holds its own retain.
        if (entry.action == action && !entry.removed) {
            log("ActionManager: the action is already running");
            return;
        }
    }
    action->retain();
    if (paused) {
        mPaused.insert(target);
    } else {
        mPaused.erase(target);
    }
    mEntries.push_back({target, action, false});
    action->startWithTarget(target);
}

// The flag is set before stop(), so a removal made from inside stop() passes over this entry. The
// entry is not touched after that call, because stop() may add actions and move the vector.
void ActionManager::markRemoved(Entry& entry) {
    entry.removed = true;
    Action* action = entry.action;
    if (action->getTarget()) {
        action->stop();
    }
}

void ActionManager::removeAction(Action* action) {
    // Walks by index because stop() may grow the vector, which would invalidate iterators.
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].action == action && !mEntries[i].removed) {
            markRemoved(mEntries[i]);
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].target == target && !mEntries[i].removed) {
            markRemoved(mEntries[i]);
        }
    }
    // The set holds bare pointers, so the target has to leave it before its address can be reused
    // by another node.
    mPaused.erase(target);
    sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        Entry& entry = mEntries[i];
        if (entry.target == target && !entry.removed && entry.action->getTag() == tag) {
            markRemoved(entry);
            // Only the first match in the order of adding goes; others with the same tag keep
            // running.
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (!mEntries[i].removed) {
            markRemoved(mEntries[i]);
        }
    }
    mPaused.clear();
    sweep();
}

// The pointer comes back without an extra retain, so a caller that keeps it must retain it.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& entry : mEntries) {
        if (entry.target == target && !entry.removed && entry.action->getTag() == tag) {
            return entry.action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return size_t(std::count_if(mEntries.begin(), mEntries.end(),
                                [target](const Entry& e) { return e.target == target && !e.removed; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    return size_t(std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::pauseTarget(Node* target) {
    mPaused.insert(target);
}

void ActionManager::resumeTarget(Node* target) {
    mPaused.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return mPaused.count(target) != 0;
}

// While mUpdating is above zero sweep() does nothing, so entries keep their index and no action
// loses the manager's retain in the middle of its step. A counter, unlike a flag, also holds
// through nested calls.
void ActionManager::update(float dt) {
    ++mUpdating;
    const size_t count = mEntries.size();
    for (size_t i = 0; i < count; ++i) {
        if (mEntries[i].removed || mPaused.count(mEntries[i].target)) {
            continue;
        }
        mEntries[i].action->step(dt);
        // The step may have added entries (the vector may have moved) or removed this one.
        Entry& entry = mEntries[i];
        if (!entry.removed && entry.action->isDone()) {
            markRemoved(entry);
        }
    }
    // Has to drop before sweep(), which would otherwise return at once.
    --mUpdating;
    sweep();
}

// Releasing comes last, when the list is already consistent, because a release may destroy an
// action and run code that calls back into the manager.
void ActionManager::sweep() {
    if (mUpdating > 0) {
        return;
    }
    std::vector<Action*> finished;
    auto kept = std::remove_if(mEntries.begin(), mEntries.end(), [&finished](const Entry& e) {
        if (e.removed) {
            finished.push_back(e.action);
        }
        return e.removed;
    });
    mEntries.erase(kept, mEntries.end());
    for (Action* action : finished) {
        action->release();
    }
}

} // namespace engine
