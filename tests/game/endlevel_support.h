// Shared stage of the end-of-level tests: a fresh data root with a copy of the packaged database,
// the level fixtures of tests/game/fixtures/endlevel, plain frames for every picture the board and
// the dialogs show, and recorders for the host calls and sounds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameType.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/shell_fixture.h"
#include "game/support/TestFrames.h"

class BubbleMap;
class Game;
class WinLayer;
class FailLayer;

namespace endleveltest {

struct LevelRow {
    int level;
    int bestscore;
    int star;
    bool operator==(const LevelRow&) const = default;
};

class EndLevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A play scene for the level, run until its first turn has started.
    Game* startGame(GameType type, int level);
    BubbleMap* board() const;
    // The dialogs the board added to the play scene, or null.
    WinLayer* winLayer() const;
    FailLayer* failLayer() const;
    // The win dialog as the board adds it, after the score and the shot count are set.
    WinLayer* openWinDialog(int score, int shots);

    // Database rows and statements, each on its own connection.
    std::vector<LevelRow> levelRows(GameType type);
    int achieveState(int idx);
    std::vector<int> reachedAchievements();
    void execute(const std::string& sql);

    // Effects played since the last clearSounds(), by file.
    int soundsPlayed(const std::string& file) const;
    void clearSounds();
    // Children of `parent` showing the frame `frameName`.
    static std::vector<engine::Sprite*> spritesShowing(engine::Node* parent, const std::string& frameName);

    std::vector<std::pair<int, int>> submissions;
    int chartBoosts = 0;
    int appLists = 0;
    Game* game = nullptr;

    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    shelltest::TempDir dataRoot{"endlevel"};
};

// Frames until the opening captions have gone and the first turn runs.
constexpr int kFramesUntilFirstTurn = 150;

} // namespace endleveltest
