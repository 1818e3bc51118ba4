// The progress database: placement, every statement of the game, failures and the bound table name.
#include "storage/DBUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/LogCapture.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "platform/AndroidBridge.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using Row = std::vector<int>;

// Exercises the game's SQLite store through DBUtil's static functions, on a copy of the packaged
// database in a temporary data folder. The tests change rows with the game's own statements and
// read them back through query, which has DBUtil pass each result row to collectRow as a list of
// integers. Failures are judged by the captured log and by empty results. The connection and path
// live in DBUtil and are shared by the tests, so the fixture sets them up and closes them around
// each one.
int collectRow(void* rows, int columnCount, char** texts, char** /*names*/) {
    Row row;
    for (int i = 0; i < columnCount; ++i) {
        row.push_back(DBUtil::columnInt(texts[i]));
    }
    static_cast<std::vector<Row>*>(rows)->push_back(row);
    return 0;
}

// Empty for a statement that matched nothing and also for one that failed or had no connection,
// which the failure tests below rely on.
std::vector<Row> query(const std::string& sql) {
    std::vector<Row> rows;
    DBUtil::getData(sql, &rows, collectRow);
    return rows;
}

class DBUtilTest : public ::testing::Test {
protected:
    // The data root has to be in place before initDB works out the path. With the host methods
    // cleared, initDB has nobody to ask for a copy, so the packaged file is put there last;
    // opening it is left to the tests.
    void SetUp() override {
        shelltest::useFreshDataRoot(dataRoot);
        engine::HostMethods::instance().clear();
        DBUtil::initDB("images", "bub");
        shelltest::copyPackagedDatabase(databaseFile());
    }
    // The connection outlives a test unless closed, and the next test has another folder. Clearing
    // the host methods also drops the callback that holds a reference to a local of its test.
    void TearDown() override {
        DBUtil::closeDB();
        engine::HostMethods::instance().clear();
    }
    fs::path databaseFile() const { return dataRoot.path() / "databases" / "bub"; }

    shelltest::TempDir dataRoot{"db"};
};

TEST_F(DBUtilTest, DatabaseSitsInTheDatabasesFolderBesideTheWritablePath) {
    EXPECT_EQ(DBUtil::getSqliteFullPath(), engine::Files::instance().dataRoot() + "/databases/bub");
    EXPECT_EQ(fs::canonical(DBUtil::getSqliteFullPath()), fs::canonical(databaseFile()));
    // files/ a link to another folder: the database stays in this data folder.
    shelltest::TempDir elsewhere{"elsewhere"};
    const std::string files = engine::Files::instance().writablePath();
    fs::remove_all(files);
    // parent_path strips the trailing slash, so the link takes the place of the folder itself. A
    // database path that climbed out through files/.. would now lead beside the other folder, and
    // the comparison below would not hold.
    fs::create_symlink(elsewhere.path(), fs::path(files).parent_path());
    DBUtil::initDB("images", "bub");
    EXPECT_EQ(fs::canonical(DBUtil::getSqliteFullPath()), fs::canonical(databaseFile()));
}

TEST_F(DBUtilTest, InitAsksTheHostToCopyThePackagedDatabaseWhenThereIsNoneAndLogsThePath) {
    fs::remove(databaseFile());
    {
        engine::LogCapture quiet;
        DBUtil::initDB("images", "bub"); // no host method: skipped without a word
        EXPECT_EQ(quiet.lines(),
                  (std::vector<std::string>{"sqliteFullPath : " + DBUtil::getSqliteFullPath()}));
    }
    int copies = 0;
    engine::HostMethods::instance().registerMethod(AndroidBridge::kSqliteUtil, "copySqlite", "()V",
                                                   std::function<void()>([&] { ++copies; }));
    engine::LogCapture log;
    DBUtil::initDB("images", "bub");
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(log.contains("sqliteFullPath : " + DBUtil::getSqliteFullPath()));
}

TEST_F(DBUtilTest, WinDialogStatementsUnlockScoreAndTotal) {
    DBUtil::openSqlite();
    DBUtil::insertData(DBUtil::formatSql(DBUtil::kInsertLevel, 2, 1));
    // Arguments run score, stars, level, world. An update changes existing rows only, so level 2
    // needed the insert above, while level 1 comes with the packaged database.
    DBUtil::updateData(DBUtil::formatSql(DBUtil::kUpdateBestScore, 4200, 3, 1, 1));
    DBUtil::updateData(DBUtil::formatSql(DBUtil::kUpdateBestScore, 800, 1, 2, 1));

    EXPECT_EQ(query(DBUtil::formatSql(DBUtil::kSelectMaxLevel, 1)), (std::vector<Row>{{2}}));
    std::vector<Row> won = query(DBUtil::formatSql(DBUtil::kSelectLevel, 1, 1));
    ASSERT_EQ(won.size(), 1u);
    ASSERT_EQ(won[0].size(), 5u);
    EXPECT_EQ(won[0][1], 1);    // level
    EXPECT_EQ(won[0][2], 4200); // best score
    EXPECT_EQ(won[0][3], 3);    // stars
    EXPECT_EQ(won[0][4], 1);    // world
    // 4200 + 800 over the two levels; only level 1 has three stars, hence the count of 1 below.
    EXPECT_EQ(query(DBUtil::formatSql(DBUtil::kSelectWorldTotal, 1)), (std::vector<Row>{{5000}}));
    EXPECT_EQ(query(DBUtil::kCountThreeStars), (std::vector<Row>{{1}}));

    std::vector<Row> levels = query(DBUtil::formatSql(DBUtil::kSelectWorldLevels, 1));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0][1], 1);
    EXPECT_EQ(levels[1][1], 2);
    EXPECT_EQ(levels[1][2], 800);
    DBUtil::closeDB();

    // Autocommit: a new connection sees what the last one wrote.
    DBUtil::openSqlite();
    EXPECT_EQ(query(DBUtil::formatSql(DBUtil::kSelectMaxLevel, 1)), (std::vector<Row>{{2}}));
}

TEST_F(DBUtilTest, MaxLevelOfAWorldWithoutRowsReadsAsZero) {
    DBUtil::openSqlite();
    DBUtil::deleteData("delete from bubbles where gametype = 2");
    // An aggregate over no rows still yields one row, so the expected result is a single 0 and not
    // an empty list.
    EXPECT_EQ(query(DBUtil::formatSql(DBUtil::kSelectMaxLevel, 2)), (std::vector<Row>{{0}}));
    EXPECT_EQ(query(DBUtil::formatSql(DBUtil::kSelectWorldTotal, 2)), (std::vector<Row>{{0}}));
}

TEST_F(DBUtilTest, AchievementStatementsMarkAndListInDisplayOrder) {
    DBUtil::openSqlite();
    DBUtil::updateData(DBUtil::formatSql(DBUtil::kUpdateAchieveAchieved, 3));
    DBUtil::updateData(DBUtil::formatSql(DBUtil::kUpdateAchieveRewarded, 7));
    std::vector<Row> third = query(DBUtil::formatSql(DBUtil::kSelectAchieve, 3));
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0][1], 3);
    EXPECT_EQ(third[0][2], 1);
    std::vector<Row> seventh = query(DBUtil::formatSql(DBUtil::kSelectAchieve, 7));
    ASSERT_EQ(seventh.size(), 1u);
    EXPECT_EQ(seventh[0][2], 2);

    std::vector<Row> all = query(DBUtil::kSelectAllAchieves);
    ASSERT_EQ(all.size(), 15u);
    // -1 marks an id that no row has filled, and at() throws for an id outside 0 to 14, so a
    // repeated or stray id can't pass as state 0.
    std::vector<int> states(15, -1);
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i].size(), 3u);
        if (i > 0) {
            EXPECT_LT(all[i - 1][0], all[i][0]); // display order
        }
        states.at(all[i][1]) = all[i][2];
    }
    EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DBUtilTest, StatementTextsAreTheGamesOwn) {
    EXPECT_EQ(DBUtil::formatSql(DBUtil::kSelectWorldLevels, 2),
              "select *  from bubbles where gametype = 2 order by level;");
    EXPECT_EQ(DBUtil::formatSql(DBUtil::kSelectLevel, 12, 1),
              "select * from bubbles where level = 12  and gametype = 1;");
    EXPECT_EQ(DBUtil::formatSql(DBUtil::kUpdateBestScore, 10, 2, 5, 1),
              "update bubbles set bestscore = 10 , star = 2  where level = 5 and gametype = 1;");
    EXPECT_EQ(DBUtil::formatSql(DBUtil::kInsertLevel, 6, 2),
              "insert into bubbles (level,bestscore,star,gametype) values (6,0,0,2)");
}

TEST_F(DBUtilTest, TableNameIsBoundNotSpliced) {
    DBUtil::openSqlite();
    EXPECT_TRUE(DBUtil::tableIsExist("bubbles"));
    EXPECT_TRUE(DBUtil::tableIsExist("achieve"));
    EXPECT_FALSE(DBUtil::tableIsExist("missing"));
    // Spliced between quotes, this text would turn the condition into name = 'x' or '1'='1', true
    // for every row; bound, it is just a name no table has.
    EXPECT_FALSE(DBUtil::tableIsExist("x' or '1'='1"));
}

TEST_F(DBUtilTest, CreateAndDeleteTableRunOnlyWhenPresenceSaysSo) {
    DBUtil::openSqlite();
    engine::LogCapture log;
    DBUtil::createTable("create table bubbles (broken", "bubbles"); // present: not run, so no error
    DBUtil::deleteTable("drop table nothing_here", "nothing_here"); // absent: not run
    EXPECT_TRUE(log.lines().empty());
    DBUtil::createTable("create table extra (a integer)", "extra");
    EXPECT_TRUE(DBUtil::tableIsExist("extra"));
    DBUtil::deleteTable("drop table extra", "extra");
    EXPECT_FALSE(DBUtil::tableIsExist("extra"));
}

TEST_F(DBUtilTest, FailedStatementsAreLoggedWithCodeAndMessage) {
    DBUtil::openSqlite();
    engine::LogCapture log;
    DBUtil::insertData("insert into nowhere values (1)");
    EXPECT_TRUE(log.contains("插入记录失败，错误码:1 ，错误原因:no such table: nowhere"));
    DBUtil::createTable("create table t (", "t");
    EXPECT_TRUE(log.contains("创建表失败，错误码:1 ，错误原因:"));
    log.clear();
    EXPECT_TRUE(query("select * from nowhere").empty());
    EXPECT_TRUE(log.lines().empty()); // queries fail quietly
}

TEST_F(DBUtilTest, ClosedConnectionIsNeverTouched) {
    DBUtil::openSqlite();
    DBUtil::closeDB();
    EXPECT_FALSE(DBUtil::tableIsExist("bubbles"));
    EXPECT_TRUE(query(DBUtil::kCountThreeStars).empty());
    engine::LogCapture log;
    DBUtil::updateData(DBUtil::formatSql(DBUtil::kUpdateAchieveAchieved, 1));
    EXPECT_TRUE(log.contains("插入记录失败，错误码:21"));
}

TEST_F(DBUtilTest, MissingDatabaseIsLoggedAndNotCreated) {
    fs::remove(databaseFile());
    engine::LogCapture log;
    DBUtil::openSqlite();
    EXPECT_TRUE(log.contains("打开数据库失败，错误码:14 ，错误原因:"));
    // SQLite's default open would create an empty file here, which would hide the loss of the
    // database.
    EXPECT_FALSE(fs::exists(databaseFile()));
    EXPECT_TRUE(query(DBUtil::formatSql(DBUtil::kSelectMaxLevel, 1)).empty());
}

TEST_F(DBUtilTest, AnUnusableDatabaseWithNothingToReplaceItIsKeptAsideAndLogged) {
    {
        // The block closes the stream, so all 4096 bytes are on disk before the open; they lack
        // SQLite's header, so the file can't be read as a database.
        std::ofstream out(databaseFile(), std::ios::binary | std::ios::trunc);
        out << std::string(4096, 'x');
    }
    engine::LogCapture log;
    DBUtil::openSqlite();
    EXPECT_TRUE(log.contains("no backup or packaged copy could replace it"));
    EXPECT_TRUE(log.contains("打开数据库失败，错误码:14"));
    EXPECT_TRUE(query(DBUtil::kSelectAllAchieves).empty());
    EXPECT_FALSE(DBUtil::insertData(DBUtil::formatSql(DBUtil::kInsertLevel, 2, 1)));
    EXPECT_FALSE(fs::exists(databaseFile()));
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(databaseFile().parent_path())) {
        // rfind at position 0 tests for the prefix, and the size check shows that the bad file was
        // kept at full length.
        keptAside = keptAside || (entry.path().filename().string().rfind("bub.corrupt-", 0) == 0 &&
                                  fs::file_size(entry.path()) == 4096u);
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(DBUtilTest, ColumnIntegersAreReadAsSixtyFourBitsAndClamped) {
    // 99999999999 fits 64 bits but not an int, so it clamps to INT_MAX; the next text is beyond 64
    // bits as well and still ends at INT_MIN. With bounds 0 and 3 the large value gives 3 and -2
    // gives 0; null answers 1 for the range 1 to 300.
    EXPECT_EQ(DBUtil::columnInt("99999999999"), INT_MAX);
    EXPECT_EQ(DBUtil::columnInt("-99999999999999999999"), INT_MIN);
    EXPECT_EQ(DBUtil::columnInt("99999999999", 0, 3), 3);
    EXPECT_EQ(DBUtil::columnInt("-2", 0, 3), 0);
    EXPECT_EQ(DBUtil::columnInt("42"), 42);
    EXPECT_EQ(DBUtil::columnInt(nullptr, 1, 300), 1);
}

// Run in a fresh process so that no earlier test has opened a connection.
TEST(DBUtilFreshProcessDeathTest, TableIsExistBeforeAnyOpenAnswersFalse) {
    // The threadsafe style starts the test binary anew for the child, whereas the fast style forks
    // with DBUtil's state as earlier tests left it. Exit code 0 stands for a false answer, so a
    // true one or a crash fails the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(DBUtil::tableIsExist("bubbles") ? 1 : 0), ::testing::ExitedWithCode(0), "");
}

} // namespace
