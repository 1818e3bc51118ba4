/*
 * Plays a level by stepping the real game scene through the headless harness. play() creates and
 * runs the scene, then repeats three steps (thinking frames, a planned shot, a wait for the board
 * to settle) until the level is decided or the shots run out. The frame count and the first danger
 * warning are shared through members that the waiting and thinking steps update. After a win it
 * steps on to the dialog for the rating, and last of all it may run the win's link as a scene of
 * its own.
 */
#include "levels/LevelBot.h"

#include <cstdlib>
#include <utility>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleMap.h"
#include "board/DeadLine.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioService.h"
#include "levels/BotSession.h"
#include "levels/ShotPlanner.h"
#include "overlays/WinLayer.h"
#include "replay/LevelRecorder.h"
#include "replay/ReplayLink.h"
#include "replay/ReplaySession.h"

namespace {

constexpr const char* kWinLogLine = "game win........";
constexpr double kFrameSeconds = 1.0 / 60.0;

// Looks only at the game's direct children; null means that no win dialog is up yet.
WinLayer* winDialog(Game* game) {
    for (engine::Node* child : game->getChildren()) {
        if (auto* dialog = dynamic_cast<WinLayer*>(child)) {
            return dialog;
        }
    }
    return nullptr;
}

// A world-2 board is won only through a key; once none is left the bot gives up.
bool hopeless(BubbleMap* board) {
    if (board->getGameType() != World2) {
        return false;
    }
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        if (entry.bubble->getType() == Key) {
            return false;
        }
    }
    return true;
}

} // namespace

LevelBot::LevelBot(BotSession& session, PlayerProfile player)
    : mSession(session), mPlayer(std::move(player)) {}

PlayResult LevelBot::play(GameType type, int level, uint64_t seed) {
    PlayResult result;
    // Seeds the process-wide generator before the scene exists, so that numbers drawn from it
    // while the level is built repeat too.
    srand48(static_cast<long>(seed));
    engine::testing::HeadlessHarness& harness = mSession.harness();
    // A win line left in the log by an earlier level would end the loop below as won before the
    // first shot.
    harness.clearLog();
    engine::AudioService::instance().clearHistory();
    Game* game = Game::createGame(type, level);
    if (game == nullptr) {
        return result;
    }
    harness.run(game);
    BubbleMap* board = game->getBubbleMap();
    if (board == nullptr || !board->isPlayable() || !waitForTurn(board)) {
        return result;
    }
    // Reset after the opening wait, which also counts frames through step(), so that calm time
    // starts at the first turn.
    mFrames = 0;
    mFirstWarning = -1;
    ShotPlanner planner(harness, mPlayer, seed);
    // Stands only when the loop runs out of shots; each break sets its own end.
    result.end = PlayResult::End::ShotLimit;
    while (result.shots < kMaxShots) {
        // A board can leave Won again while the key flies or the dialog is up; the game's own log
        // line and its dialog still tell.
        if (board->getState() == Won || winDialog(game) != nullptr || harness.logContains(kWinLogLine)) {
            result.end = PlayResult::End::Won;
            break;
        }
        // Tested after the win, since a won world-2 board may have no key left and would then
        // count as KeyGone.
        if (board->getState() == Lost || hopeless(board)) {
            result.end = board->getState() == Lost ? PlayResult::End::Lost : PlayResult::End::KeyGone;
            break;
        }
        // A player takes a moment to aim, and a world-2 board sinks meanwhile.
        step(board, mPlayer.thinkFrames);
        // The board can change while the player thinks. No shot is counted then, and the top of
        // the loop judges the new state.
        if (board->getState() != Ready) {
            continue;
        }
        planner.fire(board, planner.choose(board));
        ++result.shots;
        if (!waitForTurn(board)) {
            result.end = PlayResult::End::Stuck;
            break;
        }
    }
    // A first warning at frame 600 gives 10 seconds; without one, all the frames played count.
    result.calmSeconds = (mFirstWarning >= 0 ? mFirstWarning : mFrames) * kFrameSeconds;
    result.score = game->getScore();
    if (result.won()) {
        // Needs the game's scene still running, so it goes before noteLink(), which may run
        // another.
        readRating(game, result);
        noteLink(result);
    }
    return result;
}

void LevelBot::noteLink(PlayResult& result) {
    const std::optional<ReplayRecord>& win = LevelRecorder::lastWin();
    if (!win) {
        return;
    }
    const std::string link = ReplayLink::encode(*win);
    result.linkLength = static_cast<int>(link.size());
    if (mReplaysLinks) {
        result.replayedScore = replayLink(link);
    }
}

int LevelBot::replayLink(const std::string& link) {
    engine::testing::HeadlessHarness& harness = mSession.harness();
    harness.run(ReplaySession::open(link));
    int total = -1;
    for (int frame = 0; frame < kMaxReplayFrames && total < 0; ++frame) {
        harness.step();
        // Asked anew on each frame, because the running scene can change; frames under a scene
        // that is not a Game are passed over.
        auto* game = dynamic_cast<Game*>(engine::Director::getInstance()->getRunningScene());
        if (WinLayer* dialog = game != nullptr ? winDialog(game) : nullptr) {
            total = dialog->getShownScore() + dialog->getBonus();
        }
    }
    ReplaySession::finish();
    return total;
}

void LevelBot::readRating(Game* game, PlayResult& result) {
    // If no dialog comes in time, the score stays the game's own and the stars stay 0.
    for (int frame = 0; frame < kMaxFramesToDialog; ++frame) {
        if (WinLayer* dialog = winDialog(game)) {
            result.score = dialog->getShownScore() + dialog->getBonus();
            result.stars = dialog->getStars();
            return;
        }
        mSession.harness().step();
    }
}

bool LevelBot::waitForTurn(BubbleMap* board) {
    // The state is read before stepping, so a board that is already ready costs no frame.
    for (int frame = 0; frame < kMaxFramesPerTurn; ++frame) {
        const BoardState state = board->getState();
        if (state == Ready || state == Won || state == Lost) {
            return true;
        }
        step(board);
    }
    return false;
}

void LevelBot::step(BubbleMap* board, int frames) {
    for (int i = 0; i < frames; ++i) {
        mSession.harness().step();
        ++mFrames;
        // The test for a negative value keeps the first warning; a board without a danger line
        // never sets one.
        if (mFirstWarning < 0 && board->getDeadLine() != nullptr && board->getDeadLine()->isRisk()) {
            mFirstWarning = mFrames;
        }
    }
}
