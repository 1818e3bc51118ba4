// SqliteUtil: the first-run copy of the packaged database.
#include "host/SqliteUtil.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace host {

namespace fs = std::filesystem;

// Exposes a host method that puts the packaged database into the data directory when none is there
// yet. The method works out both paths and leaves the checks and the copying to copyIfAbsent().
void SqliteUtil::registerMethods(engine::HostMethods& methods) {
    methods.registerMethod(kClassPath, "copySqlite", "()V", std::function<void()>(&SqliteUtil::copySqlite));
}

// Logs success only; a false result also covers the ordinary case of a later run, when the target
// already exists.
void SqliteUtil::copySqlite() {
    const engine::Files& files = engine::Files::instance();
    const std::string packaged = (fs::path(files.resourceRoot()) / "bub").string();
    const std::string target = (fs::path(files.dataRoot()) / "databases" / "bub").string();
    if (copyIfAbsent(packaged, target))
        engine::log("SqliteUtil: copied \"%s\" to \"%s\"", packaged.c_str(), target.c_str());
}

bool SqliteUtil::copyIfAbsent(const std::string& packaged, const std::string& target) {
    std::error_code error;
    // An existing database is left untouched, so data written to it since the first run survives.
    if (fs::exists(target, error))
        return false;

    // The source is read before any directory is made, so a missing package leaves the data root
    // unchanged.
    std::ifstream in(packaged, std::ios::binary);
    if (!in) {
        engine::log("SqliteUtil: the packaged database \"%s\" is missing", packaged.c_str());
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        engine::log("SqliteUtil: cannot read \"%s\"", packaged.c_str());
        return false;
    }
    fs::create_directories(fs::path(target).parent_path(), error);
    // The error code is tested, not the return value, which is also false when the directory
    // already exists.
    if (error) {
        engine::log("SqliteUtil: cannot create \"%s\": %s", fs::path(target).parent_path().c_str(),
                    error.message().c_str());
        return false;
    }
    return engine::AtomicFile::createNew(target, bytes);
}

} // namespace host
