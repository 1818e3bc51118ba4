// A won level shared as a link: opened as a viewer opens it, it plays the same game to the same
// total and writes nothing; its challenge starts from the same board and keeps nothing either.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleMap.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "levels/BotSession.h"
#include "levels/LevelBot.h"
#include "overlays/WinLayer.h"
#include "replay/LevelRecorder.h"
#include "replay/NoticeLine.h"
#include "replay/ReplayBar.h"
#include "replay/ReplayLink.h"
#include "replay/ReplaySession.h"
#include "storage/KxConfig.h"

namespace {

constexpr uint64_t kSeed = 11;
constexpr int kMaxFrames = 60000;

// Puts the data folder back as `files` had it.
void restoreDataFiles(const std::map<std::string, std::string>& files) {
    const std::filesystem::path root = engine::Files::instance().dataRoot();
    for (const auto& [name, bytes] : files) {
        std::ofstream(root / name, std::ios::binary | std::ios::trunc) << bytes;
    }
}

// Every file under the data folder and its bytes (the bytes' hash, so a failure reads short).
std::map<std::string, std::string> dataFiles() {
    std::map<std::string, std::string> files;
    const std::filesystem::path root = engine::Files::instance().dataRoot();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[std::filesystem::relative(entry.path(), root).string()] = bytes.str();
        }
    }
    return files;
}

// The names of the files that differ between two snapshots.
std::string changedFiles(const std::map<std::string, std::string>& now,
                         const std::map<std::string, std::string>& before) {
    std::string names;
    for (const auto& [name, bytes] : now) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != bytes) {
            names += name + " ";
        }
    }
    for (const auto& [name, bytes] : before) {
        names += now.count(name) == 0 ? name + " (gone) " : "";
    }
    return names;
}

Game* runningGame() {
    return dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
}

template <typename T> T* childOf(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// The board's bubbles and the two launcher bubbles, as text.
std::string firstBoard(BubbleMap* board) {
    std::string text;
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        text += std::to_string(entry.pos.row) + "," + std::to_string(entry.pos.col) + ":" +
                std::to_string(static_cast<int>(entry.bubble->getType())) + " ";
    }
    for (int tag : {BubbleMap::kCurrentBubbleTag, BubbleMap::kNextBubbleTag}) {
        auto* bubble = static_cast<Bubble*>(board->getChildByTag(tag));
        text += "| " + std::to_string(bubble != nullptr ? static_cast<int>(bubble->getType()) : -1);
    }
    return text;
}

// The level's own lines: the session's and the host's are not part of the game, nor is the
// previous scene's board letting go of its bubbles as the level enters.
std::vector<std::string> gameLines(const std::vector<std::string>& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        if (lines.empty() && line.rfind("mBubbles.size : ", 0) == 0) {
            continue;
        }
        if (line.rfind("replay:", 0) != 0 && line.rfind("challenge:", 0) != 0 &&
            line.rfind("GameLibActivity:", 0) != 0 && line.rfind("AppActivity:", 0) != 0 &&
            line.rfind("Leaderboard:", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

class ReplayShareTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.start()); }
    void TearDown() override { ReplaySession::finish(); }

    engine::testing::HeadlessHarness& harness() { return session.harness(); }

    // Steps until the running play scene shows its win dialog; its total, or -1.
    int stepToWin(std::string* board = nullptr) {
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            harness().step();
            Game* game = runningGame();
            if (game == nullptr || game->getBubbleMap() == nullptr) {
                continue;
            }
            if (board != nullptr && board->empty() && game->getBubbleMap()->getState() == Ready) {
                *board = firstBoard(game->getBubbleMap());
            }
            if (WinLayer* dialog = childOf<WinLayer>(game)) {
                return dialog->getShownScore() + dialog->getBonus();
            }
        }
        return -1;
    }

    BotSession session{POPCOMB_TEST_RESOURCES};
};

TEST_F(ReplayShareTest, AWonLevelsLinkPlaysTheSameGameToTheSameTotalAndWritesNothing) {
    KxConfig::getConfig()->setCoins(345);
    KxConfig::getConfig()->save();
    // The viewer's progress is the sender's: the dialog's lines read it.
    const auto senders = dataFiles();
    LevelBot bot(session);
    // A sinking board with moving pairs, which reseed from the level's clock.
    const PlayResult won = bot.play(World2, 30, kSeed);
    ASSERT_TRUE(won.won());
    EXPECT_GE(won.shots, 10);
    const std::vector<std::string> played = gameLines(harness().log());
    ASSERT_TRUE(LevelRecorder::lastWin().has_value());
    EXPECT_EQ(LevelRecorder::lastWin()->score, won.score);
    EXPECT_EQ(LevelRecorder::lastWin()->coins, 345);
    const std::string link =
        "https://example.org/popcomb/#replay=" + ReplayLink::encode(*LevelRecorder::lastWin());

    restoreDataFiles(senders);
    KxConfig::getConfig()->setCoins(7);
    KxConfig::getConfig()->save();
    const auto before = dataFiles();
    harness().clearLog();
    harness().run(ReplaySession::open(link));
    EXPECT_EQ(stepToWin(), won.score);
    ASSERT_NE(runningGame(), nullptr);
    ReplayBar* bar = childOf<ReplayBar>(runningGame());
    ASSERT_NE(bar, nullptr);

    // The same lines from the play scene's first to the win dialog's last.
    const std::vector<std::string> replayed = gameLines(harness().log());
    ASSERT_GE(replayed.size(), played.size());
    const std::vector<std::string> tail(replayed.end() - static_cast<long>(played.size()), replayed.end());
    EXPECT_EQ(tail, played);

    // Its writes went nowhere, and the viewer's balance comes back.
    KxConfig::getConfig()->save();
    EXPECT_EQ(changedFiles(dataFiles(), before), "");
    ReplaySession::finish();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 7);
}

TEST_F(ReplayShareTest, TheChallengeStartsFromTheSameBoardComparesAndKeepsNothing) {
    LevelBot bot(session);
    ASSERT_TRUE(bot.play(World1, 5, kSeed).won());
    const ReplayRecord record = *LevelRecorder::lastWin();
    KxConfig::getConfig()->save();
    const auto before = dataFiles();

    harness().run(ReplaySession::open(ReplayLink::encode(record)));
    std::string replayBoard;
    ASSERT_EQ(stepToWin(&replayBoard), record.score);

    engine::Scene* challenge = ReplaySession::startChallenge();
    EXPECT_EQ(ReplaySession::mode(), ReplaySession::Mode::Challenge);
    harness().run(challenge);
    std::string challengeBoard;
    for (int frame = 0; frame < kMaxFrames && challengeBoard.empty(); ++frame) {
        harness().step();
        Game* game = runningGame();
        if (game != nullptr && game->getBubbleMap() != nullptr && game->getBubbleMap()->getState() == Ready) {
            challengeBoard = firstBoard(game->getBubbleMap());
        }
    }
    EXPECT_FALSE(replayBoard.empty());
    EXPECT_EQ(challengeBoard, replayBoard);
    // The viewer plays it (here the bot, another seed of its own aim): the level is the session's.
    const PlayResult mine = bot.play(World1, 5, kSeed + 1);
    ASSERT_TRUE(mine.won());
    EXPECT_EQ(ReplaySession::mode(), ReplaySession::Mode::Challenge);
    EXPECT_TRUE(harness().logContains("maxLevel : "));
    EXPECT_EQ(ReplaySession::comparison(mine.score),
              "You: " + ReplaySession::groupedNumber(mine.score) +
                  " — them: " + ReplaySession::groupedNumber(record.score));

    KxConfig::getConfig()->save();
    EXPECT_EQ(changedFiles(dataFiles(), before), "");
}

TEST_F(ReplayShareTest, ABadLinkOpensTheMenuWithItsOneLine) {
    const std::string good = ReplayLink::encode(ReplayRecord{});
    for (const std::string& link : {std::string(), std::string("#replay=AAAA"), std::string(1 << 20, 'A'),
                                    good.substr(0, good.size() / 2)}) {
        harness().clearLog();
        engine::Scene* scene = ReplaySession::open(link);
        EXPECT_FALSE(ReplaySession::isActive());
        NoticeLine* notice = childOf<NoticeLine>(scene);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getText(), "This link is damaged");
        harness().run(scene);
        harness().step(2);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        EXPECT_TRUE(harness().logContains("This link is damaged"));
    }
    ReplayRecord other;
    other.levelSetHash = 1;
    harness().clearLog();
    NoticeLine* notice = childOf<NoticeLine>(ReplaySession::open(ReplayLink::encode(other)));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "This replay was made with another version of Popcomb");
}

TEST_F(ReplayShareTest, TheBarPausesAndSpeedsTheReplayTakesEveryLiveTouchAndGoesBack) {
    LevelBot bot(session);
    ASSERT_TRUE(bot.play(World1, 6, kSeed).won());
    harness().run(ReplaySession::open(ReplayLink::encode(*LevelRecorder::lastWin())));
    ReplayBar* bar = nullptr;
    for (int frame = 0; frame < kMaxFrames && bar == nullptr; ++frame) {
        harness().step();
        bar = runningGame() != nullptr ? childOf<ReplayBar>(runningGame()) : nullptr;
    }
    ASSERT_NE(bar, nullptr);
    engine::Director* director = engine::Director::getInstance();
    const float top = 1280.0f - ReplayBar::kHeight / 2;
    harness().tap({80.0f, top});
    EXPECT_TRUE(bar->isPaused());
    EXPECT_EQ(director->getStepScale(), 0);
    harness().tap({410.0f, top});
    EXPECT_EQ(bar->getSpeed(), 4);
    EXPECT_EQ(director->getStepScale(), 4);
    // The viewer's finger on the board aims nothing: the bar takes it.
    harness().touchDown({360.0f, 700.0f});
    EXPECT_EQ(director->getEventDispatcher()->getActiveTouchCount(), 0u);
    harness().touchUp({360.0f, 700.0f});

    harness().tap({640.0f, top});
    harness().step(2);
    EXPECT_EQ(runningGame(), nullptr);
    EXPECT_FALSE(ReplaySession::isActive());
    EXPECT_EQ(director->getStepScale(), 1);
}

} // namespace
