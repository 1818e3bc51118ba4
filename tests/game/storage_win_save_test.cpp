// Saving wins: a damaged progress database heals from its backup, and a win is saved whole or not at all.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/platform/HostMethods.h"
#include "game/endlevel_support.h"
#include "overlays/WinLayer.h"
#include "platform/AndroidBridge.h"
#include "storage/DBUtil.h"

namespace {

namespace fs = std::filesystem;
using endleveltest::EndLevelTest;
using endleveltest::LevelRow;

// Wins are played against a progress database that was damaged, removed or rigged to refuse a
// write, and the rows left in the file show whether the save healed it or was undone as a whole.
// win() takes a game up to its win dialog, and levelRows then reads what was saved. A sound win
// leaves a backup beside the database; when the file later proves unusable it is moved aside, and
// the backup, or failing that the packaged copy, takes its place.
class WinSaveTest : public EndLevelTest {
protected:
    fs::path database() const { return dataRoot.path() / "databases" / "bub"; }

    void win(int level, int score) {
        startGame(World1, level);
        openWinDialog(score, 1000)->removeFromParent();
    }

    // Compares only the start of each name, so "bub" matches the database, its backup and the
    // copies set aside.
    std::vector<std::string> filesBeside(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(database().parent_path())) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    // Raw SQL on the file itself, past DBUtil.
    void rawExecute(const std::string& sql) {
        // A trigger made over this separate connection is stored in the file's schema, so it also
        // acts on the game's own later saves.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    // The host copies the packaged database into place when the file is absent.
    void offerPackagedCopy() {
        engine::HostMethods::instance().registerMethod(AndroidBridge::kSqliteUtil, "copySqlite",
                                                       engine::HostMethods::kVoidSignature,
                                                       std::function<void()>([this] {
                                                           // An existing file is left alone, so a damaged
                                                           // database must be out of the way before this copy
                                                           // can take its place.
                                                           if (!fs::exists(database())) {
                                                               shelltest::copyPackagedDatabase(database());
                                                           }
                                                       }));
    }
};

void overwrite(const fs::path& file, std::uintmax_t offset, const std::string& bytes) {
    // Mode in together with out opens the file without emptying it, where out alone would truncate
    // it. The file must already exist.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

// Each entry must leave the backup intact, as the test heals from it. Half the file plus 100 bytes
// ends partway through a page, and 4104 is 4096 + 8, just past the 8-byte header of a leaf page.
const Damage kDamages[] = {
    {"empty", [](const fs::path& db) { fs::resize_file(db, 0); }},
    {"truncated", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2 + 100); }},
    {"garbage", [](const fs::path& db) { overwrite(db, 0, std::string(4096, 'x')); }},
    // The first table's root page: its b-tree header no longer says what kind of page it is.
    {"page-damaged", [](const fs::path& db) { overwrite(db, 4096, std::string(64, '\xee')); }},
    // Inside that page, past its header: only the rows quick_check answers tell it.
    {"inside-a-page", [](const fs::path& db) { overwrite(db, 4104, std::string(8, '\xee')); }},
    {"wrong schema",
     [](const fs::path& db) {
         fs::remove(db);
         sqlite3* raw = nullptr;
         sqlite3_open(db.c_str(), &raw);
         // A sound SQLite file with both table names but other columns: an integrity check alone
         // would pass it.
         sqlite3_exec(raw, "create table bubbles (x integer); create table achieve (y integer);", nullptr,
                      nullptr, nullptr);
         sqlite3_close(raw);
     }},
    {"a folder",
     [](const fs::path& db) {
         fs::remove(db);
         fs::create_directories(db / "inside");
     }},
};

TEST_F(WinSaveTest, ADamagedDatabaseIsKeptAsideAndHealsFromTheBackupThenSavesThreeWins) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Each round starts from an empty set of files, or copies set aside in an earlier round
        // would break the count of one below.
        for (const std::string& name : filesBeside("bub")) {
            fs::remove_all(database().parent_path() / name);
        }
        shelltest::copyPackagedDatabase(database());
        win(1, 4100);
        ASSERT_TRUE(fs::exists(database().string() + ".bak"));

        damage.apply(database());
        harness.clearLog();
        win(2, 3000);
        win(3, 2000);
        win(4, 1000);

        EXPECT_TRUE(harness.logContains("cannot be used"));
        EXPECT_TRUE(harness.logContains("databases/bub.bak\""));
        EXPECT_TRUE(harness.logContains("kept as \""));
        const std::vector<std::string> aside = filesBeside("bub.corrupt-");
        // Three wins follow the damage but only one file is set aside, so the later wins accept
        // the database that the first heal put in place.
        EXPECT_EQ(aside.size(), 1u);
        const std::vector<LevelRow> rows = levelRows(World1);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].bestscore, 4100) << "won before the damage";
        EXPECT_EQ(rows[1].bestscore, 3000);
        EXPECT_EQ(rows[2].bestscore, 2000);
        EXPECT_EQ(rows[3].bestscore, 1000);
        EXPECT_EQ(rows[4], (LevelRow{5, 0, 0}));
    }
}

TEST_F(WinSaveTest, WithoutABackupTheDamagedFileIsReplacedByThePackagedCopy) {
    offerPackagedCopy();
    overwrite(database(), 0, std::string(4096, 'x'));
    win(1, 4100);
    EXPECT_TRUE(harness.logContains("replaced from \"the packaged database\""));
    EXPECT_EQ(filesBeside("bub.corrupt-").size(), 1u);
    const std::vector<LevelRow> rows = levelRows(World1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].bestscore, 4100);
}

// The next start finds the database gone but its backup sound: the backup comes back, not the
// packaged copy, whose first save would overwrite the backup.
TEST_F(WinSaveTest, AMissingDatabaseComesBackFromItsBackupBeforeThePackagedCopy) {
    offerPackagedCopy();
    win(1, 4100);
    win(2, 3500);
    fs::remove(database());
    harness.clearLog();
    DBUtil::initDB("images", "bub");
    EXPECT_TRUE(harness.logContains("is missing; restored from \"" + database().string() + ".bak\""));
    win(3, 2000);
    const std::vector<LevelRow> rows = levelRows(World1);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].bestscore, 4100);
    // The second win comes back too, so the backup was renewed after it and not only made by the
    // first.
    EXPECT_EQ(rows[1].bestscore, 3500);
    EXPECT_EQ(rows[2].bestscore, 2000);

    // No backup either: the packaged copy, as on a first start.
    fs::remove(database());
    fs::remove(database().string() + ".bak");
    DBUtil::initDB("images", "bub");
    EXPECT_EQ(levelRows(World1), (std::vector<LevelRow>{{1, 0, 0}}));
}

TEST_F(WinSaveTest, AWinWhoseUnlockFailsSavesNothingAndSaysSo) {
    // The trigger refuses the new level's row but not an update of the best score. SQLite's abort
    // undoes only the failing statement, so the score goes back only if the whole transaction is
    // rolled back.
    rawExecute(
        "create trigger no_unlock before insert on bubbles begin select raise(abort, 'disk says no'); end;");
    win(1, 4100);
    // 19 is SQLITE_CONSTRAINT, the code SQLite returns for a raise(abort) in a trigger.
    EXPECT_TRUE(harness.logContains("插入记录失败，错误码:19 ，错误原因:disk says no"));
    EXPECT_FALSE(harness.logContains("插入新的关卡"));
    EXPECT_TRUE(harness.logContains("rolled back"));
    EXPECT_EQ(levelRows(World1), (std::vector<LevelRow>{{1, 0, 0}})) << "the best score went with the unlock";
    EXPECT_TRUE(submissions.empty()) << "an unsaved best is not submitted";
}

TEST_F(WinSaveTest, AWinWhoseAchievementFailsSavesNothing) {
    // This trigger blocks updates of achieve and leaves bubbles alone, so the best score and the
    // unlock could go through on their own; the single untouched row checked below shows that they
    // did not.
    rawExecute("create trigger no_marks before update on achieve begin select raise(abort, 'no'); end;");
    rawExecute("update bubbles set star = 3 where level = 1 and gametype = 2");
    win(1, 4100);
    EXPECT_EQ(levelRows(World1), (std::vector<LevelRow>{{1, 0, 0}}));
    EXPECT_EQ(achieveState(0), 0);
}

} // namespace
