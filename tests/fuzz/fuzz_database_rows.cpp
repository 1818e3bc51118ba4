// Feeds arbitrary bytes to the game as its progress database file, opened through DBUtil: opening heals
// or refuses it, and every row the game reads back lies within its field's range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "engine/platform/Files.h"
#include "menus/AchieveItem.h"
#include "menus/AchieveLayer.h"
#include "menus/LevelItem.h"
#include "menus/LevelLayer.h"
#include "storage/DBUtil.h"

namespace {

const std::filesystem::path& dataRoot() {
    static const std::filesystem::path path = [] {
        std::filesystem::path folder = fuzz::makeScratchFolder("fuzz-db");
        engine::Files::instance().setDataRoot(folder.string());
        DBUtil::initDB("images", "bub");
        return folder;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path databases = dataRoot() / "databases";
    std::error_code ignored;
    std::filesystem::remove_all(databases, ignored);
    std::filesystem::create_directories(databases);
    fuzz::writeInput(databases / "bub", data, size);
    std::vector<LevelItem> levels;
    std::vector<AchieveItem> achievements;
    DBUtil::openSqlite();
    for (int world : {1, 2})
        DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectWorldLevels, world), &levels,
                        &LevelLayer::getLevelItems);
    DBUtil::getData(DBUtil::kSelectAllAchieves, &achievements, &AchieveLayer::getItems);
    DBUtil::closeDB();
    for (const LevelItem& item : levels) {
        if (item.level < 1 || item.level > LevelLayer::kLevelCount || item.star < 0 || item.star > 3 ||
            item.bestscore < 0)
            std::abort();
    }
    for (const AchieveItem& item : achievements) {
        if (item.state < 0 || item.state > 2)
            std::abort();
    }
    // A write through the whole path: a transaction, its commit and the backup.
    if (DBUtil::beginTransaction()) {
        DBUtil::updateData(DBUtil::formatSql(DBUtil::kUpdateAchieveAchieved, 1));
        DBUtil::commitTransaction();
    }
    return 0;
}
