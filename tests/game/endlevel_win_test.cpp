// Winning a level: the key's flight, the win dialog's rating, what it records and its count-up.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "board/ShootManager.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Sprite.h"
#include "game/endlevel_support.h"
#include "matching/Combo.h"
#include "overlays/WinLayer.h"
#include "resources/Res.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

namespace {

using endleveltest::EndLevelTest;
using endleveltest::LevelRow;

// Buttons of the win dialog on screen: the panel (560 x 600 here) is centred at (360, 690).
const engine::Vec2 kHome{80.0f + 114.0f, 390.0f + 133.0f};
// The panel's lower left corner is (360 - 280, 690 - 300) = (80, 390). Adding the button's place
// on the panel puts this one at (360, 523) and the next at (527, 523).
const engine::Vec2 kReplay{80.0f + 280.0f, 390.0f + 133.0f};
const engine::Vec2 kNext{80.0f + 447.0f, 390.0f + 133.0f};

class WinTest : public EndLevelTest {
protected:
    // Returns the first key in the board's index, or null when the level has none.
    Bubble* findKey() const {
        for (const BubbleIndex::Entry& entry : board()->getBubbleIndex()) {
            if (entry.bubble->getType() == Key) {
                return entry.bubble;
            }
        }
        return nullptr;
    }

    // Frames from the call until the win dialog is on the play scene.
    int framesUntilWinDialog(int limit = 400) {
        // The dialog is looked for after each step, so the first frame counts as 1. A result of -1
        // means it did not appear within the limit.
        for (int frame = 1; frame <= limit; ++frame) {
            harness.step();
            if (winLayer() != nullptr) {
                return frame;
            }
        }
        return -1;
    }

    std::string scoreText(WinLayer* dialog) const { return labelText(dialog, WinLayer::kScoreLabelTag); }
    static std::string labelText(WinLayer* dialog, int tag) {
        auto* label = static_cast<engine::CharMapLabel*>(dialog->getPanel()->getChildByTag(tag));
        return label != nullptr ? label->getString() : "<none>";
    }
    static bool bonusShown(WinLayer* dialog) {
        return dialog->getPanel()->getChildByTag(WinLayer::kBonusLabelTag)->isVisible();
    }
    static bool counting(WinLayer* dialog) {
        // The dialog counts its bonus from its scheduled frame update, so the count is over once
        // that update is no longer scheduled.
        return engine::Director::getInstance()->getScheduler()->isUpdateScheduled(dialog);
    }
    engine::Node* runningScene() const { return engine::Director::getInstance()->getRunningScene(); }
};

TEST_F(WinTest, AReachedKeyBurstsTheOthersAndFliesForTheirCount) {
    struct Case {
        int level;
        size_t others;
        float flight;
    };
    // 2.4 s for 30 bubbles is 0.08 s each. Five at that rate would take 0.4 s, yet a full second
    // is expected, so the second case covers a short count that still gets a longer flight.
    for (const Case& c : {Case{2, 30, 2.4f}, Case{3, 5, 1.0f}}) {
        startGame(World1, c.level);
        BubbleMap* map = board();
        // An empty node under the arrow bar's tag makes sure there is something for the win to
        // remove; otherwise the null check after the win could pass without any removal.
        map->addChild(engine::Node::create(), 0, BubbleMap::kArrowBarTag);
        Bubble* key = findKey();
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(map->getBubbleIndex().size(), c.others + 1);
        clearSounds();

        map->entermainGameWin(key);
        EXPECT_TRUE(harness.logContains("game win........"));
        EXPECT_EQ(map->getState(), Won);
        // With its update unscheduled, a won board no longer runs the per-frame check that could
        // find a loss.
        EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isUpdateScheduled(map));
        EXPECT_EQ(map->getChildByTag(BubbleMap::kArrowBarTag), nullptr);
        EXPECT_EQ(map->getBubbleIndex().size(), 1u) << "only the key stays";
        // A second win call must change nothing, and the single win sound shows that it did not
        // start the ending again.
        map->entermainGameWin(key);
        EXPECT_EQ(soundsPlayed(kSoundWin), 1);

        // The flight begins after 0.04 s, which is 2.4 frames, so the third frame is the first to
        // show the flying sprite in place of the key.
        harness.step(3);
        const auto keySprites = spritesShowing(map->getBubbleLayer(), INGAMES.key_animation);
        ASSERT_EQ(keySprites.size(), 1u);
        EXPECT_EQ(keySprites[0]->getLocalZOrder(), 100);
        EXPECT_FALSE(key->isVisible());

        // For level 2 this is (0.04 + 2.4) * 60 = 146.4, rounded to 146 frames; for level 3 it is
        // 62.4, rounded to 62. The three frames already stepped are added to the measured wait.
        const int expected = static_cast<int>(std::lround((0.04f + c.flight) * 60.0f));
        const int frames = 3 + framesUntilWinDialog();
        EXPECT_NEAR(frames, expected, 2) << "level " << c.level;
        EXPECT_EQ(winLayer()->getLocalZOrder(), 3);
        EXPECT_TRUE(harness.logContains("开始显示游戏过关"));
        EXPECT_TRUE(spritesShowing(map->getBubbleLayer(), INGAMES.key_animation).empty());
    }
}

TEST_F(WinTest, TheKeySpinsAndGrowsTowardTheCentre) {
    startGame(World1, 3);
    board()->entermainGameWin(findKey());
    harness.step(3 + 30); // half of the one-second flight
    const auto sprites = spritesShowing(board()->getBubbleLayer(), INGAMES.key_animation);
    ASSERT_EQ(sprites.size(), 1u);
    // 360 degrees over 30 frames is 12 a frame, so a tolerance of 15 allows for about one frame of
    // drift.
    EXPECT_NEAR(sprites[0]->getRotation(), 360.0f, 15.0f);
    EXPECT_NEAR(sprites[0]->getScaleX(), 2.0f, 0.05f);
    harness.step(29); // within a frame's travel of the end
    // The sprite is a child of the bubble layer, so the layer's own position is added before
    // comparing with the screen centre at (360, 640).
    const engine::Vec2 screen = sprites[0]->getPosition() + board()->getBubbleLayer()->getPosition();
    EXPECT_NEAR(screen.x, 360.0f, 7.0f);
    EXPECT_NEAR(screen.y, 640.0f, 7.0f);
}

TEST_F(WinTest, FortyBubblesInTenShotsCountAnEightyPointBonusUp) {
    startGame(World1, 1);
    ASSERT_EQ(game->getTotalBubbleCount(), 40);
    ShootManager::shareShootManager()->setShotCount(10);
    board()->entermainGameWin(findKey());
    ASSERT_GT(framesUntilWinDialog(), 0);
    WinLayer* dialog = winLayer();
    // Read after the dialog has opened but before any further frame, so this is the score the
    // count-up starts from, with the points of the burst bubbles already in it.
    const int score = game->getScore();
    EXPECT_TRUE(harness.logContains("发射球的个数:10"));
    EXPECT_EQ(dialog->getBonus(), 80);
    EXPECT_EQ(scoreText(dialog), std::to_string(score));
    EXPECT_EQ(labelText(dialog, WinLayer::kBonusLabelTag), "+80");

    clearSounds();
    std::vector<int> awardFrames;
    // Each frame moves one point from the bonus to the score: after frame 30 the labels show score
    // + 30 and "+50". Stopping at 79 leaves one point, so the moment the count ends can be checked
    // by itself.
    for (int frame = 1; frame <= 79; ++frame) {
        harness.step();
        // The number of sounds since clearSounds is compared with the frames noted so far, so a
        // frame is noted when it brings a new sound.
        if (soundsPlayed(kSoundAwardScore) > static_cast<int>(awardFrames.size())) {
            awardFrames.push_back(frame);
        }
        ASSERT_EQ(scoreText(dialog), std::to_string(score + frame)) << frame;
        ASSERT_EQ(labelText(dialog, WinLayer::kBonusLabelTag), "+" + std::to_string(80 - frame)) << frame;
    }
    std::vector<int> everyFourth;
    // The award sound is due on frames 1, 5, 9 and so on up to 77, which makes 20 sounds for 80
    // points.
    for (int frame = 1; frame <= 79; frame += 4) {
        everyFourth.push_back(frame);
    }
    EXPECT_EQ(awardFrames, everyFourth);
    EXPECT_TRUE(bonusShown(dialog));
    EXPECT_TRUE(counting(dialog));

    // The eightieth frame moves the last point, hides the bonus and ends the count.
    harness.step();
    EXPECT_EQ(scoreText(dialog), std::to_string(score + 80));
    EXPECT_FALSE(bonusShown(dialog));
    EXPECT_FALSE(counting(dialog));
    // The stored best includes the bonus. Three stars for 40 bubbles need at least 40 * 250 =
    // 10000 points, and the win also adds level 2 with no score.
    EXPECT_EQ(levelRows(World1), (std::vector<LevelRow>{{1, score + 80, 3}, {2, 0, 0}}));
    EXPECT_EQ(dialog->getBestScore(), score + 80);

    // The stars come one every half second and land on their slots.
    harness.step(2 * 30 + 20);
    // The 80 frames just run are two waits of 30 between the three stars, plus 20 for the last one
    // to land.
    const auto stars = spritesShowing(dialog, INGAMES.win_star);
    ASSERT_EQ(stars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(stars[i]->isVisible());
        EXPECT_FLOAT_EQ(stars[i]->getPositionX(), 210.0f + 150.0f * i);
        EXPECT_FLOAT_EQ(stars[i]->getPositionY(), 660.0f);
        EXPECT_FLOAT_EQ(stars[i]->getScaleX(), 1.0f);
    }
    EXPECT_EQ(soundsPlayed(kSoundStarLevelBomb), 3);
}

TEST_F(WinTest, WithoutABonusTheScoreStandsAndTheStarsStartAfterOneFrame) {
    startGame(World1, 1);
    // A thousand shots bring the bonus down to 0, so the score passed in is the final total. 8000
    // is exactly 200 a bubble, the threshold for two stars.
    WinLayer* dialog = openWinDialog(40 * 200, 1000);
    EXPECT_EQ(dialog->getBonus(), 0);
    EXPECT_EQ(dialog->getStars(), 2);
    harness.step();
    EXPECT_EQ(scoreText(dialog), "8000");
    EXPECT_FALSE(bonusShown(dialog));
    EXPECT_FALSE(counting(dialog));
    const auto stars = spritesShowing(dialog, INGAMES.win_star);
    // Both star sprites exist from the start, and the second stays hidden until its turn.
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_TRUE(stars[0]->isVisible());
    EXPECT_FALSE(stars[1]->isVisible());
    EXPECT_EQ(soundsPlayed(kSoundAwardScore), 0);
}

TEST_F(WinTest, AWinBeforeAnyCountedShotCountsAsOneShot) {
    startGame(World1, 1);
    WinLayer* dialog = openWinDialog(0, 0);
    // No counted shot earns 8000, a hundred times the 80 that ten shots earn on the same level.
    // These figures fit a bonus that falls with the square of the shots.
    EXPECT_EQ(dialog->getBonus(), 40 * 200);
}

TEST_F(WinTest, StarThresholdsAreInclusive) {
    startGame(World1, 1);
    const int n = 40;
    struct Case {
        int total;
        int stars;
    };
    // With 40 bubbles the thresholds are 6000, 8000 and 10000, so 5999 earns no star and 6000
    // earns one. The totals must rise, because every dialog writes to the same row and a lower
    // score would not replace the best already stored there.
    for (const Case& c : {Case{n * 150 - 1, 0}, Case{n * 150, 1}, Case{n * 200 - 1, 1}, Case{n * 200, 2},
                          Case{n * 250 - 1, 2}, Case{n * 250, 3}}) {
        WinLayer* dialog = openWinDialog(c.total, 1000);
        EXPECT_EQ(dialog->getStars(), c.stars) << c.total;
        EXPECT_EQ(levelRows(World1).front(), (LevelRow{1, c.total, c.stars})) << c.total;
        dialog->removeFromParent();
    }
}

TEST_F(WinTest, TheHighestUnlockedLevelUnlocksTheNextEvenBelowTheBest) {
    execute("update bubbles set bestscore = 99999 , star = 3  where level = 1 and gametype = 1;");
    startGame(World1, 1);
    WinLayer* dialog = openWinDialog(5000, 1000);
    EXPECT_TRUE(harness.logContains("maxLevel : 1"));
    EXPECT_TRUE(harness.logContains("插入新的关卡"));
    // Saving a best score and unlocking a level are separate: 5000 does not beat 99999, so the row
    // stays and nothing is submitted, but level 1 is the highest unlocked and level 2 is still
    // added.
    EXPECT_EQ(levelRows(World1), (std::vector<LevelRow>{{1, 99999, 3}, {2, 0, 0}}));
    EXPECT_TRUE(submissions.empty());
    EXPECT_EQ(dialog->getBestScore(), 99999);
    bool bestShown = false;
    for (engine::Node* child : dialog->getPanel()->getChildren()) {
        auto* label = dynamic_cast<engine::CharMapLabel*>(child);
        // The best score is recognised by its text and position together, since the same digits
        // elsewhere on the panel would not prove that it is in its place.
        bestShown = bestShown || (label != nullptr && label->getString() == "99999" &&
                                  label->getPosition() == engine::Vec2{248.0f, 359.0f});
    }
    EXPECT_TRUE(bestShown);
}

TEST_F(WinTest, AnOlderLevelUnlocksNothingAndANewBestIsSubmitted) {
    // Levels 2 and 3 are added so that the level being won is not the highest unlocked.
    execute("insert into bubbles (level,bestscore,star,gametype) values (2,0,0,1)");
    execute("insert into bubbles (level,bestscore,star,gametype) values (3,700,1,1)");
    execute("update bubbles set bestscore = 500 , star = 0  where level = 1 and gametype = 2;");
    startGame(World1, 2);
    openWinDialog(9000, 1000);
    EXPECT_FALSE(harness.logContains("插入新的关卡"));
    EXPECT_EQ(levelRows(World1), (std::vector<LevelRow>{{1, 0, 0}, {2, 9000, 3}, {3, 700, 1}}));
    // The submitted number is the sum of the world's best scores, 0 + 9000 + 700 = 9700. The 500
    // stored for the other world is left out.
    EXPECT_EQ(submissions, (std::vector<std::pair<int, int>>{{9700, 0}}));
}

TEST_F(WinTest, ALowerScoreOnAnOlderLevelLeavesTheDatabaseAsItWas) {
    execute("update bubbles set bestscore = 99999 , star = 3  where level = 1 and gametype = 1;");
    execute("insert into bubbles (level,bestscore,star,gametype) values (2,0,0,1)");
    const auto before = levelRows(World1);
    startGame(World1, 1);
    // 10000 points would earn three stars, but they are below the stored 99999, and level 2 is
    // already there, so there is nothing to write.
    openWinDialog(40 * 250, 1000);
    EXPECT_EQ(levelRows(World1), before);
    EXPECT_TRUE(submissions.empty());
}

TEST_F(WinTest, AWorldTwoWinSubmitsOnBoardOne) {
    execute("update bubbles set bestscore = 800 , star = 3  where level = 1 and gametype = 1;");
    startGame(World2, 1);
    openWinDialog(1500, 1000);
    EXPECT_EQ(levelRows(World2), (std::vector<LevelRow>{{1, 1500, 3}, {2, 0, 0}}));
    EXPECT_EQ(levelRows(World1), (std::vector<LevelRow>{{1, 800, 3}}));
    // Only the 1500 of this world is sent, not 2300 with the other world's 800, and the second
    // value names board 1 where a World1 win names board 0.
    EXPECT_EQ(submissions, (std::vector<std::pair<int, int>>{{1500, 1}}));
}

TEST_F(WinTest, LevelThreeHundredUnlocksNothingAndNextGoesHome) {
    execute("insert into bubbles (level,bestscore,star,gametype) values (300,0,0,1)");
    startGame(World1, 300);
    openWinDialog(100, 1000);
    EXPECT_TRUE(harness.logContains("maxLevel : 300"));
    EXPECT_FALSE(harness.logContains("插入新的关卡"));
    // The two rows are the packaged level 1 and the inserted level 300; no row for 301 has joined
    // them.
    EXPECT_EQ(levelRows(World1).size(), 2u);
    harness.tap(kNext);
    harness.step();
    EXPECT_EQ(dynamic_cast<Game*>(runningScene()), nullptr);
    EXPECT_NE(runningScene(), game);
}

TEST_F(WinTest, TheButtonsReplayGoOnOrGoHome) {
    struct Case {
        engine::Vec2 button;
        int level; // of the next play scene; 0 for the menu
    };
    // Each round starts level 2 afresh, so replay expects 2 again, next expects 3 and home expects
    // no play scene.
    for (const Case& c : {Case{kReplay, 2}, Case{kNext, 3}, Case{kHome, 0}}) {
        startGame(World1, 2);
        openWinDialog(100, 1000);
        harness.step(5);
        clearSounds();
        harness.tap(c.button);
        EXPECT_EQ(soundsPlayed(kSoundClick), 1);
        harness.step();
        auto* next = dynamic_cast<Game*>(runningScene());
        if (c.level == 0) {
            EXPECT_EQ(next, nullptr);
            EXPECT_NE(runningScene(), game);
        } else {
            ASSERT_NE(next, nullptr);
            // The fixture still remembers the scene the dialog was opened on. It is used here only
            // as an address to compare with, to show that a new scene was created.
            EXPECT_NE(next, game);
            EXPECT_EQ(next->getLevel(), c.level);
            EXPECT_EQ(next->getGameType(), World1);
        }
    }
}

TEST_F(WinTest, WithoutADatabaseTheDialogStillOpensAndSaysWhy) {
    // The file is removed after SetUp has copied it and before the level starts, so the dialog
    // finds no database to open.
    std::filesystem::remove(dataRoot.path() / "databases" / "bub");
    startGame(World1, 1);
    WinLayer* dialog = openWinDialog(40 * 250, 1000);
    EXPECT_TRUE(harness.logContains("打开数据库失败"));
    EXPECT_EQ(dialog->getStars(), 3);
    // With no stored best to read, the score just reached is shown as the best.
    EXPECT_EQ(dialog->getBestScore(), 40 * 250);
    harness.step(60);
    EXPECT_EQ(spritesShowing(dialog, INGAMES.win_star).size(), 3u);
    // A failed open must not leave a new, empty database file behind.
    EXPECT_FALSE(std::filesystem::exists(dataRoot.path() / "databases" / "bub"));
}

TEST_F(WinTest, TheDialogSwallowsTouchesMeantForTheBoard) {
    startGame(World1, 1);
    openWinDialog(100, 1000);
    // The play tests start an aim from this same point when no dialog is open.
    harness.touchDown(engine::Vec2{360.0f, 900.0f});
    EXPECT_FALSE(board()->isAiming());
}

TEST_F(WinTest, TheWinDialogRunsAllFourRules) {
    // The stars, the destroyed bubble count, the level and the longest combo are all set before
    // the dialog opens, because opening it evaluates the achievements. The combo is set after
    // startGame, as it belongs to the board of that game.
    execute("update bubbles set star = 3 where level = 1 and gametype = 2;");
    KxConfig::getConfig()->setDestoryedBubbleCount(1000);
    startGame(World1, 100);
    board()->getCombo()->_maxCombo = 6;
    openWinDialog(100, 1000);
    EXPECT_TRUE(harness.logContains("maxCombo : 6"));
    // Four rules reach five achievements, so at least one rule can reach more than one. The list
    // holds the indices whose state is not 0, in the order the query returns them.
    EXPECT_EQ(reachedAchievements(), (std::vector<int>{0, 4, 9, 10, 12}));
}

} // namespace
