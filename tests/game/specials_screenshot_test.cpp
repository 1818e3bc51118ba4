// A magic strike, a rocket lane and arrow mode over a generated level, checked by state and pixels
// and saved as pictures in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/BubbleMap.h"
#include "board/BubbleType.h"
#include "engine/scene/ProgressTimer.h"
#include "game/real_level_fixture.h"
#include "toolkit/KxAnimationSprite.h"
#include "toolkit/KxProgBar.h"

namespace {

// `frames` has to fall while the effect is still running: after it the magic must have strikes
// pending and the rocket's flame must still be a child of the board.
struct EffectShot {
    BubbleType shooter;
    int frames; // after the release
    const char* picture;
};

class RealBoardTest : public shelltest::RealLevelTest {
protected:
    RealBoardTest() : RealLevelTest("specials-shot", "levels/world1/level_2.xml") {}

    // Steps until the board of world 1, level 2 waits for its first shot.
    BubbleMap* openReadyBoard() {
        Game* game = openReadyLevel(World1, 2);
        return game != nullptr ? game->getBubbleMap() : nullptr;
    }

    bool seenAt(engine::Node* node, const engine::Vec2& p) { return shelltest::drawnAt(harness, node, p); }
    void save(const char* name) { EXPECT_TRUE(harness.saveScreenshot(picture(name))); }
};

class SpecialsScreenshotTest : public RealBoardTest, public ::testing::WithParamInterface<EffectShot> {};

TEST_P(SpecialsScreenshotTest, TheEffectIsOnScreen) {
    const EffectShot& shot = GetParam();
    BubbleMap* board = openReadyBoard();
    ASSERT_NE(board, nullptr);
    auto* current = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
    ASSERT_NE(current, nullptr);
    board->getBubbleManager()->changeBubble(shot.shooter, current);
    const std::size_t before = board->getBubbleIndex().size();
    const engine::Vec2 aim{300.0f, 900.0f};
    harness.touchDown(aim);
    harness.step(5);
    harness.touchUp(aim);
    harness.step(shot.frames);
    // Every shooter other than Magic is checked as a rocket, so a new kind of shot needs a branch
    // of its own here.
    if (shot.shooter == Magic) {
        EXPECT_EQ(board->getState(), MagicRunning);
        EXPECT_GT(board->getStrikesPending(), 0);
    } else {
        EXPECT_EQ(board->getState(), Ready) << "a rocket never flies";
        EXPECT_LT(board->getBubbleIndex().size(), before) << "the lane is cleared";
        // The flame runs up the lane from the launcher.
        KxAnimationSprite* flame = nullptr;
        // The flame has no tag, so it is found by elimination: an animated strip among the board's
        // children that is neither a bubble nor the launcher. If several match, the last child
        // wins. Another animated strip added to the board could be taken for the flame.
        for (engine::Node* child : board->getChildren()) {
            auto* strip = dynamic_cast<KxAnimationSprite*>(child);
            const bool bubble = dynamic_cast<Bubble*>(child) != nullptr;
            flame = strip != nullptr && !bubble && strip != board->getLauncher() ? strip : flame;
        }
        ASSERT_NE(flame, nullptr);
        const engine::Size size = flame->getContentSize();
        // The middle is taken in the flame's own space and then converted, so its rotation along
        // the aim is accounted for.
        const engine::Vec2 middle = flame->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
        EXPECT_GT(middle.y, board->getLauncherPosition().y);
        EXPECT_TRUE(seenAt(flame, middle)) << "the flame is drawn over the board";
    }
    save(shot.picture);
}

// An arrow brought into the launcher by the exchange: its 5-second bar counts down on screen, and
// when the time is over the plain bubble that takes the arrow's place shows in the launcher.
TEST_F(RealBoardTest, ArrowModeShowsItsBarThenAPlainBubbleInTheLauncher) {
    BubbleMap* board = openReadyBoard();
    ASSERT_NE(board, nullptr);
    auto* next = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kNextBubbleTag));
    ASSERT_NE(next, nullptr);
    board->getBubbleManager()->changeBubble(Arrow, next);
    board->exchangeBubble();
    // 150 frames are 2.5 s, half of the bar's 5 s, hence the 50 percent below. The tolerance of 1
    // percent is 0.05 s, or three frames.
    harness.step(150);

    auto* bar = dynamic_cast<KxProgBar*>(board->getChildByTag(BubbleMap::kArrowBarTag));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->_timer->getPercentage(), 50.0f, 1.0f);
    const engine::Size barSize = bar->_timer->getContentSize();
    // A quarter of the width is well inside the filled half, away from the moving edge. The
    // conversion to world space includes the 0.8 scale, so the height comes out at 280 * 0.8 =
    // 224.
    const engine::Vec2 filled =
        bar->_timer->convertToWorldSpace({barSize.width * 0.25f, barSize.height / 2.0f});
    EXPECT_NEAR(filled.y, 280.0f * 0.8f, 0.5f) << "at (252, 280) in the bar, which is scaled by 0.8";
    EXPECT_TRUE(seenAt(bar, filled)) << "the bar is drawn above the launcher art";
    save("specials_arrow_bar.png");

    // 5 s after the arrow came; the launcher's recoil is long over.
    harness.step(160);
    ASSERT_EQ(board->getChildByTag(BubbleMap::kArrowBarTag), nullptr);
    // Looked up again by tag, because the arrow that was in the launcher has been replaced by now.
    auto* plain = static_cast<Bubble*>(board->getChildByTag(BubbleMap::kCurrentBubbleTag));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(isPlainColorType(plain->getType()));
    EXPECT_TRUE(seenAt(plain, board->getLauncherPosition())) << "the launcher looks empty";
    save("specials_arrow_over.png");
}

INSTANTIATE_TEST_SUITE_P(Effects, SpecialsScreenshotTest,
                         ::testing::Values(EffectShot{Magic, 60, "specials_magic_strike.png"},
                                           EffectShot{Rocket, 12, "specials_rocket_lane.png"}),
                         [](const ::testing::TestParamInfo<EffectShot>& info) {
                             // Gives readable test names in place of index numbers. Names must be
                             // unique within the suite, so a third kind of shot would need its own
                             // name here and not fall into "Rocket".
                             return std::string(info.param.shooter == Magic ? "Magic" : "Rocket");
                         });

} // namespace
