// DBUtil: the progress database (SQLite). Users follow open -> statements -> close within one call;
// no connection stays open between frames. Failures are logged with code and message.
//
// Opening checks the file through (PRAGMA quick_check and the columns the game reads). A file that is
// damaged, of another schema or not a file at all is renamed aside as "<file>.corrupt-<unix time>"
// (never deleted) and replaced from the backup "<file>.bak" when that is sound, else from the
// packaged copy the host puts in place. Closing a connection that changed something refreshes the
// backup (SQLite's online backup into a temporary file, then a rename).
#pragma once

#include <climits>
#include <string>

class DBUtil {
public:
    // One call per result row: (userData, columnCount, columnTexts, columnNames); answer 0 to go on.
    using RowCallback = int (*)(void* userData, int columnCount, char** columnTexts, char** columnNames);

    // The game's statements; "%d" takes integers the game itself produced.
    static constexpr const char* kSelectWorldLevels =
        "select *  from bubbles where gametype = %d order by level;";
    static constexpr const char* kSelectMaxLevel =
        "select max(level) level from bubbles where gametype = %d;";
    static constexpr const char* kSelectLevel = "select * from bubbles where level = %d  and gametype = %d;";
    static constexpr const char* kUpdateBestScore =
        "update bubbles set bestscore = %d , star = %d  where level = %d and gametype = %d;";
    static constexpr const char* kSelectWorldTotal =
        "select sum(bestscore) total from bubbles where gametype = %d";
    static constexpr const char* kInsertLevel =
        "insert into bubbles (level,bestscore,star,gametype) values (%d,0,0,%d)";
    static constexpr const char* kCountThreeStars = "select count(*) cot from bubbles where star = 3";
    static constexpr const char* kSelectAchieve = "select * from achieve where idx = %d";
    static constexpr const char* kUpdateAchieveAchieved = "update achieve set state = 1 where idx = %d";
    static constexpr const char* kSelectAllAchieves = "select * from achieve order by id";
    static constexpr const char* kUpdateAchieveRewarded = "update achieve set state = 2 where idx = %d";

    // Asks the host to put the packaged database in place and fixes its path
    // (<writable path>../databases/<name>). The folder argument is not used. Opens nothing.
    static void initDB(const char* folder, const char* name);
    // Inside a transaction these two do nothing: the transaction's connection serves every user.
    static void openSqlite();
    static void closeDB();

    // Opens the database and starts one write transaction (BEGIN IMMEDIATE), which every following
    // open, statement and close up to commitTransaction joins. False (logged, nothing open) when the
    // database cannot be opened or locked.
    static bool beginTransaction();
    // Commits when every statement since beginTransaction succeeded, else rolls all of them back
    // (logged); closes the connection either way. Answers whether the changes are saved.
    static bool commitTransaction();
    static void rollbackTransaction();
    // In scratch mode (a replay, a challenge) everything runs as usual but no change is kept: each
    // connection works inside a transaction that is rolled back when it closes, and
    // commitTransaction rolls back and answers false.
    static void setScratch(bool scratch);
    static bool isScratch();

    // False when no connection was ever opened.
    static bool tableIsExist(const std::string& name);
    static void createTable(const std::string& sql, const std::string& name);
    static void deleteTable(const std::string& sql, const std::string& name);
    // Answer whether the statement succeeded; a failure is logged.
    static bool insertData(const std::string& sql);
    static bool deleteData(const std::string& sql);
    static bool updateData(const std::string& sql);
    // Failed queries deliver no rows and are not logged.
    static void getData(const std::string& sql, void* userData, RowCallback rowCallback);

    // A statement text from one of the formats above and its integers.
    static std::string formatSql(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A column text as a decimal integer, read as 64 bits and clamped to [low, high]; NULL reads as 0
    // (clamped too).
    static int columnInt(const char* text, int low = INT_MIN, int high = INT_MAX);

    static const std::string& getSqliteFullPath();
    // The SQLite result code of the last open or statement.
    static int getResult();

    DBUtil() = delete;
};
