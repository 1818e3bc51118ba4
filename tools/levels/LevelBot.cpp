#include "levels/LevelBot.h"

#include <cstdlib>

#include "app/Game.h"
#include "board/BubbleMap.h"
#include "engine/platform/AudioService.h"
#include "levels/BotSession.h"
#include "levels/ShotPlanner.h"
#include "storage/KxConfig.h"

namespace {

bool decided(BoardState state) {
    return state == Won || state == Lost;
}

} // namespace

LevelBot::LevelBot(BotSession& session) : mSession(session) {}

PlayResult LevelBot::play(GameType type, int level, uint64_t seed) {
    PlayResult result;
    srand48(static_cast<long>(seed));
    KxConfig::getConfig()->setCoins(kCoins);
    engine::testing::HeadlessHarness& harness = mSession.harness();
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
    board->aimAtBtnClicked();
    ShotPlanner planner(harness, seed);
    while (!decided(board->getState()) && result.shots < kMaxShots) {
        planner.fire(board, planner.choose(board));
        ++result.shots;
        if (!waitForTurn(board)) {
            break;
        }
    }
    result.won = board->getState() == Won;
    result.lost = board->getState() == Lost;
    result.score = game->getScore();
    return result;
}

bool LevelBot::waitForTurn(BubbleMap* board) {
    for (int frame = 0; frame < kMaxFramesPerTurn; ++frame) {
        const BoardState state = board->getState();
        if (state == Ready || decided(state)) {
            return true;
        }
        mSession.harness().step();
    }
    return false;
}
