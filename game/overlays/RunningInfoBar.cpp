// The coin and score refresh that the board, its effects and the combo share.
#include "overlays/RunningInfoBar.h"

#include "app/Game.h"
#include "overlays/InfoLayer.h"

void refreshCoinLabel() {
    if (Game::_globalGame != nullptr && Game::_globalGame->getInfoLayer() != nullptr) {
        Game::_globalGame->getInfoLayer()->updateCoinLabel();
    }
}

void addPoints(int points) {
    if (Game* game = Game::_globalGame) {
        game->addScore(points);
        if (game->getInfoLayer() != nullptr) {
            game->getInfoLayer()->updateScoreLabel();
        }
    }
}
