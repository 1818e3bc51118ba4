/*
 * Builds the stage on which the end-of-level tests run and gives them ways to look at the result.
 * SetUp prepares the data root, database, host calls, sound and pictures; startGame then creates a
 * play scene and runs it to its first turn, and the dialog and board lookups read from that scene.
 * Tests reach the end by play, by calling the board, or by opening the win dialog directly with a
 * chosen score and shot count. What the dialog wrote is read back from the database through a
 * connection opened and closed for each query, while host calls and sounds are counted by
 * recorders.
 */
#include "game/endlevel_support.h"

#include "app/Game.h"
#include "board/BubbleMap.h"
#include "board/ShootManager.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "game/board_support.h"
#include "overlays/FailLayer.h"
#include "overlays/WinLayer.h"
#include "platform/AndroidBridge.h"
#include "resources/Res.h"
#include "storage/DBUtil.h"

namespace endleveltest {

namespace {

// Registers a frame of a fixed size under each name the dialogs look up. The sizes matter to the
// tests: button positions on screen are worked out from the 560 x 600 win panel.
void addDialogFrames() {
    struct Picture {
        const std::string* name;
        int width;
        int height;
    };
    const Picture pictures[] = {
        {&INGAMES.winbg, 560, 600},       {&INGAMES.failbg, 560, 460},     {&INGAMES.saveme_dialog, 492, 260},
        {&INGAMES.win_star_bg, 120, 120}, {&INGAMES.win_star, 120, 120},   {&INGAMES.key_animation, 72, 72},
        {&INGAMES.btn_home, 120, 100},    {&INGAMES.btn_replay, 120, 100}, {&INGAMES.btn_next, 120, 100},
        {&PUB.prog_bar, 216, 24},
    };
    for (const Picture& picture : pictures) {
        testframes::addFrame(*picture.name, picture.width, picture.height);
    }
    // The number labels take a whole texture, not a frame, so it goes into the texture cache under
    // its own key, and TearDown removes it by that key.
    engine::TextureCache::instance().addTexture(testframes::makeTexture(32 * 17, 40), LBL.number);
}

// Called once for each result row. The first column is skipped and the next three fill a LevelRow
// in field order; a row with fewer than four columns is ignored. Returning 0 lets the query
// continue.
int collectLevelRow(void* rows, int columnCount, char** texts, char**) {
    if (columnCount >= 4) {
        static_cast<std::vector<LevelRow>*>(rows)->push_back(
            {DBUtil::columnInt(texts[1]), DBUtil::columnInt(texts[2]), DBUtil::columnInt(texts[3])});
    }
    return 0;
}

int collectAchieveRow(void* rows, int columnCount, char** texts, char**) {
    if (columnCount >= 3) {
        static_cast<std::vector<std::pair<int, int>>*>(rows)->push_back(
            {DBUtil::columnInt(texts[1]), DBUtil::columnInt(texts[2])});
    }
    return 0;
}

// Finds the first direct child of type T and does not search deeper. A null parent gives null, so
// the dialog lookups can be called before a game has been started.
template <typename T> T* childOfType(engine::Node* parent) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void EndLevelTest::SetUp() {
    shelltest::useFreshDataRoot(dataRoot);
    engine::HostMethods& host = engine::HostMethods::instance();
    host.clear();
    DBUtil::initDB("images", "bub");
    // The copy goes into the fresh data root, so each test starts from the packaged rows and its
    // writes never reach the packaged file.
    shelltest::copyPackagedDatabase(dataRoot.path() / "databases" / "bub");
    // The recorders capture this fixture, so TearDown has to clear the registrations before the
    // fixture is gone.
    host.registerMethod(AndroidBridge::kAppActivity, "submitScore", engine::HostMethods::kVoidIntIntSignature,
                        std::function<void(int, int)>(
                            [this](int score, int board) { submissions.emplace_back(score, board); }));
    host.registerMethod(AndroidBridge::kGameLibActivity, "showChartBoost",
                        engine::HostMethods::kVoidSignature,
                        std::function<void()>([this] { ++chartBoosts; }));
    host.registerMethod(AndroidBridge::kGameLibActivity, "showApplist", engine::HostMethods::kVoidSignature,
                        std::function<void()>([this] { ++appLists; }));
    engine::AudioService::instance().useSilentBackend();
    boardtest::useFixtureResources();
    // Set after useFixtureResources, so the endlevel folder is the resource root that stands when
    // a level is loaded.
    engine::Files::instance().setResourceRoot(std::string(POPCOMB_TEST_FIXTURES) + "/endlevel");
    addDialogFrames();
    clearSounds();
}

void EndLevelTest::TearDown() {
    DBUtil::closeDB();
    engine::HostMethods::instance().clear();
    engine::TextureCache::instance().removeTextureForKey(LBL.number);
}

Game* EndLevelTest::startGame(GameType type, int level) {
    // Replaces the remembered scene, so a test may start several games in a row; board and the
    // dialog lookups then refer to the latest.
    game = boardtest::createGameWithBoard(type, level);
    harness.run(game);
    harness.step(kFramesUntilFirstTurn);
    EXPECT_EQ(board()->getState(), Ready);
    return game;
}

BubbleMap* EndLevelTest::board() const {
    return game->getBubbleMap();
}

WinLayer* EndLevelTest::winLayer() const {
    return childOfType<WinLayer>(game);
}

FailLayer* EndLevelTest::failLayer() const {
    return childOfType<FailLayer>(game);
}

WinLayer* EndLevelTest::openWinDialog(int score, int shots) {
    // Score and shot count are set before the dialog is created, because its bonus, stars and
    // database writes follow from them.
    game->setScore(score);
    ShootManager::shareShootManager()->setShotCount(shots);
    WinLayer* dialog = WinLayer::create();
    game->addChild(dialog, 3);
    return dialog;
}

std::vector<LevelRow> EndLevelTest::levelRows(GameType type) {
    std::vector<LevelRow> rows;
    DBUtil::openSqlite();
    DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectWorldLevels, type), &rows, collectLevelRow);
    DBUtil::closeDB();
    return rows;
}

int EndLevelTest::achieveState(int idx) {
    std::vector<std::pair<int, int>> rows;
    DBUtil::openSqlite();
    DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectAchieve, idx), &rows, collectAchieveRow);
    DBUtil::closeDB();
    // The result is -1 when no row has this index, which keeps a missing achievement apart from a
    // stored state of 0.
    return rows.empty() ? -1 : rows.front().second;
}

std::vector<int> EndLevelTest::reachedAchievements() {
    std::vector<std::pair<int, int>> rows;
    DBUtil::openSqlite();
    DBUtil::getData(DBUtil::kSelectAllAchieves, &rows, collectAchieveRow);
    DBUtil::closeDB();
    std::vector<int> reached;
    for (const auto& [idx, state] : rows) {
        if (state != 0) {
            reached.push_back(idx);
        }
    }
    return reached;
}

void EndLevelTest::execute(const std::string& sql) {
    DBUtil::openSqlite();
    DBUtil::updateData(sql);
    DBUtil::closeDB();
}

int EndLevelTest::soundsPlayed(const std::string& file) const {
    int count = 0;
    for (const auto& record : engine::AudioService::instance().history()) {
        // Only requests to play an effect count, so other audio requests for the same file do not
        // change the number.
        count += record.request == engine::AudioService::Request::PlayEffect && record.file == file ? 1 : 0;
    }
    return count;
}

void EndLevelTest::clearSounds() {
    engine::AudioService::instance().clearHistory();
}

std::vector<engine::Sprite*> EndLevelTest::spritesShowing(engine::Node* parent,
                                                          const std::string& frameName) {
    // An unknown frame name gives an empty list. Only direct children are searched, and hidden
    // sprites are included, so tests check visibility separately.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame)) {
            sprites.push_back(sprite);
        }
    }
    return sprites;
}

} // namespace endleveltest
