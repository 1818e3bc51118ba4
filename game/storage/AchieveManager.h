// AchieveManager: the rules that mark an achievement reached when a level ends. Stateless: every
// rule opens the progress database, marks what qualifies and closes it again.
#pragma once

#include <vector>

#include "app/GameType.h"

class AchieveManager {
public:
    // One row of table achieve as the rules read it.
    struct AchieveItem {
        int id = 0;
        int idx = 0;
        int state = 0;
    };

    static constexpr int kLocked = 0;
    static constexpr int kReached = 1;
    static constexpr int kTaken = 2;

    static AchieveManager* getInstance();

    // Three-star levels of both worlds together: idx 2, 1, 0.
    void checkStar();
    // The highest bound the ended level passes in its world: idx 5, 4, 3 (world 1) or 8, 7, 6 (world 2).
    void checkLevel(GameType gameType, int level);
    // The level's best combo: idx 11, 10, 9.
    void checkCombo(int maxCombo);
    // The stored count of destroyed bubbles: idx 14, 13, 12.
    void checkDestoryBubbleCount();

private:
    AchieveManager() = default;

    // Marks each idx in turn on the open connection.
    void markAll(const std::vector<int>& idxs);
    // Locked -> reached; a reached or rewarded row never moves back. A missing row is skipped.
    void markAchieve(int idx);
};
