// The achievement rules against a copy of the packaged database.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/endlevel_support.h"
#include "storage/AchieveManager.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

namespace {

using endleveltest::EndLevelTest;

// Calls the achievement rules directly and reads their marks back from the database. The rules
// object is a singleton, so a test starts from a known state by replacing or editing the database.
class AchieveRulesTest : public EndLevelTest {
protected:
    // Copies the packaged database to the place under the test's data root where the game looks
    // for it, which drops the marks and rows of the case before.
    void freshDatabase() { shelltest::copyPackagedDatabase(dataRoot.path() / "databases" / "bub"); }

    // Rows of three-star levels: `first` of world 1, the rest of world 2.
    void addThreeStarLevels(int first, int second) {
        // Both loops number their levels from 100 on; the gametype column, 1 or 2, is what tells
        // the worlds apart.
        for (int i = 0; i < first; ++i) {
            execute(DBUtil::formatSql("insert into bubbles (level,bestscore,star,gametype) values (%d,0,3,1)",
                                      100 + i));
        }
        for (int i = 0; i < second; ++i) {
            execute(DBUtil::formatSql("insert into bubbles (level,bestscore,star,gametype) values (%d,0,3,2)",
                                      100 + i));
        }
    }

    AchieveManager* rules = AchieveManager::getInstance();
};

// Every tier just below and at its bound.
TEST_F(AchieveRulesTest, EachRuleMarksTheBoundsItsValuePasses) {
    // One call of a rule and the complete list of achievement numbers expected to be reached after
    // it, in ascending order.
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<int> reached;
    };
    // Combo, destroyed and star rules mark the passed tiers together: a combo of 8 gives 9, 10 and
    // 11. The level rule marks only the tier its level falls in, so level 100 of world 2 gives 7
    // without 6. A world other than the two known ones marks nothing.
    const Case cases[] = {
        {"combo 3", [this] { rules->checkCombo(3); }, {}},
        {"combo 4", [this] { rules->checkCombo(4); }, {9}},
        {"combo 5", [this] { rules->checkCombo(5); }, {9}},
        {"combo 6", [this] { rules->checkCombo(6); }, {9, 10}},
        {"combo 7", [this] { rules->checkCombo(7); }, {9, 10}},
        {"combo 8", [this] { rules->checkCombo(8); }, {9, 10, 11}},
        {"999 destroyed",
         [this] {
             // This rule takes no argument and reads the stored total, so the total has to be set
             // before the call.
             KxConfig::getConfig()->setDestoryedBubbleCount(999);
             rules->checkDestoryBubbleCount();
         },
         {}},
        {"1000 destroyed",
         [this] {
             KxConfig::getConfig()->setDestoryedBubbleCount(1000);
             rules->checkDestoryBubbleCount();
         },
         {12}},
        {"19999 destroyed",
         [this] {
             KxConfig::getConfig()->setDestoryedBubbleCount(19999);
             rules->checkDestoryBubbleCount();
         },
         {12}},
        {"20000 destroyed",
         [this] {
             KxConfig::getConfig()->setDestoryedBubbleCount(20000);
             rules->checkDestoryBubbleCount();
         },
         {12, 13}},
        {"49999 destroyed",
         [this] {
             KxConfig::getConfig()->setDestoryedBubbleCount(49999);
             rules->checkDestoryBubbleCount();
         },
         {12, 13}},
        {"50000 destroyed",
         [this] {
             KxConfig::getConfig()->setDestoryedBubbleCount(50000);
             rules->checkDestoryBubbleCount();
         },
         {12, 13, 14}},
        {"world 2 level 29", [this] { rules->checkLevel(World2, 29); }, {}},
        {"world 2 level 30", [this] { rules->checkLevel(World2, 30); }, {6}},
        {"world 2 level 99", [this] { rules->checkLevel(World2, 99); }, {6}},
        {"world 2 level 100", [this] { rules->checkLevel(World2, 100); }, {7}},
        {"world 2 level 199", [this] { rules->checkLevel(World2, 199); }, {7}},
        {"world 2 level 200", [this] { rules->checkLevel(World2, 200); }, {8}},
        {"world 1 level 29", [this] { rules->checkLevel(World1, 29); }, {}},
        {"world 1 level 30", [this] { rules->checkLevel(World1, 30); }, {3}},
        {"world 1 level 99", [this] { rules->checkLevel(World1, 99); }, {3}},
        {"world 1 level 100", [this] { rules->checkLevel(World1, 100); }, {4}},
        {"world 1 level 199", [this] { rules->checkLevel(World1, 199); }, {4}},
        {"world 1 level 200", [this] { rules->checkLevel(World1, 200); }, {5}},
        {"another world", [this] { rules->checkLevel(static_cast<GameType>(3), 250); }, {}},
        {"no three-star level", [this] { rules->checkStar(); }, {}},
        {"one three-star level",
         [this] {
             addThreeStarLevels(1, 0);
             rules->checkStar();
         },
         {0}},
        {"19 three-star levels",
         [this] {
             // The star rule adds up both worlds: 10 and 9 make 19, one short of the second tier,
             // while 10 and 10 reach it.
             addThreeStarLevels(10, 9);
             rules->checkStar();
         },
         {0}},
        {"20 three-star levels over both worlds",
         [this] {
             addThreeStarLevels(10, 10);
             rules->checkStar();
         },
         {0, 1}},
        {"49 three-star levels",
         [this] {
             addThreeStarLevels(25, 24);
             rules->checkStar();
         },
         {0, 1}},
        {"50 three-star levels",
         [this] {
             addThreeStarLevels(25, 25);
             rules->checkStar();
         },
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // The marks stay in the database, so without a new copy a case would also see those of the
        // cases before it.
        freshDatabase();
        c.run();
        // Compares the whole list, so a mark too many fails as well as a missing one.
        EXPECT_EQ(reachedAchievements(), c.reached) << c.what;
        for (int idx : c.reached) {
            EXPECT_EQ(achieveState(idx), AchieveManager::kReached) << c.what;
        }
    }
}

TEST_F(AchieveRulesTest, ARuleNeverMovesAStateBack) {
    // State 2 is past the reached state 1. Running the rule must leave it at 2, still mark number
    // 10 for a combo of 6, and give the same result when run again.
    execute("update achieve set state = 2 where idx = 9");
    for (int run = 0; run < 2; ++run) {
        rules->checkCombo(6);
        EXPECT_EQ(achieveState(9), 2) << run;
        EXPECT_EQ(achieveState(10), 1) << run;
        EXPECT_EQ(reachedAchievements(), (std::vector<int>{9, 10})) << run;
    }
}

TEST_F(AchieveRulesTest, AMissingRowIsSkipped) {
    // A combo of 6 passes the tiers of 9 and 10. With row 10 gone the rule must still mark 9 and
    // must not create the row; achieveState answers -1 for a row that does not exist.
    execute("delete from achieve where idx = 10");
    rules->checkCombo(6);
    EXPECT_EQ(reachedAchievements(), (std::vector<int>{9}));
    EXPECT_EQ(achieveState(10), -1);
}

TEST_F(AchieveRulesTest, TheLevelRuleOpensTheDatabaseOnlyForALevelThatPassesABound) {
    // With the file gone, an attempt to open the database fails and is logged, so the log shows
    // whether the rule touched it.
    std::filesystem::remove(dataRoot.path() / "databases" / "bub");
    harness.step();
    // Both levels lie below the first bound of 30, so the rule must return without opening the
    // database.
    rules->checkLevel(World1, 29);
    rules->checkLevel(World2, 1);
    EXPECT_FALSE(harness.logContains("打开数据库失败"));
    // The counterpart: level 30 passes the bound, and the message now appears, which proves that
    // the silence before meant no access.
    rules->checkLevel(World1, 30);
    EXPECT_TRUE(harness.logContains("打开数据库失败"));
}

} // namespace
