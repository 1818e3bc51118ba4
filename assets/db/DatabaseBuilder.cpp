// The database is written to a temporary file, closed, then renamed over the old one.
#include "db/DatabaseBuilder.h"

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "core/OutputTree.h"

namespace assets {

namespace {

// Runs a schema script into a new SQLite file beside the target, then passes both paths to
// replaceIfDifferent. The handle lives in an inner block so that it is closed before the swap, and
// an exception before that point leaves the target untouched.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void DatabaseBuilder::build(const std::filesystem::path& schema, const std::filesystem::path& target) {
    std::string sql = readText(schema);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    // A file left by a failed run would already hold tables; nothing happens if there is none.
    std::filesystem::remove(temporary);
    {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open(temporary.string().c_str(), &raw);
        // SQLite can return a handle even when opening fails, so it is owned before rc is checked.
        std::unique_ptr<sqlite3, Closer> db(raw);
        if (rc != SQLITE_OK) throw std::runtime_error("cannot create " + temporary.string());
        char* error = nullptr;
        if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("schema failed: " + message);
        }
    }
    replaceIfDifferent(temporary, target);
}

}  // namespace assets
