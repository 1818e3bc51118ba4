// One scripted play on the generated assets, from the start-up screen: the menus, a level list flung
// and closed while it glides, a world-2 level lost and revived, and an arrow fired in both worlds.
// Run under the sanitizers it is the memory check of those paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "board/BubbleType.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/scene/TableView.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "game/shell_fixture.h"
#include "menus/LevelLayer.h"
#include "menus/MainMenu.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"
#include "toolkit/KxTableView.h"

namespace {
namespace fs = std::filesystem;

const engine::Vec2 kWorldCard{387.0f, 760.0f}; // opens the second world's list
const engine::Vec2 kReviveOffer{360.0f, 740.0f};
const engine::Vec2 kAimUp{360.0f, 900.0f};
constexpr int kUnlocked = 40;

bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

template <typename T> T* running() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    if (auto* found = dynamic_cast<T*>(scene)) {
        return found;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

class ScriptedTour : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(fs::path(POPCOMB_TEST_RESOURCES) / "levels/world2/level_5.xml")) {
            GTEST_SKIP() << "no generated resources";
        }
        shelltest::useFreshDataRoot(data);
        shelltest::copyPackagedDatabase(data.path() / "databases" / "bub");
        engine::Files::instance().setResourceRoot(POPCOMB_TEST_RESOURCES);
    }
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }

    void unlockSecondWorld() {
        DBUtil::openSqlite();
        for (int level = 2; level <= kUnlocked; ++level) {
            DBUtil::updateData(DBUtil::formatSql(
                "insert into bubbles (level,bestscore,star,gametype) values (%d,0,0,2)", level));
        }
        DBUtil::closeDB();
    }
    bool stepUntil(const std::function<bool()>& done, double seconds = 20.0) {
        return shelltest::stepUntil(harness, done, seconds);
    }
    void fling(float dy) {
        const engine::Vec2 start{360.0f, 640.0f - dy / 2.0f};
        harness.touchDown(start);
        harness.step();
        for (int i = 1; i <= 4; ++i) {
            harness.touchMove({start.x, start.y + dy * static_cast<float>(i) / 4.0f});
            harness.step();
        }
        harness.touchUp({start.x, start.y + dy});
        harness.step();
    }
    void shoot(const engine::Vec2& aim) {
        harness.touchDown(aim);
        harness.step(3);
        harness.touchUp(aim);
    }
    // The board of the play scene of (type, level), once it waits for its first shot.
    BubbleMap* readyBoard(GameType type, int level) {
        BubbleMap* board = nullptr;
        EXPECT_TRUE(stepUntil([&] {
            Game* game = running<Game>();
            board = game != nullptr ? game->getBubbleMap() : nullptr;
            return board != nullptr && board->getGameType() == type && board->getLevel() == level &&
                   board->getState() == Ready;
        }));
        return board;
    }
    // The exchange brings an arrow into the launcher; it flies up and the turn ends. Its five
    // seconds then run out and a plain bubble is loaded.
    void fireAnArrow(BubbleMap* board) {
        auto* next = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kNextBubbleTag));
        ASSERT_NE(next, nullptr);
        board->getBubbleManager()->changeBubble(Arrow, next);
        board->exchangeBubble();
        ASSERT_NE(board->getChildByTag(BubbleMap::kArrowBarTag), nullptr);
        harness.step(10);
        shoot(kAimUp);
        EXPECT_EQ(board->getState(), Flying);
        ASSERT_TRUE(stepUntil([&] { return board->getState() != Flying; }, 5.0));
        ASSERT_TRUE(stepUntil([&] { return board->getChildByTag(BubbleMap::kArrowBarTag) == nullptr; }, 6.0));
        harness.step(30);
        auto* loaded = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
        ASSERT_NE(loaded, nullptr);
        EXPECT_NE(loaded->getType(), Arrow);
    }

    shelltest::TempDir data{"scripted-tour"};
    engine::testing::HeadlessHarness harness;
};

TEST_F(ScriptedTour, MenusAListFlingAWorldTwoReviveAndArrowsInBothWorlds) {
    SceneFlow::setStartLevel(World1, 0);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    MainMenu* menu = nullptr;
    ASSERT_TRUE(stepUntil([&] { return (menu = running<MainMenu>()) != nullptr && inputOn(); }));
    unlockSecondWorld();

    // The list, flung and closed while it glides; the menu takes the next tap.
    auto list = [&] { return dynamic_cast<LevelLayer*>(menu->getLevelContainer()->getChildByTag(7)); };
    harness.tap(kWorldCard);
    ASSERT_TRUE(stepUntil([&] { return list() != nullptr && inputOn(); }));
    EXPECT_EQ(list()->getUnlockMaxLevel(), kUnlocked);
    fling(-600.0f);
    ASSERT_TRUE(list()->getTable()->getTableView()->isDecelerating());
    harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil([&] { return list() == nullptr && inputOn(); }));
    harness.tap(kWorldCard);
    ASSERT_TRUE(stepUntil([&] { return list() != nullptr && inputOn(); }));

    // The top row is the level four above the highest unlocked one.
    harness.tap({360.0f, 1150.0f - 58.0f});
    BubbleMap* board = readyBoard(World2, kUnlocked - 3);
    ASSERT_NE(board, nullptr);

    // Lost with the lowest row under the danger line, then revived from the offer.
    fireAnArrow(board);
    KxConfig::getConfig()->setCoins(500);
    BubbleLayer* layer = board->getBubbleLayer();
    layer->setPositionY(330.0f - layer->getRowOrigins()[board->getMaxRowIndex()].y);
    ASSERT_TRUE(stepUntil([&] { return board->getChildByTag(BubbleMap::kReviveOfferTag) != nullptr; }, 2.0));
    EXPECT_EQ(board->getState(), Lost);
    harness.step(30);
    harness.tap(kReviveOffer);
    EXPECT_EQ(board->getChildByTag(BubbleMap::kReviveOfferTag), nullptr);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 500 - BubbleMap::kReviveCost);
    harness.step(60);
    EXPECT_EQ(board->getState(), Ready);
    fireAnArrow(board);
    shoot({200.0f, 800.0f});
    ASSERT_TRUE(stepUntil([&] { return board->getState() == Ready || board->getState() == Won; }, 10.0));

    // The first world.
    harness.run(SceneFlow::createGameLoadingScene(World1, 2));
    board = readyBoard(World1, 2);
    ASSERT_NE(board, nullptr);
    fireAnArrow(board);
    shoot({500.0f, 700.0f});
    ASSERT_TRUE(stepUntil([&] { return board->getState() == Ready || board->getState() == Won; }, 10.0));

    harness.run(SceneFlow::createMenuScene());
    ASSERT_TRUE(stepUntil([&] { return running<MainMenu>() != nullptr && inputOn(); }));
}

} // namespace
