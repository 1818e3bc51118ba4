// Shared stage of the seam tests: the end-of-level stage over the small boards of
// tests/game/fixtures/seams, the information bar's pictures, and the moves a player makes on them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "engine/platform/Files.h"
#include "game/endlevel_support.h"
#include "game/support/OverlayStage.h"
#include "storage/KxConfig.h"
#include "support/TempFolder.h"

namespace seamstest {

const engine::Vec2 kAimUp{360.0f, 900.0f};
const engine::Vec2 kReviveOffer{360.0f, 740.0f};
const engine::Vec2 kAimProp{207.0f, 41.0f};
const engine::Vec2 kPushUpProp{62.0f, 38.0f};
const engine::Vec2 kExchange{360.0f, 70.0f};
const engine::Vec2 kPauseButton{660.0f, 1125.0f};
// The pause dialog's home button on its stand-in panel (500 x 400 around (360, 690)).
const engine::Vec2 kPauseHome{225.0f, 603.0f};
const engine::Vec2 kPauseResume{390.0f, 603.0f};
constexpr float kDangerY = 336.5f;
constexpr float kRiskSinkPerFrame = 0.048f;

// What a settled board shows: the kind in every indexed cell, and where the bubble layer stands.
struct BoardPicture {
    std::map<std::pair<int, int>, int> cells;
    float layerY = 0.0f;
};

class SeamsTest : public endleveltest::EndLevelTest {
protected:
    void SetUp() override {
        EndLevelTest::SetUp();
        // The fixture boards, and a warning loop the silent audio can time.
        std::filesystem::copy(std::string(POPCOMB_TEST_FIXTURES) + "/seams", resources.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        testsupport::writeSilentMp3(resources / kSoundWillDied, 4);
        engine::Files::instance().setResourceRoot(resources.path().string());
        overlaytest::addStandInFrames();
        KxConfig::getConfig()->setCoins(200);
        srand48(1);
    }

    // Steps until `done` holds, at most `limit` frames; true when it held.
    bool stepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return true;
            }
            harness.step();
        }
        return done();
    }

    // Touch, hold one frame, lift: the shot leaves as the finger lifts.
    void fire(const engine::Vec2& at = kAimUp) {
        harness.touchDown(at);
        harness.step();
        harness.touchUp(at);
    }

    // Puts a bubble of `type` in the launcher in place of the current one.
    void loadLauncher(BubbleType type) {
        BubbleMap* map = board();
        auto* current = static_cast<Bubble*>(map->getChildByTag(BubbleMap::kCurrentBubbleTag));
        ASSERT_NE(current, nullptr);
        const engine::Vec2 at = current->getPosition();
        map->getBubbleManager()->freeBubble(current);
        Bubble* loaded = map->getBubbleManager()->createBubble(type);
        loaded->setPosition(at);
        map->addChild(loaded, 2, BubbleMap::kCurrentBubbleTag);
    }

    // Moves the board so that its lowest row's centre is at screen y.
    void placeLowestRowAt(float y) {
        BubbleLayer* layer = board()->getBubbleLayer();
        board()->computeMaxRowIndex();
        layer->setPositionY(y - layer->getRowOrigins()[board()->getMaxRowIndex()].y);
    }

    // A world-2 board whose lowest row is `frames` sinking steps above the danger line.
    void sinkToTheLine(int frames) { placeLowestRowAt(kDangerY + kRiskSinkPerFrame * frames - 0.01f); }

    int offersShown() const {
        int count = 0;
        for (engine::Node* child : board()->getChildren()) {
            count += child->getTag() == BubbleMap::kReviveOfferTag ? 1 : 0;
        }
        return count;
    }

    Bubble* flyingBubble() const {
        return static_cast<Bubble*>(board()->getBubbleLayer()->getChildByTag(BubbleMap::kFlyingBubbleTag));
    }

    bool settledAndReady() const { return board()->getState() == Ready && board()->isBoardAtRest(); }

    BoardPicture picture() const {
        BoardPicture shown;
        for (const BubbleIndex::Entry& entry : board()->getBubbleIndex()) {
            shown.cells[{entry.pos.row, entry.pos.col}] = entry.bubble->getType();
        }
        shown.layerY = board()->getBubbleLayer()->getPositionY();
        return shown;
    }

    // The seating check of the board, each fault as its own failure.
    void expectSeated(const std::string& when) const {
        for (const std::string& fault : board()->findSeatingFaults()) {
            ADD_FAILURE() << when << ": " << fault;
        }
    }

    testsupport::TempFolder resources;
};

} // namespace seamstest
