// Level list: unlocked and locked rows, the opening offset, touch launch and its guard, slides.
#include "menus_world.h"

#include "loading/GameLoading.h"
#include "menus/LevelLayer.h"
#include "overlays/Notice.h"
#include "resources/Res.h"
#include "toolkit/KxTableView.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Opens the level list over rows written by each test and checks what the table shows and how it
// reacts to taps and the wheel. A test first fills the database, then calls open() and waits for
// input, since the rows slide in with input off. Helpers reach a row through the table's cell, its
// plate and the plate's tagged children, so they work just for cells the table holds at that
// moment. Expected positions come from the list's top edge at 1150 and a row height of 117.
constexpr float kListTop = 100.0f + 1050.0f;
constexpr float kRow = 117.0f;

// The centre of the plate of the k-th row from the top of the list.
float rowFromTopY(int k) {
    // Row k ends (k + 1) rows below the top, and its plate is centred 58 above that. Row 0 gives
    // 1150 - 117 + 58 = 1091 and row 3 gives 1150 - 468 + 58 = 740.
    return kListTop - static_cast<float>(k + 1) * kRow + 58.0f;
}

bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

class LevelTest : public ::testing::Test {
protected:
    // Returns after one frame, while the rows are still sliding and input is off. A second call
    // runs a new scene and points `list` at the new layer, so the helpers below follow the latest
    // list.
    LevelLayer* open(GameType type) {
        engine::Scene* scene = engine::Scene::create();
        list = LevelLayer::createLevelLayer(type);
        scene->addChild(list);
        world.harness.run(scene);
        world.harness.step();
        return list;
    }
    void waitForInput() { ASSERT_TRUE(stepUntil(world.harness, inputOn, 60)); }

    engine::TableView* table() const { return list->getTable()->getTableView(); }
    // Null when the table holds no cell for the row, as for one scrolled well out of view; tests
    // assert on it before they use the plate.
    engine::Node* plate(int idx) const {
        engine::TableViewCell* cell = table()->cellAtIndex(idx);
        return cell != nullptr ? cell->getChildByTag(0) : nullptr;
    }
    // Tag 1 is the level number and tag 2 the best score. The cast also gives null when the child
    // is not a label.
    engine::CharMapLabel* label(int idx, int tag) const {
        engine::Node* p = plate(idx);
        return p != nullptr ? dynamic_cast<engine::CharMapLabel*>(p->getChildByTag(tag)) : nullptr;
    }
    // The centre of a row's plate on the screen, while the row is in view.
    engine::Vec2 rowCentre(int idx) const { return worldPosition(plate(idx)); }
    // Counts lines equal to the whole text, so "level : 5" does not match "level : 50".
    int countLog(const std::string& line) const {
        const auto& lines = world.harness.log();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    MenusWorld world;
    LevelLayer* list = nullptr;
};

TEST_F(LevelTest, UnlockedRowsShowScoreAndStarsAndTheRestAreLocked) {
    world.unlockLevels(World1, 3, {1200, 800, 50}, {3, 1, 0});
    open(World1);
    waitForInput();
    EXPECT_EQ(list->getUnlockMaxLevel(), 3);
    EXPECT_TRUE(world.harness.logContains("mUnlockMaxLevel:3"));
    EXPECT_TRUE(world.harness.logContains("mLevelItems.size : 3"));

    const char* scores[] = {"1200", "800", "50"};
    // In the order of the star counts 3, 1, 0 passed to unlockLevels above.
    const std::string* stars[] = {&OUTGAMES.level_progress_star_3, &OUTGAMES.level_progress_star_1,
                                  &OUTGAMES.level_progress_star_0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(plate(i), nullptr) << i;
        EXPECT_TRUE(showsFrame(plate(i), OUTGAMES.level_item_enable_bg)) << i;
        EXPECT_TRUE(label(i, 1)->isVisible());
        EXPECT_EQ(label(i, 1)->getString(), std::to_string(i + 1));
        EXPECT_FLOAT_EQ(label(i, 1)->getScale(), 0.7f);
        EXPECT_EQ(label(i, 2)->getString(), scores[i]);
        EXPECT_TRUE(showsFrame(plate(i)->getChildByTag(3), *stars[i])) << i;
    }
    // Nine rows nearly fill the list (1050 / 117 is about 8.97), so rows 3 to 7 are fully in view
    // without scrolling.
    for (int i = 3; i < 8; ++i) {
        ASSERT_NE(plate(i), nullptr) << i;
        EXPECT_TRUE(showsFrame(plate(i), OUTGAMES.level_item_disable_bg)) << i;
        EXPECT_FALSE(label(i, 1)->isVisible());
        EXPECT_EQ(label(i, 2)->getString(), "0");
        EXPECT_TRUE(showsFrame(plate(i)->getChildByTag(3), OUTGAMES.level_progress_star_0));
    }
    // Opens at the top: row 0 fills the top of the list.
    EXPECT_NEAR(rowCentre(0).y, rowFromTopY(0), 0.5f);
}

TEST_F(LevelTest, TwelveLevelsOpenScrolledByEightRows) {
    world.unlockLevels(World2, 12);
    open(World2);
    waitForInput();
    ASSERT_NE(plate(8), nullptr);
    EXPECT_NEAR(rowCentre(8).y, rowFromTopY(0), 0.5f);  // level 9 on top
    EXPECT_NEAR(rowCentre(11).y, rowFromTopY(3), 0.5f); // level 12 fourth
    // Two rows above the top one, so its cell is no longer held.
    EXPECT_EQ(table()->cellAtIndex(6), nullptr);
}

// The mouse wheel over the list drags it like a finger, within its ends; a panel over the list
// takes the wheel itself.
TEST_F(LevelTest, TheWheelDragsTheListWithinItsEnds) {
    world.unlockLevels(World1, 12);
    open(World1);
    waitForInput();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const engine::Vec2 overList{360.0f, 600.0f};
    // Twelve levels open with level 9 on top, which leaves room to scroll both ways.
    const float start = table()->getContentOffset().y;
    dispatcher->dispatchWheel(overList, -kRow); // a notch away from the player: earlier rows
    EXPECT_NEAR(table()->getContentOffset().y, start - kRow, 0.5f);
    EXPECT_NEAR(rowCentre(7).y, rowFromTopY(0), 0.5f) << "level 8 on top";
    // A thousand rows is far more than the list has, so the offset must stop at its limit.
    dispatcher->dispatchWheel(overList, -1000 * kRow);
    EXPECT_NEAR(table()->getContentOffset().y, table()->minContainerOffset().y, 0.5f) << "stops at the top";
    dispatcher->dispatchWheel(overList, 1000 * kRow);
    EXPECT_NEAR(table()->getContentOffset().y, table()->maxContainerOffset().y, 0.5f) << "and at the bottom";
    // y 1250 lies above the list's top at 1150. The wheel turns back toward earlier rows because
    // the list rests at its other end, where a further turn onward would be stopped anyway and
    // prove nothing.
    dispatcher->dispatchWheel({360.0f, 1250.0f}, -kRow);
    EXPECT_NEAR(table()->getContentOffset().y, table()->maxContainerOffset().y, 0.5f) << "not over the list";

    ASSERT_NE(Notice::panel("BEST TOTALS", "Classic: no score yet"), nullptr);
    dispatcher->dispatchWheel(overList, -kRow);
    EXPECT_NEAR(table()->getContentOffset().y, table()->maxContainerOffset().y, 0.5f) << "under a panel";
}

TEST_F(LevelTest, ANearlyFinishedWorldOpensOnItsLastRowsWithoutABlankPastTheEnd) {
    // With 296 levels open, three rows above the last unlocked one would put level 293 on top and
    // level 300 at 272, leaving a gap of 114 below its plate. The offset must therefore stop where
    // row 299 is centred at 158, which puts level 296 at 158 + 4 * 117 = 626.
    for (int unlocked : {296, 297, 300}) {
        SCOPED_TRACE(::testing::Message() << unlocked << " levels open");
        // The three rounds share one database, so the rows of the round before have to go first.
        world.execute("delete from bubbles where gametype = 1");
        // The recursive query counts from 1 to `unlocked` and inserts those levels in a single
        // statement.
        world.execute("with recursive n(l) as (select 1 union all select l + 1 from n where l < " +
                      std::to_string(unlocked) +
                      ") insert into bubbles (level,bestscore,star,gametype) select l, 0, 0, 1 from n");
        open(World1);
        waitForInput();
        ASSERT_NE(plate(unlocked - 1), nullptr) << "the last unlocked row is in view";
        // Both edges of the plate, 58 either way from its centre, must lie between the list's
        // bottom at 100 and its top, with half a unit of tolerance.
        EXPECT_GE(rowCentre(unlocked - 1).y - 58.0f, 100.0f - 0.5f);
        EXPECT_LE(rowCentre(unlocked - 1).y + 58.0f, kListTop + 0.5f);
        ASSERT_NE(plate(299), nullptr);
        EXPECT_NEAR(rowCentre(299).y, 100.0f + 58.0f, 0.5f) << "level 300 rests on the list's bottom";
    }
}

TEST_F(LevelTest, AWorldWithoutRowsOpensLevelOne) {
    open(World2);
    waitForInput();
    EXPECT_TRUE(world.harness.logContains("no level row for game type 2: level 1 opens without a score"));
    EXPECT_EQ(list->getUnlockMaxLevel(), 1);
    EXPECT_TRUE(showsFrame(plate(0), OUTGAMES.level_item_enable_bg));
    EXPECT_EQ(label(0, 2)->getString(), "0");
    EXPECT_TRUE(showsFrame(plate(0)->getChildByTag(3), OUTGAMES.level_progress_star_0));
    EXPECT_TRUE(showsFrame(plate(1), OUTGAMES.level_item_disable_bg));
}

TEST_F(LevelTest, ADamagedTableShowsEachRowByItsLevel) {
    world.execute("insert into bubbles (level,bestscore,star,gametype) values (1,10,2,1)");
    world.execute("insert into bubbles (level,bestscore,star,gametype) values (2,20,9,1)");
    world.execute("insert into bubbles (level,bestscore,star,gametype) values (5,50,3,1)");
    // The largest 32-bit int as a level. It must be ignored, or the unlocked maximum would follow
    // it instead of staying at 5.
    world.execute("insert into bubbles (level,bestscore,star,gametype) values (2147483647,0,0,1)");
    // Written after level 5 and with a score too big for an int: the row must still land at index
    // 2, and its score is shown as 2147483647.
    world.execute("insert into bubbles (level,bestscore,star,gametype) values (3,99999999999,1,1)");
    open(World1);
    waitForInput();
    EXPECT_EQ(list->getUnlockMaxLevel(), 5);
    EXPECT_TRUE(world.harness.logContains("a row for level 2147483647 ignored"));
    EXPECT_TRUE(showsFrame(plate(1)->getChildByTag(3), OUTGAMES.level_progress_star_3)); // 9 stars read as 3
    EXPECT_EQ(label(2, 2)->getString(), "2147483647");
    // Level 4 has no row but lies below the highest unlocked level, so it is open with score 0.
    EXPECT_TRUE(showsFrame(plate(3), OUTGAMES.level_item_enable_bg));
    EXPECT_EQ(label(3, 2)->getString(), "0");
    EXPECT_EQ(label(4, 2)->getString(), "50");
    EXPECT_TRUE(showsFrame(plate(4)->getChildByTag(3), OUTGAMES.level_progress_star_3));
    EXPECT_TRUE(showsFrame(plate(5), OUTGAMES.level_item_disable_bg));
}

TEST_F(LevelTest, ALockedRowOnlyLogs) {
    world.unlockLevels(World1, 3);
    open(World1);
    waitForInput();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    world.clearSounds();
    world.harness.tap(rowCentre(4));
    world.harness.step(20);
    // The touch reaches the cell, which logs its index, but the launch stops before the click
    // sound and the "level" line.
    EXPECT_TRUE(world.harness.logContains("cell->idx : 4"));
    EXPECT_EQ(world.clicksPlayed(), 0);
    EXPECT_EQ(countLog("level : 5"), 0);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(LevelTest, TwoQuickTouchesStartTheLevelOnce) {
    world.unlockLevels(World1, 3);
    open(World1);
    waitForInput();
    world.clearSounds();
    const engine::Vec2 row = rowCentre(1);
    engine::Scene* listScene = engine::Director::getInstance()->getRunningScene();
    world.harness.tap(row);
    world.harness.step(2);
    // The first tap turns the table's touch off, which is what keeps the second tap from reaching
    // the row.
    EXPECT_FALSE(table()->isTouchEnabled());
    world.harness.tap(row);

    // The first scene after the list holds the game loading screen of that level.
    GameLoading* loading = nullptr;
    for (int frame = 0; frame < 30 && loading == nullptr; ++frame) {
        world.harness.step();
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene != listScene) {
            loading = findNode<GameLoading>(scene);
            // Asserted on the first frame with a different scene, so another scene slipped in
            // between would fail the test.
            ASSERT_NE(loading, nullptr);
        }
    }
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLevel(), 2);
    EXPECT_EQ(loading->getGameType(), World1);
    EXPECT_EQ(world.clicksPlayed(), 1);
    EXPECT_EQ(countLog("cell->idx : 1"), 1);
    EXPECT_EQ(countLog("level : 2"), 1);
}

TEST_F(LevelTest, LevelsFromOneHundredOnAreNumberedSmaller) {
    world.unlockLevels(World1, 100);
    open(World1);
    waitForInput();
    ASSERT_NE(label(99, 1), nullptr);
    EXPECT_EQ(label(99, 1)->getString(), "100");
    EXPECT_FLOAT_EQ(label(99, 1)->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(label(98, 1)->getScale(), 0.7f);
    // The size changes at index 99, which is level 100; index 98 is level 99 and keeps 0.7.
    EXPECT_FLOAT_EQ(label(100, 1)->getScale(), 0.6f); // locked: hidden, but sized alike

    // Past the table's spare cells every call builds a new one.
    engine::TableViewCell* fresh = nullptr;
    for (int i = 0; i < 16; ++i) {
        fresh = list->tableCellAtIndex(table(), 99);
    }
    // Read from the returned cell itself, because label() would look at the cell the table shows
    // for row 99.
    auto* freshNumber = dynamic_cast<engine::CharMapLabel*>(fresh->getChildByTag(0)->getChildByTag(1));
    ASSERT_NE(freshNumber, nullptr);
    EXPECT_EQ(freshNumber->getString(), "100");
    EXPECT_FLOAT_EQ(freshNumber->getScale(), 0.6f);

    // Reused cells going back up take the larger size again.
    list->getTable()->setRelativeOffsetItem(-96);
    ASSERT_NE(label(0, 1), nullptr);
    EXPECT_FLOAT_EQ(label(0, 1)->getScale(), 0.7f);
}

TEST_F(LevelTest, RowsSlideInFromAlternateSidesWithInputOff) {
    world.unlockLevels(World1, 3);
    open(World1);
    EXPECT_FALSE(inputOn());
    // Kept from before the slide, so the same cells are checked at their start and at rest.
    const auto cells = table()->heldCells();
    ASSERT_GE(cells.size(), 9u);
    // Even rows wait left of the screen and odd ones right of its 720 width.
    EXPECT_LT(cells[0]->getChildByTag(0)->getPositionX(), 0.0f);
    EXPECT_GT(cells[1]->getChildByTag(0)->getPositionX(), 720.0f);
    // Input is still off here and must come on within ten more frames, which pins the slide's
    // length from both sides.
    world.harness.step(30);
    EXPECT_FALSE(inputOn());
    ASSERT_TRUE(stepUntil(world.harness, inputOn, 10));
    for (engine::TableViewCell* cell : cells) {
        EXPECT_FLOAT_EQ(cell->getChildByTag(0)->getPositionX(), 339.0f);
    }
    EXPECT_NEAR(list->getChildByTag(6)->getPositionY(), 1265.0f, 0.01f);
    EXPECT_NEAR(list->getChildByTag(5)->getPositionY(), 1210.0f, 0.01f);
}
} // namespace
