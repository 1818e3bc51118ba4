// Achievements list: texts by language, plates and buttons by state, the reward paid once.
#include "menus_world.h"

#include "menus/AchieveLayer.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxTableView.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"
#include "engine/scene/TextLabel.h"

#include <gtest/gtest.h>

namespace {
// Polled by open(): the dispatcher has one switch for all input, so a tap is only meaningful once
// this returns true.
bool inputOn() {
    return engine::Director::getInstance()->getEventDispatcher()->isEnabled();
}

// Reward buttons are wide enough to be hit where the plate puts them.
const std::map<std::string, engine::Size> kSizes = {
    {"achieve_lock_bg.png", {660.0f, 110.0f}}, {"achieve_unlock_bg.png", {660.0f, 110.0f}},
    {"achieve_btn.png", {150.0f, 57.0f}},      {"achieve_btn_unable.png", {150.0f, 57.0f}},
    {"achieve_ok.png", {150.0f, 57.0f}},
};

// gtest builds a new fixture for each test, so each test has its own world. The layer pointer is
// null until open() has run, and the row helpers below go through it, so open() must come first.
class AchieveTest : public ::testing::Test {
protected:
    // Shows a new list in a new scene and points the helpers at it, so a second call in one test
    // reads a freshly built layer. The wait uses EXPECT because gtest's ASSERT macros need a
    // function that returns void.
    AchieveLayer* open() {
        engine::Scene* scene = engine::Scene::create();
        layer = AchieveLayer::create();
        scene->addChild(layer);
        world.harness.run(scene);
        world.harness.step();
        EXPECT_TRUE(stepUntil(world.harness, inputOn, 60));
        return layer;
    }
    engine::TableView* table() const { return layer->getTable()->getTableView(); }
    // Null while the row has no cell, which is how a row scrolled out of view looks; tests assert
    // on the row before reading it.
    engine::Node* plate(int row) const {
        engine::TableViewCell* cell = table()->cellAtIndex(row);
        return cell != nullptr ? cell->getChildByTag(0) : nullptr;
    }
    // Null as well when the plate's child with tag 2 is not a KxButton, so one check of this
    // result covers cell, plate and button.
    KxButton* button(int row) const {
        engine::Node* p = plate(row);
        return p != nullptr ? dynamic_cast<KxButton*>(p->getChildByTag(2)) : nullptr;
    }
    // Needs a row whose button exists. A child 6 of another type gives "?", which fails the
    // comparison with a readable value instead of crashing.
    std::string amount(int row) const {
        auto* label = dynamic_cast<engine::CharMapLabel*>(button(row)->getChildByTag(6));
        return label != nullptr ? label->getString() : std::string("?");
    }
    // Worked out at each call, so a tap after scrolling goes to where the button is now.
    engine::Vec2 buttonCentre(int row) const { return worldPosition(button(row)); }
    // Relative to the present offset: 12 moves on by twelve rows and -12 undoes it.
    void scrollTo(int rowsDown) { layer->getTable()->setRelativeOffsetItem(rowsDown); }

    MenusWorld world{kSizes};
    AchieveLayer* layer = nullptr;
};

// State 1 is earned but not taken, and 2 is taken. The single payment is checked after a second
// tap, after scrolling and after reopening, since each could bring back a button that pays again.
TEST_F(AchieveTest, AnEarnedRewardPaysOnceAndStaysTaken) {
    world.setAchieveState(0, 1);
    open();
    ASSERT_NE(button(0), nullptr);
    EXPECT_TRUE(showsFrame(plate(0), OUTGAMES.achieve_unlock_bg));
    EXPECT_TRUE(showsFrame(button(0), OUTGAMES.achieve_btn));
    EXPECT_EQ(amount(0), "200");
    // Taken as a baseline, so the checks hold for whatever balance the world starts with.
    const int coins = KxConfig::getConfig()->getCoins();
    // Sounds made while opening must not count among the clicks of the tap.
    world.clearSounds();

    // The checks follow without another step, so paying, marking and redrawing must all be
    // finished when the tap returns.
    world.harness.tap(buttonCentre(0));
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + 200);
    EXPECT_TRUE(world.harness.logContains("领取奖励金币 : 200"));
    EXPECT_EQ(world.clicksPlayed(), 1);
    EXPECT_TRUE(showsFrame(button(0), OUTGAMES.achieve_ok));
    EXPECT_FALSE(button(0)->getChildByTag(6)->isVisible());
    EXPECT_FALSE(button(0)->getChildByTag(7)->isVisible());
    EXPECT_EQ(world.achieveState(0), 2);
    // Stored with the row, so a process killed now keeps both.
    engine::Preferences::instance().load();
    // The default of 0 makes this fail if the coins were changed in memory but never stored.
    EXPECT_EQ(engine::Preferences::instance().getInt(KxConfig::kKeyCoin, 0), coins + 200);

    // The button keeps its place after payment, so this hits the same spot; the step gives a
    // delayed payment time to show up.
    world.harness.tap(buttonCentre(0));
    world.harness.step();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + 200);

    // Out of view and back.
    scrollTo(12);
    world.harness.step();
    // Shows that row 0 really lost its cell, so the button checked after scrolling back has been
    // filled again from the row's state.
    EXPECT_EQ(table()->cellAtIndex(0), nullptr);
    scrollTo(-12);
    world.harness.step(2);
    ASSERT_NE(button(0), nullptr);
    EXPECT_TRUE(showsFrame(button(0), OUTGAMES.achieve_ok));
    EXPECT_FALSE(button(0)->getChildByTag(6)->isVisible());
    world.harness.tap(buttonCentre(0));
    world.harness.step();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + 200);

    // Opened again.
    open();
    // This button belongs to the second layer, so the taken look has to come from stored state and
    // not from the first layer.
    ASSERT_NE(button(0), nullptr);
    EXPECT_TRUE(showsFrame(button(0), OUTGAMES.achieve_ok));
    EXPECT_FALSE(button(0)->getChildByTag(7)->isVisible());
    world.harness.tap(buttonCentre(0));
    world.harness.step();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + 200);
}

// The coins depend on the row being marked: if the mark fails, paying anyway would let the same
// reward be collected again and again.
TEST_F(AchieveTest, ARewardTheDatabaseCannotMarkPaysNothingAndStaysOnOffer) {
    world.setAchieveState(0, 1);
    // Must come after the state is set, because the trigger makes SQLite abort any update of the
    // table, including the one that marks the reward as taken.
    world.execute(
        "create trigger no_taking before update on achieve begin select raise(abort, 'full'); end;");
    open();
    const int coins = KxConfig::getConfig()->getCoins();
    // Several attempts show that a failed one neither pays nor uses up the button.
    for (int attempt = 0; attempt < 3; ++attempt) {
        world.harness.tap(buttonCentre(0));
        world.harness.step();
    }
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins);
    engine::Preferences::instance().load();
    // The default is the old balance, so a key that was never stored passes and only a wrongly
    // stored amount fails.
    EXPECT_EQ(engine::Preferences::instance().getInt(KxConfig::kKeyCoin, coins), coins);
    EXPECT_TRUE(world.harness.logContains("the reward of achievement 0 is not paid"));
    EXPECT_FALSE(world.harness.logContains("领取奖励金币"));
    EXPECT_EQ(world.achieveState(0), 1);
    EXPECT_TRUE(showsFrame(button(0), OUTGAMES.achieve_btn));

    // The list is not reopened: the button that failed three times has to pay as soon as the row
    // can be updated.
    world.execute("drop trigger no_taking");
    world.harness.tap(buttonCentre(0));
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + 200);
    EXPECT_EQ(world.achieveState(0), 2);
}

TEST_F(AchieveTest, AReopenedListShowsTheTakenReward) {
    // The reward is taken before the list exists, so the look comes from the stored state alone,
    // with no tap in this layer.
    world.setAchieveState(3, 2);
    open();
    ASSERT_NE(button(3), nullptr);
    EXPECT_TRUE(showsFrame(plate(3), OUTGAMES.achieve_unlock_bg));
    EXPECT_TRUE(showsFrame(button(3), OUTGAMES.achieve_ok));
    EXPECT_FALSE(button(3)->getChildByTag(7)->isVisible());
    const int coins = KxConfig::getConfig()->getCoins();
    world.harness.tap(buttonCentre(3));
    world.harness.step();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins);
}

TEST_F(AchieveTest, TheLastAchievementPays4000) {
    world.setAchieveState(14, 1);
    open();
    // Row 14 needs a cell before its button can be read or tapped, so the list first moves on by
    // six rows.
    scrollTo(6);
    world.harness.step();
    ASSERT_NE(button(14), nullptr);
    EXPECT_EQ(amount(14), "4000");
    const int coins = KxConfig::getConfig()->getCoins();
    world.harness.tap(buttonCentre(14));
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + 4000);
    EXPECT_EQ(world.achieveState(14), 2);
}

TEST_F(AchieveTest, ANotYetEarnedRewardShowsItsAmountAndIgnoresTouches) {
    // No state is set for row 1, so it shows what an untouched row looks like.
    open();
    ASSERT_NE(button(1), nullptr);
    EXPECT_TRUE(showsFrame(plate(1), OUTGAMES.achieve_lock_bg));
    EXPECT_TRUE(showsFrame(button(1), OUTGAMES.achieve_btn_unable));
    EXPECT_TRUE(button(1)->getChildByTag(6)->isVisible());
    EXPECT_EQ(amount(1), "500");
    const int coins = KxConfig::getConfig()->getCoins();
    world.clearSounds();
    // Press and release are sent separately so that the colour can be read while the finger is
    // down.
    world.harness.touchDown(buttonCentre(1));
    EXPECT_EQ(button(1)->getColor(), engine::Color3B::WHITE); // no pressed look
    world.harness.touchUp(buttonCentre(1));
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins);
    EXPECT_EQ(world.clicksPlayed(), 0);
}

// The id column decides the row and idx names the achievement. With achievement 14 on row 0, a
// lookup by row number would show or pay 200 where 4000 is due, and achievement 0 moves to row 1.
TEST_F(AchieveTest, TheAmountShownIsTheAmountPaidWhateverTheRowOrder) {
    // Achievement 14 shown first.
    world.execute("update achieve set id = 0 where idx = 14");
    world.setAchieveState(14, 1);
    open();
    ASSERT_NE(button(0), nullptr);
    EXPECT_EQ(amount(0), "4000");
    EXPECT_EQ(amount(1), "200");
    const int coins = KxConfig::getConfig()->getCoins();
    world.harness.tap(buttonCentre(0));
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), coins + 4000);
}

TEST_F(AchieveTest, TextsFollowTheLanguage) {
    struct Case {
        int language;
        const char* first;
        // Compared with the text at index 14, counting from 0.
        const char* fourteenth;
    };
    const Case cases[] = {
        {1, "第一次获得3颗星", "共消去 50000 个球"},
        {0, "The first time get 3 stars.", "Destroy 50000 bubbles."},
        {9, "The first time get 3 stars.", "Destroy 50000 bubbles."},
    };
    for (const Case& c : cases) {
        // Set before the layer is created, because its texts are read straight after creation.
        Res::getInstance()->language = c.language;
        AchieveLayer* texts = AchieveLayer::create();
        ASSERT_NE(texts, nullptr);
        EXPECT_EQ(texts->getTexts()[0], c.first) << c.language;
        EXPECT_EQ(texts->getTexts()[14], c.fourteenth) << c.language;
        // Entries 13 and 14 differ only in the number, 20000 against 50000, so checking both
        // catches a list shifted by one.
        EXPECT_EQ(texts->getTexts()[13], c.language == 1 ? "共消去 20000 个球" : "Destroy 20000 bubbles.");
    }
    // Res is shared, and the loop leaves 9 in it; the list opened next must start from 0.
    Res::getInstance()->language = 0;
    open();
    auto* text = dynamic_cast<engine::TextLabel*>(plate(0)->getChildByTag(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "The first time get 3 stars.");
}
} // namespace
