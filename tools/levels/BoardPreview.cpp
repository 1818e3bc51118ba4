/*
 * Starts a level in the session's headless harness, steps it until the board is ready to play and
 * saves one rendered frame as a picture.
 */
#include "levels/BoardPreview.h"

#include <cstdlib>

#include "app/Game.h"
#include "board/BubbleMap.h"
#include "levels/BotSession.h"

namespace {

// The opening captions and a world-2 scroll take a few seconds.
constexpr int kMaxOpeningFrames = 900;
constexpr long kPreviewSeed = 1;

} // namespace

bool BoardPreview::write(BotSession& session, int world, int level, const std::string& file) {
    // Must come before the game is created, so that numbers drawn from drand48's family while it
    // is built repeat from run to run.
    srand48(kPreviewSeed);
    Game* game = Game::createGame(world == 2 ? World2 : World1, level);
    if (game == nullptr) {
        return false;
    }
    engine::testing::HeadlessHarness& harness = session.harness();
    harness.run(game);
    harness.step();
    BubbleMap* board = game->getBubbleMap();
    if (board == nullptr || !board->isPlayable()) {
        return false;
    }
    // After 900 steps the picture is taken even if the board is still not Ready.
    for (int frame = 0; frame < kMaxOpeningFrames && board->getState() != Ready; ++frame) {
        harness.step();
    }
    harness.render();
    return harness.saveScreenshot(file);
}
