// A walk through every menu screen on the generated assets, with a picture of each in the build folder.
#include "menus_world.h"

#include "app/Game.h"
#include "menus/AchieveLayer.h"
#include "menus/DescNode.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"
#include "menus/MainMenu.h"
#include "menus/SettingLayer.h"
#include "resources/Res.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {
namespace fs = std::filesystem;

// The event dispatcher may still be enabled while a page is leaving, so a wait for a transition
// pairs this with a check on the page itself.
bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

// Each test gets its own fixture object, and so its own harness, while the caches, configuration
// and resource tables it sets up are reached through static accessors and shared by the whole
// process. SetUp() therefore points them at this test's folders and TearDown() empties the caches
// again.
class MenusTour : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path resources = POPCOMB_TEST_RESOURCES;
        // A skip returns from SetUp() and the test body does not run, but TearDown() still does.
        // The data path is empty at that point, so its remove_all() finds nothing to delete.
        if (!fs::exists(resources / "images/out_games/out_games.plist") || !fs::exists(resources / "bub")) {
            GTEST_SKIP() << "the generated assets are not built";
        }
        // The process id keeps test programs running at the same time out of each other's database
        // and files. Tests within one process reuse the path, which TearDown() deletes in between.
        data = fs::temp_directory_path() / ("menus-tour-" + std::to_string(::getpid()));
        fs::create_directories(data / "databases");
        fs::create_directories(data / "files");
        // Without overwrite_existing the copy would throw if an interrupted run had left a folder
        // under the same process id.
        fs::copy_file(resources / "bub", data / "databases/bub", fs::copy_options::overwrite_existing);
        pictures = fs::path(POPCOMB_TEST_BINARY_DIR) / "menus_tour";
        fs::create_directories(pictures);

        // Both roots are set before the preferences, configuration, atlases and database below are
        // loaded, so that those use this test's folders.
        engine::Files::instance().setResourceRoot(resources.string());
        engine::Files::instance().setDataRoot(data.string());
        engine::Preferences::instance().load();
        KxConfig::getConfig()->reload();
        engine::AudioService::instance().useSilentBackend();
        // The language is fixed before initRes() runs, so the picture names do not depend on what
        // an earlier test chose.
        Res::getInstance()->language = 0;
        Res::getInstance()->initRes();
        DBUtil::initDB("images", "bub");
        // What the start-up loading screen leaves loaded.
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("images/public/public.plist",
                                                                     "images/public/public.pvr.ccz");
        for (const std::string* image : {&LBL.number, &LBL.score_number, &LBL.combo_text}) {
            engine::TextureCache::instance().addImage(*image);
        }
    }
    // Frames or textures left in the shared caches would let the next test find pictures it never
    // loaded itself, and its checks on missing or dropped frames would prove nothing. The error
    // code keeps a failed folder removal from throwing out of the teardown.
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    // Renders first, so the file shows the state after the latest steps. A failed save is recorded
    // without ending the walk, and the later screens still get their pictures.
    void picture(const std::string& name) {
        harness.render();
        EXPECT_TRUE(harness.saveScreenshot((pictures / name).string())) << name;
    }
    void settle() { ASSERT_TRUE(stepUntil(harness, inputOn, 300)); }
    // Puts a fresh menu into a scene of its own and makes that the running scene; the entrance is
    // still playing on return, so callers follow with settle(). The pointer is good only as long
    // as that scene lives.
    MainMenu* runMenu() {
        engine::Scene* scene = engine::Scene::create();
        MainMenu* menu = MainMenu::create();
        scene->addChild(menu);
        harness.run(scene);
        harness.step();
        return menu;
    }

    engine::testing::HeadlessHarness harness;
    fs::path data;
    // Lies in the build folder and is not removed by TearDown(), so the pictures can be looked at
    // after the run.
    fs::path pictures;
};

// Taps are points of the 720 by 1280 design area with y growing upwards. Each one relies on the
// page the previous wait ended on, so the order of the steps cannot be changed freely.
TEST_F(MenusTour, EveryScreenShowsWithAllItsPictures) {
    MainMenu* menu = runMenu();
    settle();
    harness.step(40); // a few bubbles float up
    picture("1_main_menu.png");

    harness.tap({387.0f, 760.0f}); // the first card: the second world
    // Both conditions are needed: the page alone can change while input is still off, and input
    // alone can still be on from before the tap. Going on too early would lose the next key or
    // tap.
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getCurLayer() == MainMenu::LevelPage && inputOn(); }));
    picture("2_levels_world2.png");
    harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getCurLayer() == MainMenu::MenuPage && inputOn(); }));

    harness.tap({612.0f, 535.0f}); // the second card: the first world
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getCurLayer() == MainMenu::LevelPage && inputOn(); }));
    picture("3_levels_world1.png");
    harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getCurLayer() == MainMenu::MenuPage && inputOn(); }));

    harness.tap({344.0f, 469.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getSettingLayer() != nullptr && inputOn(); }));
    picture("4_settings.png");

    // This point belongs to the settings page, which stays open underneath. Achievements (tag 100)
    // and help (tag 101) are added to the menu itself, so the child's presence tells when each has
    // come or gone.
    harness.tap({369.0f, 690.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getChildByTag(100) != nullptr && inputOn(); }));
    picture("5_achievements.png");
    harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getChildByTag(100) == nullptr && inputOn(); }));

    harness.tap({391.0f, 446.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getChildByTag(101) != nullptr && inputOn(); }));
    harness.step(30);
    picture("6_help.png");
    // A drag of 600 points upwards, from y 300 to y 900, brings a lower part of the help list into
    // view for the second picture.
    harness.touchDown({360.0f, 300.0f});
    harness.touchMove({360.0f, 900.0f});
    harness.touchUp({360.0f, 900.0f});
    harness.step(10);
    picture("7_help_scrolled.png");
    harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(
        stepUntil(harness, [&] { return menu->getCurLayer() == MainMenu::SettingPage && inputOn(); }));
    harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getCurLayer() == MainMenu::MenuPage && inputOn(); }));

    // What the game loading screen loads before level 1, which shows the help pages first.
    for (const char* atlas : {"images/in_games/in_games_single", "images/in_games/in_games_tiled",
                              "images/in_games/us/us_ingames"}) {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(atlas) + ".plist",
                                                                     std::string(atlas) + ".pvr.ccz");
    }
    engine::Scene* helpScene = engine::Scene::create();
    helpScene->addChild(HelpLayer::createHelpLayer(World1, 1));
    // Replaces the menu's scene, so the menu pointer must not be used from here on.
    harness.run(helpScene);
    harness.step(30);
    picture("8_help_before_level_1.png");

    harness.tap({570.0f, 50.0f});
    harness.step(150);
    // The cast gives null if anything other than a level is running, for instance when the tap did
    // not leave the help pages.
    auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLevel(), 1);
    // The help pages took the help and menu atlases with them.
    EXPECT_FALSE(engine::SpriteFrameCache::instance().hasSpriteFrame(HELP.help_title));
    EXPECT_FALSE(engine::SpriteFrameCache::instance().hasSpriteFrame(OUTGAMES.world_1));
    EXPECT_FALSE(engine::SpriteFrameCache::instance().hasSpriteFrame(OUTGAMES.achieve_btn));
    picture("9_level_1.png");
    harness.key(engine::KeyCode::Back);
    harness.step(30);
    picture("10_level_1_back_key.png");

    // The log is not cleared during this walk, so one pass at the end covers every screen visited.
    // Any line containing "cannot" fails the test, whichever part of the program wrote it.
    for (const std::string& line : harness.log()) {
        EXPECT_EQ(line.find("no sprite frame named"), std::string::npos) << line;
        EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    }
}
// The menu page's own nodes (its buttons, the parked gear, the floating bubbles) hidden or shown.
void showMenuPage(MainMenu* menu, bool shown) {
    // The settings container is left alone because the settings page is shown inside it. Hiding it
    // would make that page vanish too, and the comparison would count the page's own pixels as
    // menu pixels.
    for (engine::Node* child : menu->getChildByTag(5)->getChildren()) {
        if (child != menu->getSettingContainer()) {
            child->setVisible(shown);
        }
    }
}

// The frame pixels, every 6 points, with the menu page drawn and with it hidden: a page that covers
// the menu looks the same either way.
int pixelsShowingTheMenu(engine::testing::HeadlessHarness& harness, MainMenu* menu) {
    // No step runs between the two renders, so nothing moves and a differing sample can only come
    // from the nodes hidden in between. The grid has 120 columns and 214 rows, 25,680 samples in
    // all.
    std::vector<engine::Color4B> shown;
    harness.render();
    for (int y = 0; y < 1280; y += 6) {
        for (int x = 0; x < 720; x += 6) {
            shown.push_back(harness.pixelAt(x, y));
        }
    }
    showMenuPage(menu, false);
    harness.render();
    // The nodes can be shown again before the samples are read, because pixelAt() reads the frame
    // already rendered. Another render before the loop would make both sets of samples the same.
    showMenuPage(menu, true);
    int differing = 0;
    size_t i = 0;
    for (int y = 0; y < 1280; y += 6) {
        for (int x = 0; x < 720; x += 6) {
            const engine::Color4B hidden = harness.pixelAt(x, y);
            // The index replaces coordinates, so this loop must visit the points in exactly the
            // order of the first one.
            const engine::Color4B& seen = shown[i++];
            differing += seen.r != hidden.r || seen.g != hidden.g || seen.b != hidden.b ? 1 : 0;
        }
    }
    return differing;
}

TEST_F(MenusTour, PagesOverTheMenuHideItAndKeepItsButtonsFromTouches) {
    MainMenu* menu = runMenu();
    settle();
    harness.step(120); // floating bubbles all over the lower screen
    // Proves that the measure can see the menu at all; without it, the zeros expected below could
    // come from a comparison that never finds anything.
    ASSERT_GT(pixelsShowingTheMenu(harness, menu), 100) << "the menu page itself is drawn";
    // The fixed buttons and the parked gear, where they stay while a page is up.
    const std::vector<engine::Vec2> coveredButtons = {{98, 331}, {312, 213}, {581, 248}, {344, 30}};
    // The log is cleared first, so menuButtonLogged() afterwards speaks only of these taps. The
    // steps after each tap give a button time to act before the next one.
    auto tapCoveredButtons = [&] {
        harness.clearLog();
        for (const engine::Vec2& place : coveredButtons) {
            harness.tap(place);
            harness.step(30);
        }
    };
    // Covers rank, share and rating only. The gear has no line here, so the tests look for its
    // effect instead: a settings layer appearing or the current page changing.
    auto menuButtonLogged = [&] {
        return harness.logContains("rank btn clicked...") || harness.logContains("share btn clicked...") ||
               harness.logContains("rating btn clicked...");
    };

    harness.tap({387.0f, 760.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getCurLayer() == MainMenu::LevelPage && inputOn(); }));
    EXPECT_EQ(pixelsShowingTheMenu(harness, menu), 0) << "level list";
    tapCoveredButtons();
    EXPECT_FALSE(menuButtonLogged()) << "level list";
    EXPECT_EQ(menu->getSettingLayer(), nullptr) << "the parked gear took a touch";
    harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getCurLayer() == MainMenu::MenuPage && inputOn(); }));

    harness.tap({344.0f, 469.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getSettingLayer() != nullptr && inputOn(); }));
    harness.step(60);
    EXPECT_EQ(pixelsShowingTheMenu(harness, menu), 0) << "settings";
    // The settings page has rank, share and a switch where the menu has its three; the gear is the
    // menu's alone.
    harness.tap({344.0f, 30.0f});
    harness.step(60);
    // The open settings page is the container's one child; a second child would mean that the gear
    // had opened the page again.
    EXPECT_EQ(menu->getSettingContainer()->getChildren().size(), 1u) << "the parked gear took a touch";
    EXPECT_EQ(menu->getCurLayer(), MainMenu::SettingPage);

    harness.tap({369.0f, 690.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getChildByTag(100) != nullptr && inputOn(); }));
    EXPECT_EQ(pixelsShowingTheMenu(harness, menu), 0) << "achievements";
    tapCoveredButtons();
    EXPECT_FALSE(menuButtonLogged()) << "achievements";
    EXPECT_EQ(menu->getCurLayer(), MainMenu::AchievePage);
    harness.key(engine::KeyCode::Back);
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getChildByTag(100) == nullptr && inputOn(); }));

    harness.tap({391.0f, 446.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getChildByTag(101) != nullptr && inputOn(); }));
    harness.step(30);
    EXPECT_EQ(pixelsShowingTheMenu(harness, menu), 0) << "help";
    tapCoveredButtons();
    EXPECT_FALSE(menuButtonLogged()) << "help";
    EXPECT_EQ(menu->getCurLayer(), MainMenu::HelpPage);
}
// On the general help page no control or title sits on another: the back button is clear of the
// title picture's banner and pictures (the picture under it holds only its plain ground), of the list,
// and no two of the list's titles, subjects and plates overlap.
TEST_F(MenusTour, NothingOnTheHelpPageCoversATitleOrAnotherControl) {
    MainMenu* menu = runMenu();
    settle();
    harness.tap({344.0f, 469.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getSettingLayer() != nullptr && inputOn(); }));
    harness.tap({391.0f, 446.0f});
    ASSERT_TRUE(stepUntil(harness, [&] { return menu->getChildByTag(101) != nullptr && inputOn(); }));
    auto* help = dynamic_cast<HelpLayer*>(menu->getChildByTag(101));
    ASSERT_NE(help, nullptr);
    engine::Node* back = help->getChildByTag(3);
    ASSERT_NE(back, nullptr);
    auto* desc = findNode<DescNode>(help);
    ASSERT_NE(desc, nullptr);

    // The box is in the help layer's coordinates and is used further down as screen points too,
    // which holds only while that layer stands unscaled at the origin.
    const engine::Rect button = back->getBoundingBox();
    // The full width from y 100 to y 1050, written out by hand, so it has to follow any change to
    // the list's place on the page.
    const engine::Rect list{0.0f, 100.0f, 720.0f, 950.0f};
    // Half a point of slack lets neighbours touch. With one box ending at 100, another starting at
    // 99.6 does not overlap it, since 99.6 is not below 99.5, but one starting at 99 does.
    const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.getMinX() < b.getMaxX() - 0.5f && b.getMinX() < a.getMaxX() - 0.5f &&
               a.getMinY() < b.getMaxY() - 0.5f && b.getMinY() < a.getMaxY() - 0.5f;
    };
    EXPECT_FALSE(overlap(button, list));
    // The list's own items, where they stand before scrolling; a cap or a hat sits on its bubble.
    std::vector<engine::Rect> items;
    for (engine::Node* child : desc->getChildren()) {
        const engine::Rect box = child->getBoundingBox();
        // A child centred within one point of an item already kept counts as part of it and is
        // left out. Only the first of such a stack is compared with the rest, so the order of the
        // children matters.
        const bool onAnother = std::any_of(items.begin(), items.end(), [&](const engine::Rect& other) {
            return std::abs(other.getMidX() - box.getMidX()) < 1.0f &&
                   std::abs(other.getMidY() - box.getMidY()) < 1.0f;
        });
        if (!onAnother) {
            items.push_back(box);
        }
    }
    // An empty or half-built list would pass the pair check below without testing much.
    ASSERT_GT(items.size(), 30u);
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j) {
            EXPECT_FALSE(overlap(items[i], items[j])) << "items " << i << " and " << j << " at y "
                                                      << items[i].getMidY() << ", " << items[j].getMidY();
        }
    }

    // Under the button the title picture shows its plain ground: no edge of the banner, a picture or a
    // caption (neighbouring pixels differ by no more than the gradient does).
    back->setVisible(false);
    // Hiding the button changes the pixels only once a new frame is drawn.
    harness.render();
    int edges = 0;
    for (int y = int(button.getMinY()) - 4; y <= int(button.getMaxY()) + 4; ++y) {
        // Looks 4 points beyond the button on each side, but starts no further left than 0, since
        // a button near the screen's edge would otherwise give negative coordinates.
        for (int x = std::max(0, int(button.getMinX()) - 4); x < int(button.getMaxX()) + 4; ++x) {
            const engine::Color4B a = harness.pixelAt(x, y);
            const engine::Color4B b = harness.pixelAt(x + 1, y);
            const engine::Color4B c = harness.pixelAt(x, y + 1);
            // The differences of the three channels are added up. A change of 8 in each gives 24
            // and still passes as gradient, while 9 in each gives 27 and counts as an edge.
            const int dx = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            const int dy = std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b);
            edges += (dx > 24 || dy > 24) ? 1 : 0;
        }
    }
    EXPECT_EQ(edges, 0) << "the back button sits on the title picture's drawing";
}

} // namespace
