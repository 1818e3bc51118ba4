// The revive offer, the fail dialog and the win dialog over a real level with the generated
// resources, checked by state and pixels and saved as pictures in the build folder for a person to
// look at.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleMap.h"
#include "board/ShootManager.h"
#include "engine/scene/ProgressTimer.h"
#include "game/real_level_fixture.h"
#include "overlays/FailLayer.h"
#include "overlays/WinLayer.h"
#include "toolkit/KxProgBar.h"

namespace {

// Plays a packaged level with real rendering, loses or wins it, and checks the resulting layers by
// their state, their boxes and single pixels before saving a picture. openLevel starts the game
// and winWithTheKey plays the win through to its dialog; both can return null, so their callers
// assert before going on. Places are compared in world space. A node's position is given in its
// parent's space, so the conversion goes through the parent, which must exist.
engine::Vec2 worldPosition(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Searches direct children only and returns the first whose runtime type fits, or null. It finds
// dialogs that carry no known tag.
template <typename T> T* childOfClass(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

class EndLevelScreenshotTest : public shelltest::RealLevelTest {
protected:
    EndLevelScreenshotTest() : RealLevelTest("endlevel-shot", "levels/world2/level_3.xml") {}

    // The real start-up path into the level, until its first turn.
    Game* openLevel(GameType type, int level) {
        Game* game = openReadyLevel(type, level, 2000);
        // Null means the level did not get ready in time; the database is copied only once it has
        // been reached.
        if (game != nullptr) {
            shelltest::copyPackagedDatabase(data.path() / "databases" / "bub");
        }
        return game;
    }

    // The board's key sent to the centre, stepped until the win dialog is up.
    WinLayer* winWithTheKey(Game* game) {
        BubbleMap* board = game->getBubbleMap();
        Bubble* key = nullptr;
        for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
            // With several keys the last in the index is taken; with none the pointer stays null.
            key = entry.bubble->getType() == Key ? entry.bubble : key;
        }
        // An EXPECT followed by a return, because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_NE(key, nullptr);
        if (key == nullptr) {
            return nullptr;
        }
        board->entermainGameWin(key);
        WinLayer* dialog = nullptr;
        // Waits for at most 1500 frames, 25 seconds, then returns null, which the callers report.
        for (int frame = 0; frame < 1500 && dialog == nullptr; ++frame) {
            harness.step();
            dialog = childOfClass<WinLayer>(game);
        }
        return dialog;
    }
};

TEST_F(EndLevelScreenshotTest, TheReviveOfferThenTheFailDialog) {
    Game* game = openLevel(World2, 3);
    ASSERT_NE(game, nullptr);
    BubbleMap* board = game->getBubbleMap();
    harness.step(120); // the opening captions leave
    board->gameFail();
    // 90 frames are 1.5 seconds, so 3.5 of 5 seconds remain and the bar must stand at 70 percent.
    harness.step(90);
    EXPECT_EQ(board->getState(), Lost);
    engine::Node* offer = board->getChildByTag(BubbleMap::kReviveOfferTag);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(shelltest::drawnAt(harness, offer, worldPosition(offer))) << "the offer is on screen";
    auto* countdown = dynamic_cast<KxProgBar*>(offer->getChildByTag(BubbleMap::kReviveBarTag));
    ASSERT_NE(countdown, nullptr);
    EXPECT_NEAR(countdown->_timer->getPercentage(), 70.0f, 1.0f) << "1.5 s of its 5 s are gone";
    EXPECT_TRUE(harness.saveScreenshot(picture("endlevel_revive_offer.png")));

    // Left alone, the offer runs out and the fail dialog takes its place.
    harness.step(5 * 60);
    ASSERT_EQ(board->getChildByTag(BubbleMap::kReviveOfferTag), nullptr);
    EXPECT_EQ(board->getState(), Lost);
    FailLayer* dialog = childOfClass<FailLayer>(game);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shelltest::drawnAt(harness, dialog, {360.0f, 690.0f})) << "the fail panel is on screen";
    EXPECT_TRUE(harness.saveScreenshot(picture("endlevel_fail_dialog.png")));
}

TEST_F(EndLevelScreenshotTest, TheWinDialogAfterItsStarsHaveLanded) {
    Game* game = openLevel(World2, 3);
    ASSERT_NE(game, nullptr);
    // Set before the win, so that the result is worked out from a known number of shots.
    ShootManager::shareShootManager()->setShotCount(12);
    WinLayer* dialog = winWithTheKey(game);
    ASSERT_NE(dialog, nullptr);
    const int stars = dialog->getStars();
    // Allows a frame for each bonus point and a second for each star, so both the count and the
    // stars have finished.
    harness.step(dialog->getBonus() + 2 + 60 * stars);
    // Pixels are read from the last rendered picture, so one is drawn after the final step.
    harness.render();
    for (int i = 0; i < 3; ++i) {
        // The three star slots are sampled at x = 210, 360 and 510.
        const engine::Color4B slot = harness.pixelAt(210 + 150 * i, 660);
        // Gold is bright in red and green but clearly weaker in blue. (240, 190, 60) passes with a
        // difference of 180, while a grey (210, 210, 210) fails with 0.
        const bool gold = slot.r > 200 && slot.g > 150 && slot.r - slot.b > 60;
        EXPECT_EQ(gold, i < stars) << "star " << i << ": " << int(slot.r) << "," << int(slot.g) << ","
                                   << int(slot.b);
    }
    EXPECT_TRUE(harness.saveScreenshot(picture("endlevel_win_dialog.png")));
}

// The corners of a node's box in world space.
engine::Rect worldBox(const engine::Node* node) {
    // The box is in the parent's space. Converting two opposite corners also carries over the
    // parent's scale, but the result fits only as long as no parent is rotated.
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 low = node->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
    const engine::Vec2 high = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(EndLevelScreenshotTest, ABigBonusCountsUpInAFewSecondsAndItsLabelStaysInThePanel) {
    Game* game = openLevel(World2, 3);
    ASSERT_NE(game, nullptr);
    // A key reached by the first shot: the whole count of bubbles times 200.
    game->setTotalBubbleCount(84);
    game->setScore(54321);
    ShootManager::shareShootManager()->setShotCount(1);
    WinLayer* dialog = winWithTheKey(game);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getBonus(), 16800);
    // Read before the count has run, so the whole bonus can be checked against it at the end.
    const int scoreBefore = dialog->getShownScore();
    engine::Node* panel = nullptr;
    for (engine::Node* child : dialog->getChildren()) {
        // The panel is recognised by the bonus label it holds.
        panel = child->getChildByTag(WinLayer::kBonusLabelTag) != nullptr ? child : panel;
    }
    ASSERT_NE(panel, nullptr);
    const engine::Rect inside = worldBox(panel);
    // Half a second in, the labels show large numbers while the bonus is still being counted.
    harness.step(30);
    for (int tag : {WinLayer::kScoreLabelTag, WinLayer::kBonusLabelTag}) {
        const engine::Rect label = worldBox(panel->getChildByTag(tag));
        EXPECT_GE(label.getMinX(), inside.getMinX() + 20.0f) << "label " << tag;
        EXPECT_LE(label.getMaxX(), inside.getMaxX() - 20.0f) << "label " << tag;
    }
    EXPECT_TRUE(harness.saveScreenshot(picture("endlevel_win_dialog_big_bonus.png")));
    // Starts at the 30 frames already stepped, so the limit below covers the whole count.
    int frames = 30;
    // The cap of one minute ends the loop if the bonus never reaches zero.
    while (frames < 60 * 60 && dialog->getBonus() > 0) {
        harness.step();
        ++frames;
    }
    EXPECT_LE(frames, 4 * 60) << "the count ends within a few seconds";
    // However large the steps are, they must add up to exactly 16800, with nothing lost or added
    // at the last one.
    EXPECT_EQ(dialog->getShownScore(), scoreBefore + 16800);
    EXPECT_EQ(dialog->getBonus(), 0);
}

} // namespace
