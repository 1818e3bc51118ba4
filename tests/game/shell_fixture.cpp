// Shared set-up of the shell tests.
#include "shell_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "storage/KxConfig.h"

namespace shelltest {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& tag) {
    static int serial = 0;
    mPath = fs::temp_directory_path() /
            ("popcomb-shell-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(mPath);
    fs::create_directories(mPath);
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
}

void useFreshDataRoot(const TempDir& dataRoot) {
    engine::Files::instance().setDataRoot(dataRoot.str());
    engine::Preferences::instance().load();
    KxConfig::getConfig()->reload();
}

namespace {

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// A PNG of one colour; atlases and plain images alike (the texture loader tells PNG by its bytes).
void writePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface ||
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 200, 120, 40, 255)) != 0 ||
        IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// Frames side by side, 8 x 8 pixels each.
std::string plistText(const AtlasFrames& atlas) {
    std::string frames;
    int x = 0;
    for (const std::string& name : atlas.frames) {
        frames += "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
                  ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceColorRect</key><string>{{0,0},{8,8}}</string><key>sourceSize</key>"
                  "<string>{8,8}</string></dict>";
        x += 8;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           fs::path(atlas.texture).filename().string() + "</string><key>size</key><string>{" +
           std::to_string(x) + ",8}</string></dict></dict></plist>\n";
}

} // namespace

const std::vector<AtlasFrames>& generatedAtlases() {
    static const std::vector<AtlasFrames> atlases = {
        {"images/public/public.plist", "images/public/public.pvr.ccz", {"coin.png", "ball_bomb.png"}},
        {"images/out_games/out_games.plist",
         "images/out_games/out_games.pvr.ccz",
         {"main_bg.png", "world_1.png"}},
        {"images/out_games/us/out_games_btn.plist",
         "images/out_games/us/out_games_btn.pvr.ccz",
         {"btn_help.png", "setings.png"}},
        {"images/in_games/in_games_single.plist",
         "images/in_games/in_games_single.pvr.ccz",
         {"worldbg1.png", "game_front_bg.png"}},
        {"images/in_games/in_games_tiled.plist", "images/in_games/in_games_tiled.pvr.ccz", {"ball_1.png"}},
        {"images/in_games/us/us_ingames.plist",
         "images/in_games/us/us_ingames.pvr.ccz",
         {"ready.png", "go.png"}},
        {"images/help/us/help.plist", "images/help/us/help.pvr.ccz", {"help_title.png"}},
    };
    return atlases;
}

std::string writeResourceRoot(const TempDir& dir) {
    for (const AtlasFrames& atlas : generatedAtlases()) {
        writeFile(dir.path() / atlas.plist, plistText(atlas));
        writePng(dir.path() / atlas.texture, static_cast<int>(atlas.frames.size()) * 8, 8);
    }
    writePng(dir.path() / "images/loading.png", 16, 16);
    writePng(dir.path() / "images/number.png", 32 * 15, 40);
    writePng(dir.path() / "images/score_number.png", 20 * 11, 25);
    writePng(dir.path() / "images/combo_text.png", 34 * 10, 38);
    return dir.str();
}

void writeProgressDatabase(const fs::path& file) {
    fs::create_directories(file.parent_path());
    fs::remove(file);
    sqlite3* raw = nullptr;
    int opened = sqlite3_open(file.string().c_str(), &raw);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, sqlite3_close);
    std::string sql =
        "create table bubbles (id integer primary key, level integer, bestscore integer, "
        "star integer, gametype integer);"
        "create table achieve (id integer, idx integer, state integer);"
        "insert into bubbles (level, bestscore, star, gametype) values (1, 0, 0, 1), (1, 0, 0, 2);";
    // Display order differs from the achievement numbers, so "order by id" is visible.
    for (int idx = 0; idx < 15; ++idx) {
        sql += "insert into achieve (id, idx, state) values (" + std::to_string(15 - idx) + ", " +
               std::to_string(idx) + ", 0);";
    }
    if (opened != SQLITE_OK || sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot build the database " + file.string());
    }
}

} // namespace shelltest
