// SqliteUtil: the first-run copy of the packaged database.
#include "host/common/SqliteUtil.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/WholeFile.h"

#include <filesystem>

namespace host {

namespace fs = std::filesystem;

// Offers the game a host method that copies the packaged database into the data folder, with both
// paths built from the engine's file roots. A target that already exists ends the copy before
// anything is read, so the progress in it stays.
void SqliteUtil::registerMethods(engine::HostMethods& methods) {
    methods.registerMethod(kClassPath, "copySqlite", "()V", std::function<void()>(&SqliteUtil::copySqlite));
}

void SqliteUtil::copySqlite() {
    const engine::Files& files = engine::Files::instance();
    const std::string packaged = (fs::path(files.resourceRoot()) / "bub").string();
    const std::string target = (fs::path(files.dataRoot()) / "databases" / "bub").string();
    if (copyIfAbsent(packaged, target))
        engine::log("SqliteUtil: copied \"%s\" to \"%s\"", packaged.c_str(), target.c_str());
}

bool SqliteUtil::copyIfAbsent(const std::string& packaged, const std::string& target) {
    std::error_code error;
    if (fs::exists(target, error))
        return false;

    // Read before the folder is made, so an unreadable package leaves no empty folder behind.
    const engine::WholeFile::Result packagedFile = engine::WholeFile::read(packaged);
    if (!packagedFile.ok()) {
        engine::log("SqliteUtil: the packaged database \"%s\" cannot be read: %s", packaged.c_str(),
                    packagedFile.failure.c_str());
        return false;
    }
    fs::create_directories(fs::path(target).parent_path(), error);
    // The error code is tested because create_directories also returns false when the folder is
    // already there.
    if (error) {
        engine::log("SqliteUtil: cannot create \"%s\": %s", fs::path(target).parent_path().c_str(),
                    error.message().c_str());
        return false;
    }
    // createNew covers a target that appeared after the check above: it is kept, and the answer is
    // false.
    return engine::AtomicFile::createNew(target, packagedFile.data);
}

} // namespace host
