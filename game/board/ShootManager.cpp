/*
 * Turns the shots of a board into pushes. reset() clears both counts and looks up the interval for
 * the running level, then each increase() adds a shot and pushes when the count reaches a multiple
 * of that interval.
 */
#include "board/ShootManager.h"

#include "app/Game.h"
#include "board/BubbleMap.h"

namespace {

int shotsPerPush(int level) {
    if (level < 30) {
        return 10;
    }
    if (level < 80) {
        return 9;
    }
    if (level < 150) {
        return 8;
    }
    return 7;
}

}  // namespace

ShootManager* ShootManager::shareShootManager() {
    static ShootManager* mShootManager = new ShootManager();
    return mShootManager;
}

void ShootManager::computeStandard() {
    Game* game = Game::_globalGame;
    if (game != nullptr && game->getGameType() != World2) {
        _standard = shotsPerPush(game->getLevel());
    }
}

void ShootManager::increase() {
    if (!_counting) {
        return;
    }
    ++_shotCount;
    Game* game = Game::_globalGame;
    BubbleMap* board = game != nullptr ? game->getBubbleMap() : nullptr;
    // The test of _standard has to stand before the modulo, which would otherwise divide by zero.
    // At level 30 the interval is 9, so shots 9, 18 and 27 push.
    if (board == nullptr || board->getGameType() == World2 || _standard <= 0 || _shotCount % _standard != 0) {
        return;
    }
    if (board->getState() != Won && board->getState() != Lost) {
        ++_pushCount;
        board->push();
    }
}

void ShootManager::reset() {
    _shotCount = 0;
    _pushCount = 0;
    computeStandard();
    _counting = true;
}
