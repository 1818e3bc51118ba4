// Work for scripts/kill-test.sh, which kills it with SIGKILL at random moments: wins and reward claims
// (or preference flushes) in an endless loop on a data root that outlives the process, and a check of
// what a killed run left behind. Disabled in the normal run; each needs POPCOMB_KILL_DATA.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "board/BubbleMap.h"
#include "board/ShootManager.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"
#include "menus/AchieveLayer.h"
#include "overlays/WinLayer.h"
#include "resources/Res.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

namespace {

namespace fs = std::filesystem;

// The data root the script keeps across runs, or "" (the test is skipped).
std::string killData() {
    const char* root = std::getenv("POPCOMB_KILL_DATA");
    return root != nullptr ? root : "";
}

void useKillDataRoot(const std::string& root) {
    engine::Files::instance().setDataRoot(root);
    engine::HostMethods::instance().clear();
    engine::HostMethods::instance().registerMethod(
        "com/popcomb/game/SqliteUtil", "copySqlite", engine::HostMethods::kVoidSignature,
        std::function<void()>([root] {
            const fs::path target = fs::path(root) / "databases" / "bub";
            if (!fs::exists(target)) {
                fs::create_directories(target.parent_path());
                fs::copy_file(fs::path(POPCOMB_TEST_RESOURCES) / "bub", target);
            }
        }));
    engine::Preferences::instance().load();
    KxConfig::getConfig()->reload();
    DBUtil::initDB("images", "bub");
}

int readInt(void* value, int columns, char** texts, char**) {
    *static_cast<int*>(value) = columns > 0 ? DBUtil::columnInt(texts[0]) : 0;
    return 0;
}

int highestLevel() {
    int level = 0;
    DBUtil::openSqlite();
    DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectMaxLevel, World1), &level, readInt);
    DBUtil::closeDB();
    return level;
}

std::vector<int> reachedAchievements() {
    std::vector<int> reached;
    DBUtil::openSqlite();
    DBUtil::getData("select idx from achieve where state = 1", &reached,
                    [](void* out, int, char** texts, char**) {
                        static_cast<std::vector<int>*>(out)->push_back(DBUtil::columnInt(texts[0]));
                        return 0;
                    });
    DBUtil::closeDB();
    return reached;
}

// The score a win of `level` saves: always a new best, so every win writes its row.
int scoreOf(int level) {
    return 1000 + level;
}

TEST(KillStress, DISABLED_WinsAndRewardsUntilKilled) {
    const std::string root = killData();
    if (root.empty()) {
        GTEST_SKIP() << "POPCOMB_KILL_DATA is not set";
    }
    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    engine::AudioService::instance().useSilentBackend();
    boardtest::useFixtureResources();
    // Every level's file, and plain frames for every picture.
    engine::Files::instance().setResourceRoot(POPCOMB_TEST_RESOURCES);
    useKillDataRoot(root);
    while (true) {
        const int level = highestLevel();
        if (level < 1 || level >= WinLayer::kLastLevel) {
            return;
        }
        Game* game = boardtest::createGameWithBoard(World1, level);
        harness.run(game);
        game->setScore(scoreOf(level));
        ShootManager::shareShootManager()->setShotCount(1000);
        WinLayer* dialog = WinLayer::create();
        game->addChild(dialog, 3);
        dialog->removeFromParent();
        for (int idx : reachedAchievements()) {
            AchieveLayer::payReward(idx, AchieveLayer::kRewardCoins[static_cast<std::size_t>(idx)]);
        }
    }
}

TEST(KillStress, DISABLED_PreferenceFlushesUntilKilled) {
    const std::string root = killData();
    if (root.empty()) {
        GTEST_SKIP() << "POPCOMB_KILL_DATA is not set";
    }
    useKillDataRoot(root);
    KxConfig* config = KxConfig::getConfig();
    for (int n = 0;; ++n) {
        config->setDestoryedBubbleCount(n);
        config->setSound(n % 2 == 0);
        config->save();
    }
}

// What a killed run left: the database file as it is (SQLite rolls back a hot journal on open), then
// the game's own reading of it and of the preference store.
TEST(KillStress, DISABLED_CheckAfterKill) {
    const std::string root = killData();
    if (root.empty()) {
        GTEST_SKIP() << "POPCOMB_KILL_DATA is not set";
    }
    const fs::path database = fs::path(root) / "databases" / "bub";
    if (fs::exists(database)) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        std::string verdict;
        char* message = nullptr;
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** texts, char**) {
                *static_cast<std::string*>(out) += texts[0] ? texts[0] : "";
                return 0;
            },
            &verdict, &message);
        EXPECT_EQ(verdict, "ok") << "integrity: " << (message ? message : "") << " " << sqlite3_errmsg(db);
        sqlite3_free(message);
        sqlite3_close(db);
    }

    int leftBehind = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "files")) {
        leftBehind += entry.path().filename().string().rfind("preferences.xml.tmp-", 0) == 0 ? 1 : 0;
    }
    engine::LogCapture log;
    useKillDataRoot(root);
    EXPECT_FALSE(log.contains("cannot be used")) << "a store or database was unreadable";

    // Wins go in level order, each wholly saved or wholly absent: levels 1 .. M-1 hold their scores
    // and M none; a win of level 30 or above also reached achievement 3 in the same transaction.
    const int top = highestLevel();
    ASSERT_GE(top, 1);
    std::vector<int> scores;
    DBUtil::openSqlite();
    DBUtil::getData("select bestscore from bubbles where gametype = 1 order by level", &scores,
                    [](void* out, int, char** texts, char**) {
                        static_cast<std::vector<int>*>(out)->push_back(DBUtil::columnInt(texts[0]));
                        return 0;
                    });
    int achieveThree = -1;
    DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectAchieve, 3), &achieveThree,
                    [](void* out, int, char** texts, char**) {
                        *static_cast<int*>(out) = DBUtil::columnInt(texts[2]);
                        return 0;
                    });
    DBUtil::closeDB();
    ASSERT_EQ(static_cast<int>(scores.size()), top) << "partial: rows missing";
    for (int level = 1; level < top; ++level) {
        EXPECT_EQ(scores[static_cast<std::size_t>(level - 1)], scoreOf(level))
            << "partial win of level " << level;
    }
    EXPECT_EQ(scores.back(), 0) << "partial: best saved but the next level locked";
    EXPECT_EQ(achieveThree > 0, top - 1 >= 30) << "partial: unlock and achievement disagree";

    // The settings store: readable, and no temporaries left once it has been loaded.
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "files")) {
        temporaries += entry.path().filename().string().rfind("preferences.xml.tmp-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(temporaries, 0);
    std::printf("KILLCHECK level=%d coins=%d temporaries=%d\n", top, KxConfig::getConfig()->getCoins(),
                leftBehind);
}

} // namespace
