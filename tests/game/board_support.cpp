/*
 * Builds playable boards for tests from plain textures and fixture levels, then puts shots on them
 * without any touch input. The resources have to be set up first, since creating a play scene
 * loads its level and frames. After that a test can send a bubble flying and step frames, or place
 * one straight into a cell and resolve it at once. The game's own board, index and collision map
 * are used throughout, so the results come from the real matching code.
 */
#include "game/board_support.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "board/BubbleType.h"
#include "board/CollisionManager.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/support/TestFrames.h"
#include "resources/Res.h"

namespace boardtest {

void addBoardFrames() {
    for (int type = Normal1; type < kBubbleTypeCount; ++type) {
        // A picture is as large as its sheet of 63-pixel cells: a kind with 4 columns and 2 rows
        // gets 252 x 126.
        const BubbleKindInfo& info = bubbleKindInfo(type);
        testframes::addFrame(info.picture, 63 * info.columns, 63 * info.rows, static_cast<uint8_t>(type * 7));
    }
    for (const char* name : {"fill_ball_hat.png", "push_down_bg.png", "push_down.png", "circle.png",
                             "game_cap.png", "cursor.png", "ready.png", "go.png", "prog_bar.png",
                             "progress_bg.png", "push_animation.png", "aim_at.png", "combo.png"}) {
        testframes::addFrame(name, 20, 20);
    }
    testframes::addFrame("battery.png", 160, 320);
    testframes::addFrame("deadline.png", 720, 30);
    testframes::addFrame("arrow_appearance.png", 5 * 63, 63);
    for (const char* burst :
         {"ball_1_dismiss.png", "ball_2_dismiss.png", "ball_3_dismiss.png", "ball_4_dismiss.png",
          "ball_5_dismiss.png", "ball_6_dismiss.png", "ball_7_dismiss.png", "ball_air_dismiss.png"}) {
        testframes::addFrame(burst, 4 * 63, 2 * 63);
    }
    testframes::addFrame("rocket_appearance.png", 3 * 63, 2 * 63);
    // Character maps of the points labels ('/' to '9') and of the combo display ('0' to ':').
    engine::TextureCache::instance().addTexture(testframes::makeTexture(11 * 20, 25), "score_number.png");
    // Both character ranges hold 11 glyphs, so the maps are 11 glyph widths wide: 220 for the
    // points and 374 for the combo.
    engine::TextureCache::instance().addTexture(testframes::makeTexture(11 * 34, 38), "combo_text.png");
}

void useFixtureResources() {
    Res::getInstance()->initRes();
    engine::Files::instance().setResourceRoot(POPCOMB_TEST_FIXTURES);
    // Cleared so that names are looked up under the fixtures root and not in folders set earlier.
    engine::Files::instance().setSearchPaths({});
    addBoardFrames();
}

// Throwing here lets callers use getBubbleMap() without a null check of their own.
Game* createGameWithBoard(GameType type, int level) {
    Game* game = Game::createGame(type, level);
    if (game == nullptr || game->getBubbleMap() == nullptr) {
        // A play scene without its board is the failure these tests are there to catch.
        throw std::runtime_error("the play scene of world " + std::to_string(static_cast<int>(type)) +
                                 " level " + std::to_string(level) + " has no board");
    }
    return game;
}

Game* runUntilFirstTurn(engine::testing::HeadlessHarness& harness, GameType type, int level) {
    Game* game = createGameWithBoard(type, level);
    harness.run(game);
    harness.step(kFramesUntilFirstTurn);
    // A failed expectation does not stop the test; the game is returned even when the board is not
    // Ready.
    EXPECT_EQ(game->getBubbleMap()->getState(), Ready);
    return game;
}

Bubble* launchBubble(BubbleMap* board, BubbleType type, float x, float vx, float vy) {
    Bubble* flying = board->getBubbleManager()->createBubble(type);
    // The launcher's height is in board coordinates, but the bubble is a child of the layer, which
    // moves. With the layer at y = 100, the bubble's own y must be 100 lower to appear at the
    // launcher.
    flying->setPosition(x, kLauncherPos.y - board->getBubbleLayer()->getPositionY());
    flying->setVelocityX(vx);
    flying->setVelocityY(vy);
    // flyingBubble() finds the bubble by this tag.
    board->getBubbleLayer()->addChild(flying, 0, BubbleMap::kFlyingBubbleTag);
    board->setState(Flying);
    flying->scheduleUpdate();
    return flying;
}

Bubble* flyingBubble(BubbleMap* board) {
    // The cast is unchecked, so the tag must stay reserved for bubbles within this layer; a
    // missing child comes back as null.
    return static_cast<Bubble*>(board->getBubbleLayer()->getChildByTag(BubbleMap::kFlyingBubbleTag));
}

EProcessType landAndResolve(BubbleMap* board, const Pos& cell, BubbleType type) {
    Bubble* bubble = board->getBubbleManager()->createBubble(type);
    bubble->setPos(cell);
    bubble->setPosition(board->getBubbleLayer()->getRowColumnPosition(cell.row, cell.col));
    board->getBubbleLayer()->addChild(bubble);
    // The index and the collision map are separate records of the same cell. Both are filled
    // before the neighbours are collected and the landing is resolved.
    board->addBubbleToIndex(cell, bubble);
    board->getCollisionManager()->add(cell);
    Bubble* around[6];
    board->getAroundBubbles(around, cell);
    // This is what the caller gets if processNormal() does not write a result.
    EProcessType result = ProcessLand;
    // Clears any bubble touched by an earlier shot, so it cannot affect this landing.
    board->setTouchedBubble(nullptr);
    board->processNormal(bubble, around, &result);
    return result;
}

// Counts requests with exactly this file name over the whole history the service holds, so a test
// interested in one action should compare the counts before and after it.
int effectsPlayed(const std::string& file) {
    const auto& history = engine::AudioService::instance().history();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [&file](const auto& record) {
        return record.request == engine::AudioService::Request::PlayEffect && record.file == file;
    }));
}

} // namespace boardtest
