// Shared set-up of the special-bubble tests: small fixture boards, a flying bubble as firing leaves
// it, a landing as the flight makes it, and what the board looks like afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "board/CollisionManager.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "game/support/TestFrames.h"
#include "storage/KxConfig.h"

namespace specialstest {

using boardtest::effectsPlayed;
using boardtest::flyingBubble;

// Kind of every bubble in the index, by (row, column).
using BoardCells = std::map<std::pair<int, int>, BubbleType>;

class SpecialsTest : public ::testing::Test {
protected:
    void SetUp() override {
        boardtest::useFixtureResources();
        engine::Files::instance().setResourceRoot(std::string(POPCOMB_TEST_FIXTURES) + "/specials");
        for (const char* name : {"magic_position.png", "magic_animation.png", "bomb_ball_animation.png",
                                 "rocket_animation.png", "coin.png"}) {
            testframes::addFrame(name, 6 * 63, 3 * 63);
        }
        KxConfig::getConfig()->setSound(true);
        engine::AudioService::instance().clearHistory();
    }

    BubbleMap* startReady(GameType type, int level) {
        game = boardtest::runUntilFirstTurn(harness, type, level);
        return game->getBubbleMap();
    }

    // A flying bubble as firing leaves it, straight up at shot speed unless told otherwise.
    Bubble* launch(BubbleMap* board, BubbleType type, float x, float vx = 0.0f, float vy = kShotSpeed) {
        return boardtest::launchBubble(board, type, x, vx, vy);
    }

    // Steps until no bubble flies (at most two seconds).
    void flyOut(BubbleMap* board) {
        for (int frame = 0; frame < 120 && flyingBubble(board) != nullptr; ++frame) {
            harness.step();
        }
    }

    // A bubble snapped into `cell` and handed to the landing, as the flight does on contact.
    Bubble* land(BubbleMap* board, BubbleType type, Pos cell, Bubble* touched = nullptr) {
        Bubble* flying = board->getBubbleManager()->createBubble(type);
        flying->setPosition(board->getBubbleLayer()->getRowColumnPosition(cell.row, cell.col));
        board->getBubbleLayer()->addChild(flying, 0, BubbleMap::kFlyingBubbleTag);
        board->setState(Flying);
        board->setTouchedBubble(touched);
        board->preProcss(flying, cell);
        return flying;
    }

    // A bubble placed in its cell as a level file places it.
    Bubble* place(BubbleMap* board, BubbleType type, Pos cell) {
        Bubble* bubble = board->getBubbleManager()->createBubble(type);
        bubble->setPos(cell);
        bubble->setPosition(board->getBubbleLayer()->getRowColumnPosition(cell.row, cell.col));
        board->getBubbleLayer()->addChild(bubble, 0);
        board->addBubbleToIndex(cell, bubble);
        board->getCollisionManager()->add(cell);
        return bubble;
    }

    static BoardCells cells(BubbleMap* board) {
        BoardCells result;
        for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
            result[{entry.pos.row, entry.pos.col}] = entry.bubble->getType();
        }
        return result;
    }

    static bool has(BubbleMap* board, const Pos& cell) { return board->findBubble(cell) != nullptr; }

    // Every bubble of the index sits on its cell's position in the bubble layer.
    static void expectOnCells(BubbleMap* board) {
        for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
            const engine::Vec2 cell =
                board->getBubbleLayer()->getRowColumnPosition(entry.pos.row, entry.pos.col);
            EXPECT_NEAR(entry.bubble->getPositionX(), cell.x, 1e-3) << entry.pos.row << "," << entry.pos.col;
            EXPECT_NEAR(entry.bubble->getPositionY(), cell.y, 1e-3) << entry.pos.row << "," << entry.pos.col;
        }
    }

    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    Game* game = nullptr;
};

} // namespace specialstest
