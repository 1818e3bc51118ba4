// Test world for the menus: data root, database, fake frames.
#include "menus_world.h"

#include "app/Constants.h"
#include "menus/MainMenu.h"
#include "resources/Res.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// Builds the world in which menu tests run: two temporary folders, a small SQLite database and
// textures made in memory take the place of the game's installed data. The constructor points the
// engine's shared services at those folders, loads settings and resource names, and then makes the
// frames and the database. Tests add rows through DBUtil, run a MainMenu on the harness and read
// results back as rows, audio history or displayed frames. Those services are process-wide, so the
// destructor empties both texture caches and deletes the folders.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;

// Walks the catalogue struct as one array of std::string, so a name added to a catalogue gets its
// frame with no change here. The struct must hold std::string members only; the assert checks this
// through the total size.
template <typename Catalogue> std::vector<std::string> namesOf(const Catalogue& catalogue) {
    static_assert(sizeof(Catalogue) % sizeof(std::string) == 0, "a catalogue holds strings only");
    const auto* first = reinterpret_cast<const std::string*>(&catalogue);
    return {first, first + sizeof(Catalogue) / sizeof(std::string)};
}

engine::Texture* solidTexture(int w, int h, uint8_t shade) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, shade);
    // Every fourth byte from index 3 is alpha, so shade 200 gives pixels of 200, 200, 200, 255.
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return engine::Texture::createWithRGBA(pixels.data(), w, h);
}

std::string makeTempDir(const char* pattern) {
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    // mkdtemp writes the chosen name over the trailing XXXXXX in place, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data());
}
} // namespace

MenusWorld::MenusWorld(const std::map<std::string, engine::Size>& sizes) {
    dataRoot = makeTempDir("menus-data-XXXXXX");
    resourceRoot = makeTempDir("menus-res-XXXXXX");
    // Both roots are set before the loads below, so that those work on this world's new folders.
    engine::Files::instance().setResourceRoot(resourceRoot.string());
    engine::Files::instance().setDataRoot(dataRoot.string());
    engine::Preferences::instance().load();
    KxConfig::getConfig()->reload();
    Res::getInstance()->language = 0;
    Res::getInstance()->initRes();
    addFrames(sizes);
    createDatabase();
    engine::AudioService::instance().useSilentBackend();
    // Sound requests made during setup must not count in clicksPlayed.
    clearSounds();
}

MenusWorld::~MenusWorld() {
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    // With an error code, remove_all reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataRoot, ignored);
    std::filesystem::remove_all(resourceRoot, ignored);
}

void MenusWorld::addFrames(const std::map<std::string, engine::Size>& sizes) {
    engine::Texture* atlas = solidTexture(kAtlasWidth, kAtlasHeight, 200);
    engine::TextureCache::instance().addTexture(atlas, "menus-test-atlas");
    std::vector<std::string> names;
    for (const auto& list : {namesOf(PUB), namesOf(INGAMES), namesOf(OUTGAMES), namesOf(HELP)}) {
        names.insert(names.end(), list.begin(), list.end());
    }
    // Each frame one pixel lower than the last, so that no two frames are equal.
    float row = 0.0f;
    for (const std::string& name : names) {
        const auto found = sizes.find(name);
        // A size whose name is in no catalogue is ignored.
        const engine::Size size = found != sizes.end() ? found->second : defaultFrameSize();
        // The row is the name's index in the joined list: the third name starts at y = 2. Frames
        // overlap, which does not show on a one-colour atlas; a frame 64 high fits down to row
        // 448.
        engine::SpriteFrameCache::instance().addSpriteFrame(
            engine::SpriteFrame::create(atlas, {{0.0f, row}, size}), name);
        row += 1.0f;
    }
    // Digits from '+' on, 32 x 40 each; the two plain pictures.
    engine::TextureCache::instance().addTexture(solidTexture(32 * 16, 40, 255), LBL.number);
    // The menu's background is opaque, as the decoded picture (a PNG without alpha) is.
    engine::Texture* background = solidTexture(720, 1280, 60);
    background->setOpaque(true);
    engine::TextureCache::instance().addTexture(background, "loading.png");
    engine::TextureCache::instance().addTexture(solidTexture(120, 80, 255), "play.png");
}

void MenusWorld::createDatabase() {
    // The packaged database, as the host's copy would leave it.
    std::filesystem::create_directories(dataRoot / "files");
    // sqlite3_open creates a database file but not its folder.
    std::filesystem::create_directories(dataRoot / "databases");
    std::string schema =
        "create table bubbles (id integer primary key autoincrement, level integer, bestscore integer, "
        "star integer, gametype integer);"
        "create table achieve (id integer, idx integer, state integer);";
    // Fifteen rows, idx 0 to 14, all in state 0. setAchieveState only updates, so an idx without a
    // row here changes nothing.
    for (int idx = 0; idx < 15; ++idx) {
        schema += "insert into achieve (id, idx, state) values (" + std::to_string(idx + 1) + ", " +
                  std::to_string(idx) + ", 0);";
    }
    sqlite3* db = nullptr;
    const std::string file = (dataRoot / "databases" / "bub").string();
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    }
    // Closing is right after a failed open too: SQLite usually hands back a handle even then, and
    // closing null does nothing.
    sqlite3_close(db);
    DBUtil::initDB("images", "bub");
}

void MenusWorld::execute(const std::string& sql) {
    DBUtil::openSqlite();
    DBUtil::updateData(sql);
    DBUtil::closeDB();
}

// Inserts and never updates, so a second call for the same world adds further rows for the same
// levels. With count 3 and scores {500}, the rows hold 500, 0 and 0.
void MenusWorld::unlockLevels(GameType type, int count, const std::vector<int>& scores,
                              const std::vector<int>& stars) {
    for (int level = 1; level <= count; ++level) {
        const std::size_t i = static_cast<std::size_t>(level - 1);
        char sql[160];
        std::snprintf(sql, sizeof sql,
                      "insert into bubbles (level,bestscore,star,gametype) values (%d,%d,%d,%d)", level,
                      i < scores.size() ? scores[i] : 0, i < stars.size() ? stars[i] : 0,
                      static_cast<int>(type));
        execute(sql);
    }
}

void MenusWorld::setAchieveState(int idx, int state) {
    char sql[96];
    std::snprintf(sql, sizeof sql, "update achieve set state = %d where idx = %d", state, idx);
    execute(sql);
}

int MenusWorld::achieveState(int idx) {
    // Stays -1 when no row has this idx, because the callback runs once per row found.
    int state = -1;
    char sql[96];
    std::snprintf(sql, sizeof sql, "select state from achieve where idx = %d", idx);
    DBUtil::openSqlite();
    DBUtil::getData(sql, &state, [](void* data, int, char** texts, char**) {
        *static_cast<int*>(data) = DBUtil::columnInt(texts[0]);
        // Any value other than 0 would make SQLite abort the query.
        return 0;
    });
    DBUtil::closeDB();
    return state;
}

MainMenu* MenusWorld::runMainMenu() {
    engine::Scene* scene = engine::Scene::create();
    MainMenu* menu = MainMenu::create();
    scene->addChild(menu);
    harness.run(scene);
    harness.step();
    return menu;
}

void MenusWorld::settle(int frames) {
    harness.step(frames);
}

// Counts click effects since the last clearSounds; music and other effects are left out.
int MenusWorld::clicksPlayed() const {
    int clicks = 0;
    for (const auto& record : engine::AudioService::instance().history()) {
        if (record.request == engine::AudioService::Request::PlayEffect && record.file == kSoundClick) {
            ++clicks;
        }
    }
    return clicks;
}

void MenusWorld::clearSounds() {
    engine::AudioService::instance().clearHistory();
}

engine::Vec2 worldPosition(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    // A node's position is in its parent's space, so the parent converts it; without a parent it
    // already is the world position.
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

bool showsFrame(const engine::Node* node, const std::string& frameName) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    // A null node, a node that is no sprite and a name not in the cache all give false.
    return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
}
