// DBUtil: the SQLite connection of the progress database and the statements run on it.
#include "storage/DBUtil.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "platform/AndroidBridge.h"

namespace {

namespace fs = std::filesystem;

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct SqliteFree {
    void operator()(char* text) const { sqlite3_free(text); }
};
using Connection = std::unique_ptr<sqlite3, SqliteCloser>;

Connection pDB;
// Whether openSqlite ever succeeded; the handle itself is dropped when the connection closes.
bool connectionEverOpened = false;
std::string sqliteFullPath;
std::string sqlstr;
std::unique_ptr<char, SqliteFree> errMsg;
int result = SQLITE_OK;

// A transaction keeps one connection open across the opens and closes of the code it wraps.
bool transactionOpen = false;
bool transactionFailed = false;
// Something was changed since the connection opened: the backup is refreshed when it closes.
bool changedSinceOpen = false;
bool scratch = false;

const char* kTableCountSql = "select count(type) from sqlite_master where type='table' and name =?";
// The columns the game's row readers rely on; a file without them is not the progress database.
const char* kSchemaProbes[] = {"select level, bestscore, star, gametype from bubbles limit 0",
                               "select id, idx, state from achieve limit 0"};
// Another process holding the database is waited for this long before a statement fails.
constexpr int kBusyTimeoutMs = 3000;

const char* errorText() {
    return errMsg ? errMsg.get() : sqlite3_errstr(result);
}

void keepError(const char* text) {
    errMsg.reset(text ? sqlite3_mprintf("%s", text) : nullptr);
}

int execute(const std::string& sql, DBUtil::RowCallback rowCallback, void* userData) {
    if (!pDB) {
        result = SQLITE_MISUSE;
        keepError("no open database connection");
    } else {
        char* message = nullptr;
        result = sqlite3_exec(pDB.get(), sql.c_str(), rowCallback, userData, &message);
        errMsg.reset(message);
    }
    if (result != SQLITE_OK && transactionOpen) {
        transactionFailed = true;
    }
    return result;
}

// Every change to the database goes through here (or through a committed transaction).
bool executeOrLog(const std::string& sql, const char* failureFormat) {
    if (execute(sql, nullptr, nullptr) != SQLITE_OK) {
        engine::log(failureFormat, result, errorText());
        return false;
    }
    changedSinceOpen = true;
    return true;
}

const char* kCreateFailure = "创建表失败，错误码:%d ，错误原因:%s\n";
const char* kRowFailure = "插入记录失败，错误码:%d ，错误原因:%s\n";
const char* kOpenFailure = "打开数据库失败，错误码:%d ，错误原因:%s\n";

std::string backupPath() {
    return sqliteFullPath + ".bak";
}

// Why an open connection is not a usable progress database, or "" when it is.
std::string damageOf(sqlite3* db) {
    std::string verdict;
    auto collect = [](void* out, int columns, char** texts, char**) {
        if (columns > 0 && texts[0] != nullptr && static_cast<std::string*>(out)->empty()) {
            *static_cast<std::string*>(out) = texts[0];
        }
        return 0;
    };
    char* message = nullptr;
    const int code = sqlite3_exec(db, "PRAGMA quick_check", collect, &verdict, &message);
    std::unique_ptr<char, SqliteFree> owned(message);
    if (code != SQLITE_OK) {
        return std::string("quick_check failed: ") + (message ? message : sqlite3_errstr(code));
    }
    if (verdict != "ok") {
        return "quick_check: " + verdict;
    }
    for (const char* probe : kSchemaProbes) {
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v2(db, probe, -1, &raw, nullptr);
        sqlite3_finalize(raw);
        if (prepared != SQLITE_OK) {
            return std::string("wrong schema: ") + sqlite3_errmsg(db);
        }
    }
    return {};
}

// Codes that tell the file itself is at fault, not a passing condition such as a lock.
bool isDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

enum class OpenVerdict { Usable, Missing, Damaged, Failed };

// Opens `path` without ever creating it and checks it through. `why` tells what is wrong.
OpenVerdict openChecked(const std::string& path, Connection& connection, std::string& why) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        result = SQLITE_CANTOPEN;
        why = "no such file";
        return OpenVerdict::Missing;
    }
    if (!error && status.type() != fs::file_type::regular) {
        result = SQLITE_CANTOPEN;
        why = "not a regular file";
        return OpenVerdict::Damaged;
    }
    sqlite3* db = nullptr;
    result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    connection.reset(db);
    if (result != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        return isDamageCode(result) ? OpenVerdict::Damaged : OpenVerdict::Failed;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite reads the file lazily; read it through now so that a damaged file is told here.
    char* message = nullptr;
    result = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, &message);
    std::unique_ptr<char, SqliteFree> owned(message);
    if (result != SQLITE_OK) {
        why = message ? message : sqlite3_errstr(result);
        return isDamageCode(result) ? OpenVerdict::Damaged : OpenVerdict::Failed;
    }
    why = damageOf(db);
    if (!why.empty()) {
        result = SQLITE_CORRUPT;
        return OpenVerdict::Damaged;
    }
    return OpenVerdict::Usable;
}

// Copies the database `from` into a new file at `to` with SQLite's online backup, through a
// temporary beside it, so `to` is either the old file or the whole copy.
bool copyDatabase(sqlite3* from, const std::string& to) {
    const std::string temporary = to + ".tmp";
    std::error_code ignored;
    fs::remove(temporary, ignored);
    fs::remove(temporary + "-journal", ignored);
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection target(raw);
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", from, "main");
        if (backup == nullptr) {
            code = sqlite3_errcode(target.get());
        } else {
            sqlite3_backup_step(backup, -1);
            code = sqlite3_backup_finish(backup);
        }
    }
    const std::string failure = target ? sqlite3_errmsg(target.get()) : sqlite3_errstr(code);
    target.reset();
    if (code != SQLITE_OK || std::rename(temporary.c_str(), to.c_str()) != 0) {
        engine::log("DBUtil: cannot write \"%s\": %s", to.c_str(),
                    code != SQLITE_OK ? failure.c_str() : std::strerror(errno));
        fs::remove(temporary, ignored);
        return false;
    }
    engine::AtomicFile::syncParentFolder(to);
    return true;
}

void refreshBackup() {
    if (pDB) {
        copyDatabase(pDB.get(), backupPath());
    }
}

// Moves the damaged file, and any journal SQLite keeps beside it, out of the way; never deletes.
bool moveAside(const std::string& path, std::string& aside) {
    aside = engine::AtomicFile::asideName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        engine::log("DBUtil: \"%s\" cannot be moved aside: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code error;
        if (fs::exists(path + suffix, error)) {
            std::rename((path + suffix).c_str(), (aside + suffix).c_str());
        }
    }
    return true;
}

void askHostForPackagedCopy() {
    engine::HostMethods& host = engine::HostMethods::instance();
    if (host.has(AndroidBridge::kSqliteUtil, "copySqlite", engine::HostMethods::kVoidSignature)) {
        host.callVoid(AndroidBridge::kSqliteUtil, "copySqlite");
    }
}

// Puts a usable database at `path` (which must be free): the backup when it is sound, else the
// packaged copy. Answers what it came from, "" when neither could be put there.
std::string restore(const std::string& path) {
    Connection backup;
    std::string why;
    if (openChecked(backupPath(), backup, why) == OpenVerdict::Usable && copyDatabase(backup.get(), path)) {
        return backupPath();
    }
    askHostForPackagedCopy();
    std::error_code error;
    return fs::is_regular_file(path, error) ? std::string("the packaged database") : std::string();
}

void heal(OpenVerdict verdict, const std::string& why) {
    std::string aside;
    if (verdict == OpenVerdict::Damaged && !moveAside(sqliteFullPath, aside)) {
        return;
    }
    const std::string source = restore(sqliteFullPath);
    const std::string keptAs = aside.empty() ? std::string("nothing to keep") : "kept as \"" + aside + "\"";
    if (source.empty()) {
        engine::log("DBUtil: \"%s\" cannot be used (%s); %s, and no backup or packaged copy could replace it",
                    sqliteFullPath.c_str(), why.c_str(), keptAs.c_str());
    } else {
        engine::log("DBUtil: \"%s\" cannot be used (%s); %s, replaced from \"%s\"", sqliteFullPath.c_str(),
                    why.c_str(), keptAs.c_str(), source.c_str());
    }
}

bool runControl(const char* sql) {
    return execute(sql, nullptr, nullptr) == SQLITE_OK;
}

// A missing database comes back from a sound backup first; the packaged copy (a first start) only
// when there is none, since the next save would overwrite the backup with it.
void fillGap() {
    std::error_code error;
    if (fs::symlink_status(sqliteFullPath, error).type() != fs::file_type::not_found) {
        return;
    }
    const std::string source = restore(sqliteFullPath);
    if (source == backupPath()) {
        engine::log("DBUtil: \"%s\" is missing; restored from \"%s\"", sqliteFullPath.c_str(),
                    source.c_str());
    }
    result = SQLITE_OK;
}

} // namespace

void DBUtil::initDB(const char* /*folder*/, const char* name) {
    // Named from the data folder itself, not through files/, which a link could lead elsewhere.
    sqliteFullPath = (fs::path(engine::Files::instance().dataRoot()) / "databases" / name).string();
    engine::log("sqliteFullPath : %s", sqliteFullPath.c_str());
    fillGap();
}

void DBUtil::openSqlite() {
    if (transactionOpen) {
        return;
    }
    pDB.reset();
    errMsg.reset();
    changedSinceOpen = false;
    Connection connection;
    std::string why;
    OpenVerdict verdict = openChecked(sqliteFullPath, connection, why);
    if (verdict == OpenVerdict::Damaged || verdict == OpenVerdict::Missing) {
        connection.reset();
        heal(verdict, why);
        verdict = openChecked(sqliteFullPath, connection, why);
    }
    if (verdict != OpenVerdict::Usable) {
        keepError(why.c_str());
        engine::log(kOpenFailure, result, errorText());
        return;
    }
    pDB = std::move(connection);
    connectionEverOpened = true;
    if (scratch) {
        runControl("BEGIN");
    }
}

void DBUtil::closeDB() {
    if (transactionOpen) {
        return;
    }
    if (scratch) {
        if (pDB && sqlite3_get_autocommit(pDB.get()) == 0) {
            runControl("ROLLBACK");
        }
        changedSinceOpen = false;
    }
    if (changedSinceOpen) {
        refreshBackup();
        changedSinceOpen = false;
    }
    pDB.reset();
}

bool DBUtil::beginTransaction() {
    openSqlite();
    // A scratch connection is inside its transaction already.
    if (!pDB || (!scratch && !runControl("BEGIN IMMEDIATE"))) {
        engine::log("DBUtil: cannot start a transaction, nothing is saved: %s", errorText());
        pDB.reset();
        return false;
    }
    transactionOpen = true;
    transactionFailed = false;
    return true;
}

bool DBUtil::commitTransaction() {
    if (!transactionOpen) {
        return false;
    }
    if (scratch) {
        transactionOpen = false;
        closeDB();
        return false;
    }
    const bool committed = !transactionFailed && runControl("COMMIT");
    if (!committed) {
        engine::log("DBUtil: a statement of the transaction failed (%s); all of it is rolled back",
                    errorText());
        runControl("ROLLBACK");
    }
    transactionOpen = false;
    changedSinceOpen = changedSinceOpen && committed;
    closeDB();
    return committed;
}

void DBUtil::rollbackTransaction() {
    if (!transactionOpen) {
        return;
    }
    runControl("ROLLBACK");
    transactionOpen = false;
    changedSinceOpen = false;
    closeDB();
}

void DBUtil::setScratch(bool on) {
    scratch = on;
}

bool DBUtil::isScratch() {
    return scratch;
}

bool DBUtil::tableIsExist(const std::string& name) {
    if (!connectionEverOpened || !pDB) {
        return false;
    }
    sqlstr = kTableCountSql;
    sqlite3_stmt* raw = nullptr;
    result = sqlite3_prepare_v2(pDB.get(), sqlstr.c_str(), -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer> statement(raw);
    if (result != SQLITE_OK) {
        keepError(sqlite3_errmsg(pDB.get()));
        return false;
    }
    sqlite3_bind_text(statement.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    result = sqlite3_step(statement.get());
    if (result != SQLITE_ROW) {
        keepError(sqlite3_errmsg(pDB.get()));
        return false;
    }
    result = SQLITE_OK;
    const unsigned char* count = sqlite3_column_text(statement.get(), 0);
    return count && count[0] != '0';
}

void DBUtil::createTable(const std::string& sql, const std::string& name) {
    if (!tableIsExist(name)) {
        executeOrLog(sql, kCreateFailure);
    }
}

void DBUtil::deleteTable(const std::string& sql, const std::string& name) {
    if (tableIsExist(name)) {
        executeOrLog(sql, kCreateFailure);
    }
}

bool DBUtil::insertData(const std::string& sql) {
    return executeOrLog(sql, kRowFailure);
}

bool DBUtil::deleteData(const std::string& sql) {
    return executeOrLog(sql, kRowFailure);
}

bool DBUtil::updateData(const std::string& sql) {
    return executeOrLog(sql, kRowFailure);
}

void DBUtil::getData(const std::string& sql, void* userData, RowCallback rowCallback) {
    execute(sql, rowCallback, userData);
}

std::string DBUtil::formatSql(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::unique_ptr<char, SqliteFree> text(sqlite3_vmprintf(format, args));
    va_end(args);
    return text ? std::string(text.get()) : std::string();
}

int DBUtil::columnInt(const char* text, int low, int high) {
    if (text == nullptr) {
        return std::clamp(0, low, high);
    }
    // Read as 64 bits (strtoll saturates beyond that) so that a value too large for an int is
    // clamped instead of wrapped.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

const std::string& DBUtil::getSqliteFullPath() {
    return sqliteFullPath;
}

int DBUtil::getResult() {
    return result;
}
