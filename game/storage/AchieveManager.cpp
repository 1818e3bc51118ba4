// AchieveManager: the four achievement rules and the marking of one achievement.
#include "storage/AchieveManager.h"

#include <climits>

#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

namespace {

// An achievement is reached when the value is above `above`; tables run from the highest bound down.
struct Bound {
    int above;
    int idx;
};

constexpr Bound kStarBounds[] = {{49, 2}, {19, 1}, {0, 0}};
constexpr Bound kWorldOneLevelBounds[] = {{199, 5}, {99, 4}, {29, 3}};
constexpr Bound kWorldTwoLevelBounds[] = {{199, 8}, {99, 7}, {29, 6}};
constexpr Bound kComboBounds[] = {{7, 11}, {5, 10}, {3, 9}};
constexpr Bound kDestroyedBounds[] = {{49999, 14}, {19999, 13}, {999, 12}};

// Collects every bound passed, not just the first, in table order, so the highest one leads the
// result. The test is strict: 25 against kStarBounds fails 49 and passes 19 and 0, giving {1, 0},
// while exactly 19 gives only {0}. An empty result means no bound was passed.
template <size_t N> std::vector<int> passedBounds(const Bound (&bounds)[N], int value) {
    std::vector<int> idxs;
    for (const Bound& bound : bounds) {
        if (value > bound.above) {
            idxs.push_back(bound.idx);
        }
    }
    return idxs;
}

int readCount(void* count, int columnCount, char** columnTexts, char**) {
    if (columnCount > 0) {
        *static_cast<int*>(count) = DBUtil::columnInt(columnTexts[0], 0, INT_MAX);
    }
    // A nonzero answer would make sqlite3_exec abort the query and report an error.
    return 0;
}

int readItem(void* items, int columnCount, char** columnTexts, char**) {
    // Columns are taken by position from "select *", so the table must keep id, idx, state as its
    // first three. The state is clamped to kLocked..kTaken: a stored 7 reads as 2.
    if (columnCount >= 3) {
        static_cast<std::vector<AchieveManager::AchieveItem>*>(items)->push_back(
            {DBUtil::columnInt(columnTexts[0]), DBUtil::columnInt(columnTexts[1]),
             DBUtil::columnInt(columnTexts[2], AchieveManager::kLocked, AchieveManager::kTaken)});
    }
    return 0;
}

} // namespace

AchieveManager* AchieveManager::getInstance() {
    static AchieveManager* instance = new AchieveManager();
    return instance;
}

void AchieveManager::checkStar() {
    DBUtil::openSqlite();
    // Stays 0 when the query fails, since getData then delivers no row; 0 passes no star bound, so
    // nothing is marked.
    int count = 0;
    DBUtil::getData(DBUtil::kCountThreeStars, &count, readCount);
    markAll(passedBounds(kStarBounds, count));
    DBUtil::closeDB();
}

void AchieveManager::checkLevel(GameType gameType, int level) {
    std::vector<int> passed;
    if (gameType == World1) {
        passed = passedBounds(kWorldOneLevelBounds, level);
    } else if (gameType == World2) {
        passed = passedBounds(kWorldTwoLevelBounds, level);
    }
    // Any other game type also ends here. Returning early keeps front() off an empty vector and
    // leaves the database unopened.
    if (passed.empty()) {
        return;
    }
    // Only the highest bound: the lower ones are reached when lower levels end.
    DBUtil::openSqlite();
    markAchieve(passed.front());
    DBUtil::closeDB();
}

void AchieveManager::checkCombo(int maxCombo) {
    DBUtil::openSqlite();
    markAll(passedBounds(kComboBounds, maxCombo));
    DBUtil::closeDB();
}

void AchieveManager::checkDestoryBubbleCount() {
    const int destroyed = KxConfig::getConfig()->getDestoryedBubbleCount();
    DBUtil::openSqlite();
    markAll(passedBounds(kDestroyedBounds, destroyed));
    DBUtil::closeDB();
}

void AchieveManager::markAll(const std::vector<int>& idxs) {
    for (int idx : idxs) {
        markAchieve(idx);
    }
}

void AchieveManager::markAchieve(int idx) {
    std::vector<AchieveItem> items;
    DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectAchieve, idx), &items, readItem);
    // The update statement has no condition on state, so this test alone keeps a rewarded row (2)
    // from dropping back to 1. Skipping the update also leaves the connection unchanged, so
    // closing it does not refresh the backup.
    if (!items.empty() && items.front().state == kLocked) {
        DBUtil::updateData(DBUtil::formatSql(DBUtil::kUpdateAchieveAchieved, idx));
    }
}
