// DBUtil: the SQLite connection of the progress database and the statements run on it.
#include "storage/DBUtil.h"

#include <sqlite3.h>

#include <cstdarg>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "platform/AndroidBridge.h"

namespace {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct SqliteFree {
    void operator()(char* text) const { sqlite3_free(text); }
};

std::unique_ptr<sqlite3, SqliteCloser> pDB;
// Whether openSqlite ever succeeded; the handle itself is dropped when the connection closes.
bool connectionEverOpened = false;
std::string sqliteFullPath;
std::string sqlstr;
std::unique_ptr<char, SqliteFree> errMsg;
int result = SQLITE_OK;

const char* kTableCountSql = "select count(type) from sqlite_master where type='table' and name =?";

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
        return result;
    }
    char* message = nullptr;
    result = sqlite3_exec(pDB.get(), sql.c_str(), rowCallback, userData, &message);
    errMsg.reset(message);
    return result;
}

void executeOrLog(const std::string& sql, const char* failureFormat) {
    if (execute(sql, nullptr, nullptr) != SQLITE_OK) {
        engine::log(failureFormat, result, errorText());
    }
}

const char* kCreateFailure = "创建表失败，错误码:%d ，错误原因:%s\n";
const char* kRowFailure = "插入记录失败，错误码:%d ，错误原因:%s\n";
const char* kOpenFailure = "打开数据库失败，错误码:%d ，错误原因:%s\n";

} // namespace

void DBUtil::initDB(const char* /*folder*/, const char* name) {
    engine::HostMethods& host = engine::HostMethods::instance();
    if (host.has(AndroidBridge::kSqliteUtil, "copySqlite", engine::HostMethods::kVoidSignature)) {
        host.callVoid(AndroidBridge::kSqliteUtil, "copySqlite");
    }
    sqliteFullPath = engine::Files::instance().writablePath() + "../" + "databases/" + name;
    engine::log("sqliteFullPath : %s", sqliteFullPath.c_str());
}

void DBUtil::openSqlite() {
    pDB.reset();
    errMsg.reset();
    sqlite3* db = nullptr;
    // Never create the file: a missing database is the host's copy failing, and an empty file in its
    // place would stop the next copy.
    result = sqlite3_open_v2(sqliteFullPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> connection(db);
    if (result != SQLITE_OK) {
        keepError(db ? sqlite3_errmsg(db) : nullptr);
        engine::log(kOpenFailure, result, errorText());
        return;
    }
    // SQLite reads the file lazily; read its schema now so a file that is no database is told here.
    char* message = nullptr;
    result = sqlite3_exec(connection.get(), "select count(*) from sqlite_master", nullptr, nullptr, &message);
    errMsg.reset(message);
    if (result != SQLITE_OK) {
        engine::log(kOpenFailure, result, errorText());
        return;
    }
    pDB = std::move(connection);
    connectionEverOpened = true;
}

void DBUtil::closeDB() {
    pDB.reset();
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

void DBUtil::insertData(const std::string& sql) {
    executeOrLog(sql, kRowFailure);
}

void DBUtil::deleteData(const std::string& sql) {
    executeOrLog(sql, kRowFailure);
}

void DBUtil::updateData(const std::string& sql) {
    executeOrLog(sql, kRowFailure);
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

int DBUtil::columnInt(const char* text) {
    return text ? std::atoi(text) : 0;
}

const std::string& DBUtil::getSqliteFullPath() {
    return sqliteFullPath;
}

int DBUtil::getResult() {
    return result;
}
