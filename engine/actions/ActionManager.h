// ActionManager: runs every action of every node, one step per frame.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

// Owned by the Director and ticked by the Scheduler after the timers. Actions are retained while
// they run; targets are not (a node removes its actions when it is destroyed). Actions of a paused
// target wait. Adding, stopping and removing actions (and nodes) from inside a step is safe:
// removals are marked and swept after the walk, and actions added during a walk first step on the
// next frame.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; `paused` holds the target's actions (when it is new here).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        Node* target;
        Action* action;
        bool removed;
    };

    void markRemoved(Entry& entry);
    void sweep();

    std::vector<Entry> mEntries;
    std::unordered_set<const Node*> mPaused;
    int mUpdating = 0;
};

} // namespace engine
