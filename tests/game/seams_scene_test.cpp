// What a scene leaves behind when it goes, and what a tap does while one scene gives way to the
// next: looping effects, the level list's back arrow inside a launch.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/director/Director.h"
#include "engine/platform/AudioService.h"
#include "game/seams_support.h"
#include "support/RunCommand.h"

namespace {

using seamstest::SeamsTest;

// Plays the moments when one scene gives way to another and checks what still sounds or still
// reacts. The fixture's tests drive the game in-process through the headless harness: they start a
// level, open the pause dialog in the middle of something, then read the board, the coins or the
// audio history. The launch test runs the whole program as a child process on a prepared data
// folder, feeds it a script of taps and judges it by its printed output.
class SceneSeamsTest : public SeamsTest {
protected:
    // The id of the latest looping effect started, 0 when none.
    static unsigned latestLoop() {
        unsigned id = 0;
        for (const engine::AudioService::Record& record : engine::AudioService::instance().history()) {
            if (record.request == engine::AudioService::Request::PlayEffect && record.loop) {
                id = record.id;
            }
        }
        return id;
    }
};

TEST_F(SceneSeamsTest, TheDangerWarningStopsWhenTheDoomedLevelIsLeftThroughThePauseDialog) {
    // The pause dialog's stand-in panel is 500 x 400 around (360, 690).
    const struct {
        const char* name;
        engine::Vec2 button;
    } ways[] = {{"home", {225.0f, 603.0f}}, {"replay", {555.0f, 603.0f}}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way needs a fresh stage, so the fixture's set-up and tear-down run by hand in the
        // loop, inside the pair gtest runs around the whole body.
        SetUp();
        startGame(World2, 3);
        // 380 is 43.5 above the danger line at 336.5: near enough to start the warning, while two
        // steps of sinking at 0.048 a frame can't carry the row across.
        placeLowestRowAt(380.0f);
        harness.step(2);
        // Kept by id, because a replayed level may start a loop of its own and the check is about
        // this one.
        const unsigned warning = latestLoop();
        ASSERT_NE(warning, 0u);
        ASSERT_TRUE(engine::AudioService::instance().isEffectPlaying(warning));
        harness.tap(seamstest::kPauseButton);
        harness.step();
        harness.tap(way.button);
        harness.step(3);
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), game) << "the level has gone";
        EXPECT_FALSE(engine::AudioService::instance().isEffectPlaying(warning));
        TearDown();
    }
}

TEST_F(SceneSeamsTest, AFingerLiftedUnderThePauseDialogFiresNoShot) {
    startGame(World1, 4);
    ASSERT_TRUE(settledAndReady());
    harness.touchDown(seamstest::kAimUp);
    harness.step(5);
    harness.key(engine::KeyCode::Back); // the pause dialog opens while the finger aims
    harness.step();
    ASSERT_TRUE(engine::Director::getInstance()->isPaused());
    harness.touchUp(seamstest::kAimUp);
    harness.step();
    EXPECT_EQ(flyingBubble(), nullptr) << "no shot leaves under the dialog";
    harness.tap(seamstest::kPauseResume);
    harness.step(2);
    ASSERT_FALSE(engine::Director::getInstance()->isPaused());
    // Checked again after resuming, since a lift that was merely held back would fire now.
    EXPECT_EQ(flyingBubble(), nullptr);
    EXPECT_EQ(board()->getState(), Ready);
    fire();
    harness.step();
    EXPECT_EQ(board()->getState(), Flying) << "the next touch shoots";
}

TEST_F(SceneSeamsTest, ABarButtonReleasedUnderThePauseDialogDoesNothing) {
    const struct {
        const char* name;
        engine::Vec2 button;
    } buttons[] = {{"aim prop", seamstest::kAimProp},
                   {"push-up prop", seamstest::kPushUpProp},
                   {"exchange", seamstest::kExchange}};
    for (const auto& pressed : buttons) {
        SCOPED_TRACE(pressed.name);
        SetUp();
        startGame(World2, 3);
        ASSERT_TRUE(settledAndReady());
        loadLauncher(Normal1); // unlike the next bubble, so that a swap shows
        const auto kindAt = [this](int tag) {
            return static_cast<Bubble*>(board()->getChildByTag(tag))->getType();
        };
        const int launcher = kindAt(BubbleMap::kCurrentBubbleTag);
        const int next = kindAt(BubbleMap::kNextBubbleTag);
        harness.touchDown(pressed.button);
        harness.step();
        harness.key(engine::KeyCode::Back);
        harness.step();
        harness.touchUp(pressed.button);
        harness.step();
        harness.tap(seamstest::kPauseResume);
        // Sixty frames give a delayed purchase or swap time to show; the 200 coins come from the
        // fixture's set-up, so any spending changes the number.
        harness.step(60);
        EXPECT_EQ(KxConfig::getConfig()->getCoins(), 200);
        EXPECT_FALSE(board()->isAimAssistOn());
        EXPECT_EQ(board()->getState(), Ready);
        EXPECT_EQ(kindAt(BubbleMap::kCurrentBubbleTag), launcher) << "no exchange under the dialog";
        EXPECT_EQ(kindAt(BubbleMap::kNextBubbleTag), next);
        TearDown();
    }
}

// The program itself on a data folder with world 1's levels 1 and 2 open, run with `script`; its output.
std::string runWithLevelTwoOpen(const std::string& script) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("seams-program-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "d" / "databases");
    fs::copy_file(fs::path(POPCOMB_TEST_RESOURCES) / "bub", folder / "d" / "databases" / "bub");
    sqlite3* db = nullptr;
    if (sqlite3_open((folder / "d" / "databases" / "bub").c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(db, "insert into bubbles (level,bestscore,star,gametype) values (2,0,0,1);", nullptr,
                     nullptr, nullptr);
    }
    // SQLite can hand out a handle even when opening fails, so the close stands outside the
    // condition.
    sqlite3_close(db);
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program reads it.
    std::ofstream(folder / "input.txt") << script;
    const std::string output =
        testsupport::runCommand("ASAN_OPTIONS=detect_leaks=0 " + std::string(POPCOMB_TEST_BINARY_DIR) +
                                "/popcomb --headless --frames 700 --seed 1 --data-dir " + (folder / "d").string() +
                                " --input " + (folder / "input.txt").string())
            .output;
    fs::remove_all(folder);
    return output;
}

// Both events fall on one frame: tapAt(100, 612, 535) gives "100 down 612 535" and "100 up 612
// 535", each ended by a newline.
std::string tapAt(int frame, int x, int y) {
    const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(frame) + " down" + at + std::to_string(frame) + " up" + at;
}

TEST(LaunchSeamsTest, TheBackArrowInsideALevelsLaunchPulseLeavesALevelThatAnswersThePauseButton) {
    // CLASSIC, then the level-2 row; the row's pulse lasts 0.16 s (about ten frames).
    for (int offset = 1; offset <= 12; ++offset) {
        SCOPED_TRACE(::testing::Message() << "back arrow " << offset << " frames after the row");
        // The arrow is tapped on frames 201 to 212, covering the pulse and about two frames after
        // it; the pause tap at 600 leaves 100 of the 700 frames for its answer to be printed.
        const std::string output = runWithLevelTwoOpen(tapAt(100, 612, 535) + tapAt(200, 360, 975) +
                                                       tapAt(200 + offset, 50, 1210) + tapAt(600, 660, 1125));
        // Without this text the row was not hit and the checks below would say nothing about the
        // launch; the index counts from 0, so 1 goes with level 2.
        ASSERT_NE(output.find("cell->idx : 1"), std::string::npos) << output;
        EXPECT_NE(output.find("level : 2"), std::string::npos) << "the launch goes on";
        EXPECT_NE(output.find("paused clicked"), std::string::npos) << "the level answers the pause button";
    }
}

} // namespace
