// KxAnimationSprite: cutting textures and atlas frames into cells, the four playback modes and their
// timing; KxAnimationLib's arc-and-spin move.
#include "toolkit/KxAnimationLib.h"
#include "toolkit/KxAnimationSprite.h"

#include "engine/actions/FiniteTimeAction.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "support/TestFrames.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using engine::Rect;

// Runs sprites in a headless scene and checks which of their cells is on show after each step.
// Most timing tests add a sprite through the fixture, start a playback mode, then step the harness
// and compress what was seen into runs of equal frames. The cutting tests need no stepping: they
// compare the rectangles of the generated frames with hand-worked ones. A step lasts about a
// sixtieth of a second, so an interval of 0.1 covers about six steps, and the expected runs follow
// from that.
class AnimationSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.run(scene);
        // One step is spent before any sprite exists, so the steps a test counts start with its
        // own sprite.
        harness.step();
    }

    // A texture of `columns` x `rows` cells of 10 x 10 points, already in the running scene.
    KxAnimationSprite* runningSprite(int columns, int rows) {
        // The texture is sized from the grid, so each cell comes out at exactly 10 x 10 and frame
        // indices run from 0 to columns * rows - 1.
        KxAnimationSprite* sprite = KxAnimationSprite::createKxAnimationSprite(
            testframes::makeTexture(columns * 10, rows * 10), columns, rows);
        scene->addChild(sprite);
        return sprite;
    }

    // Finds the index by asking the sprite about its frames in turn, so it reports what is really
    // displayed and not what getCurIndex() claims. It gives -1 if none of them is on show.
    static int shownFrame(KxAnimationSprite* sprite) {
        const auto& frames = sprite->getFrames();
        for (size_t i = 0; i < frames.size(); ++i) {
            if (sprite->isFrameDisplayed(frames[i])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The frames shown over `frames` steps, as (frame, steps shown) runs.
    std::vector<std::pair<int, int>> runsOver(KxAnimationSprite* sprite, int frames) {
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < frames; ++i) {
            // The sample is taken after the step, so the picture shown before the first step is
            // not counted and the run lengths add up to `frames`.
            harness.step();
            const int shown = shownFrame(sprite);
            if (runs.empty() || runs.back().first != shown) {
                runs.emplace_back(shown, 1);
            } else {
                ++runs.back().second;
            }
        }
        return runs;
    }

    // Drops the run lengths, so a test can check the order of frames without depending on a tick
    // landing on an exact step.
    static std::vector<int> framesOf(const std::vector<std::pair<int, int>>& runs) {
        std::vector<int> frames;
        for (const auto& run : runs) {
            frames.push_back(run.first);
        }
        return frames;
    }

    // Declared before the harness so that it is destroyed after it: the frame cache is emptied
    // once the harness is gone.
    testframes::FrameCacheCleanup frameCleanup;
    engine::testing::HeadlessHarness harness;
    engine::Scene* scene = nullptr;
};

// Keeps the order of the frames, so comparing the result checks the playback order of the cells as
// well as their geometry.
std::vector<Rect> rectsOf(KxAnimationSprite* sprite) {
    std::vector<Rect> rects;
    for (engine::SpriteFrame* frame : sprite->getFrames()) {
        rects.push_back(frame->getRect());
    }
    return rects;
}

// Each cell is 320 / 4 = 80 wide and 80 / 1 = 80 high. The sprite takes the size of one cell, not
// of the whole texture, and starts on frame 0.
TEST_F(AnimationSpriteTest, TextureCutIntoAHorizontalStrip) {
    engine::Texture* texture = testframes::makeTexture(320, 80);
    KxAnimationSprite* sprite = KxAnimationSprite::createKxAnimationSprite(texture, 4, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(rectsOf(sprite),
              (std::vector<Rect>{{0, 0, 80, 80}, {80, 0, 80, 80}, {160, 0, 80, 80}, {240, 0, 80, 80}}));
    EXPECT_EQ(sprite->getAnimationTexture(), texture);
    EXPECT_EQ(shownFrame(sprite), 0);
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{80, 80}));
}

// The grid has 4 * 2 = 8 cells. A count of 6 stops after two cells of the second row, 20 is cut
// down to 8, and 0 still gives one frame, so the sprite has something to show.
TEST_F(AnimationSpriteTest, FrameCountLimitsAndFillsTheGridRowByRow) {
    engine::Texture* texture = testframes::makeTexture(40, 20);
    struct Case {
        int frameCount;
        std::vector<Rect> rects;
    };
    const Case cases[] = {
        {6,
         {{0, 0, 10, 10},
          {10, 0, 10, 10},
          {20, 0, 10, 10},
          {30, 0, 10, 10},
          {0, 10, 10, 10},
          {10, 10, 10, 10}}},
        {20,
         {{0, 0, 10, 10},
          {10, 0, 10, 10},
          {20, 0, 10, 10},
          {30, 0, 10, 10},
          {0, 10, 10, 10},
          {10, 10, 10, 10},
          {20, 10, 10, 10},
          {30, 10, 10, 10}}},
        {0, {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        KxAnimationSprite* sprite = KxAnimationSprite::createKxAnimationSprite(texture, 4, 2, c.frameCount);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(rectsOf(sprite), c.rects) << "frame count " << c.frameCount;
    }
}

// Cells are cut from the region and not from the whole atlas: 60 / 3 = 20 wide, starting at x =
// 100. Each cell keeps the source offset (2, -3), but its original size becomes the cell size and
// not the source's 64 x 24.
TEST_F(AnimationSpriteTest, AtlasFrameCutKeepsTheRegionOffsetAndCellSize) {
    engine::Texture* atlas = testframes::makeTexture(256, 256);
    engine::SpriteFrame* source = engine::SpriteFrame::create(atlas, Rect{100, 50, 60, 20}, false,
                                                              engine::Vec2{2, -3}, engine::Size{64, 24});
    KxAnimationSprite* sprite = KxAnimationSprite::createKxAnimationSprite(source, 3, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(rectsOf(sprite), (std::vector<Rect>{{100, 50, 20, 20}, {120, 50, 20, 20}, {140, 50, 20, 20}}));
    for (engine::SpriteFrame* frame : sprite->getFrames()) {
        EXPECT_FALSE(frame->isRotated());
        EXPECT_EQ(frame->getOffset(), (engine::Vec2{2, -3}));
        EXPECT_EQ(frame->getOriginalSize(), (engine::Size{20, 20}));
        EXPECT_EQ(frame->getTexture(), atlas);
    }
}

TEST_F(AnimationSpriteTest, RotatedAtlasFrameCellsStepAlongXFromTheRightEnd) {
    // A 30 x 90 picture stored a quarter turn clockwise: it covers 90 x 30 texels from (10, 40).
    engine::Texture* atlas = testframes::makeTexture(128, 128);
    engine::SpriteFrame* source = engine::SpriteFrame::create(atlas, Rect{10, 40, 30, 90}, true,
                                                              engine::Vec2{1, 1}, engine::Size{30, 90});
    // Three rows of a picture 90 high give cells 30 high. The top row is the one with the largest
    // x in the atlas, so the first frame starts at 10 + 2 * 30 = 70.
    KxAnimationSprite* sprite = KxAnimationSprite::createKxAnimationSprite(source, 1, 3);
    ASSERT_NE(sprite, nullptr);
    // Cell h = 30: x offsets 2h, h, 0 from the region's x, all at the region's y.
    EXPECT_EQ(rectsOf(sprite), (std::vector<Rect>{{70, 40, 30, 30}, {40, 40, 30, 30}, {10, 40, 30, 30}}));
    for (engine::SpriteFrame* frame : sprite->getFrames()) {
        EXPECT_TRUE(frame->isRotated());
        EXPECT_EQ(frame->getOffset(), (engine::Vec2{1, 1}));
        EXPECT_EQ(frame->getOriginalSize(), (engine::Size{30, 30}));
    }
}

// In the rotated store a row moves along x by the cell height and a column moves along y by the
// cell width. The top row is therefore at x = 10 with y = 0 and 20, and the bottom row at x = 0.
// The rectangles keep the unrotated size of 20 x 10.
TEST_F(AnimationSpriteTest, RotatedGridKeepsImageOrderRowByRow) {
    // 2 columns x 2 rows of a 40 x 20 picture (cells 20 x 10) stored rotated at (0, 0).
    engine::Texture* atlas = testframes::makeTexture(64, 64);
    engine::SpriteFrame* source =
        engine::SpriteFrame::create(atlas, Rect{0, 0, 40, 20}, true, engine::Vec2{}, engine::Size{40, 20});
    KxAnimationSprite* sprite = KxAnimationSprite::createKxAnimationSprite(source, 2, 2);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(rectsOf(sprite),
              (std::vector<Rect>{{10, 0, 20, 10}, {10, 20, 20, 10}, {0, 0, 20, 10}, {0, 20, 20, 10}}));
}

// The name is looked up in the sprite-frame cache, so the frame must be registered first. The
// optional last argument limits the cells here as it does for textures: 2 of the 3 are kept.
TEST_F(AnimationSpriteTest, FrameNameFormsUseTheFrameCache) {
    testframes::addFrame("anim_test_strip.png", 60, 20);
    KxAnimationSprite* sprite = KxAnimationSprite::createKxAnimationSprite("anim_test_strip.png", 3, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFrames().size(), 3u);
    EXPECT_EQ(KxAnimationSprite::createKxAnimationSprite("anim_test_strip.png", 3, 1, 2)->getFrames().size(),
              2u);
}

// 40 steps at about 6 per frame make six full runs and part of a seventh, which is why the list
// ends on a second return to 0.
TEST_F(AnimationSpriteTest, LoopCyclesEveryInterval) {
    KxAnimationSprite* sprite = runningSprite(3, 1);
    sprite->animation(0.1f);
    const auto runs = runsOver(sprite, 40);
    EXPECT_EQ(framesOf(runs), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // The first and last runs are left out because the start and the end of the sampling cut them
    // short.
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        EXPECT_NEAR(runs[i].second, 6, 1) << "run " << i;
    }
}

TEST_F(AnimationSpriteTest, OnceShowsEachFrameAndCallsBackOneIntervalAfterTheLast) {
    KxAnimationSprite* sprite = runningSprite(3, 1);
    int calls = 0;
    int callStep = -1;
    int step = 0;
    // The lambda captures `step` by reference, so `callStep` receives the loop counter at the
    // moment the callback runs.
    sprite->animationOnce(0.1f, [&](KxAnimationSprite* finished) {
        EXPECT_EQ(finished, sprite);
        ++calls;
        callStep = step;
    });
    // With 6 steps per interval, frame 2 appears near step 12 and the callback comes near step 18.
    // The last frame is therefore held for a full interval before the animation counts as
    // finished. The difference has a tighter tolerance than the two absolute steps because a shift
    // at the start cancels out.
    int lastFrameFrom = -1;
    for (step = 1; step <= 40; ++step) {
        harness.step();
        if (lastFrameFrom < 0 && shownFrame(sprite) == 2) {
            lastFrameFrom = step;
        }
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shownFrame(sprite), 2);
    EXPECT_NEAR(lastFrameFrom, 12, 2);
    EXPECT_NEAR(callStep, 18, 3);
    EXPECT_NEAR(callStep - lastFrameFrom, 6, 1);
    // A finished run must also take its timer away, or it would go on ticking on a sprite that has
    // nothing left to play.
    EXPECT_FALSE(sprite->isScheduled("animationUpdate"));
}

// There is no later frame to move to, so the first tick ends the run. The picture stays on 2, and
// the callback still comes exactly once in the 30 steps.
TEST_F(AnimationSpriteTest, OnceOnTheLastFrameStopsAtTheFirstTickWithoutChangingIt) {
    KxAnimationSprite* sprite = runningSprite(3, 1);
    sprite->setCurIndex(2);
    int calls = 0;
    sprite->animationOnce(0.1f, [&](KxAnimationSprite*) { ++calls; });
    const auto runs = runsOver(sprite, 30);
    EXPECT_EQ(framesOf(runs), (std::vector<int>{2}));
    EXPECT_EQ(calls, 1);
}

// Starting the mode does not change the picture, so frame 0 stays up for the first interval
// although it is not in the list. The first tick goes to position 1, which is frame 2, then wraps
// to position 0, which is frame 1.
TEST_F(AnimationSpriteTest, CustomLoopWalksTheIndexListFromPositionOne) {
    KxAnimationSprite* sprite = runningSprite(3, 1);
    const int indices[] = {1, 2};
    sprite->animationCustom(indices, 2, 0.1f);
    EXPECT_EQ(sprite->getMode(), AnimationMode::CustomLoop);
    EXPECT_EQ(framesOf(runsOver(sprite, 40)), (std::vector<int>{0, 2, 1, 2, 1, 2, 1}));
}

// A count of 0 with a null list must leave the picture alone: there is no position to step to and
// no index to read.
TEST_F(AnimationSpriteTest, AnEmptyCustomLoopKeepsTheFrameShown) {
    KxAnimationSprite* sprite = runningSprite(3, 1);
    sprite->setCurIndex(1);
    sprite->animationCustom(nullptr, 0, 0.1f);
    EXPECT_EQ(framesOf(runsOver(sprite, 20)), (std::vector<int>{1}));
}

// The walk starts at position 1, so the entry 3 at position 0 is not shown: the frames seen are
// the initial 0, then 1 and 2. One interval later the callback removes the sprite from its parent.
TEST_F(AnimationSpriteTest, CustomOnceCallbackMayDestroyTheSprite) {
    KxAnimationSprite* sprite = runningSprite(4, 1);
    const int indices[] = {3, 1, 2};
    int calls = 0;
    std::vector<int> shown;
    sprite->animationCustomOnce(indices, 3, 0.1f, [&](KxAnimationSprite* finished) {
        ++calls;
        finished->removeFromParent();
    });
    // Both the loop and the inner test check `calls` first, because the sprite may be gone once
    // the callback has run and `shownFrame` would then read a dead object.
    for (int i = 0; i < 40 && calls == 0; ++i) {
        harness.step();
        if (calls == 0 && (shown.empty() || shown.back() != shownFrame(sprite))) {
            shown.push_back(shownFrame(sprite));
        }
    }
    // These extra steps would expose a timer that still fires for the removed sprite, or a second
    // callback.
    harness.step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Starting a mode replaces the running timer. With one timer, 28 steps hold four ticks and give 0,
// 1, 2, 3, 0; timers left over from the first two calls would add ticks and run further through
// the list.
TEST_F(AnimationSpriteTest, SwitchingModesKeepsOneTimer) {
    KxAnimationSprite* sprite = runningSprite(4, 1);
    sprite->animation(0.1f);
    sprite->animation(0.1f);
    const int indices[] = {0, 1, 2, 3};
    sprite->animationCustom(indices, 4, 0.1f);
    const auto runs = runsOver(sprite, 28);
    EXPECT_EQ(framesOf(runs), (std::vector<int>{0, 1, 2, 3, 0}));
}

// Eight steps are enough for one tick, so the sprite has left frame 0 before the pause. Setting
// the index by hand still works while paused, and no later tick moves it on.
TEST_F(AnimationSpriteTest, PauseThenSetCurIndexHoldsTheFrame) {
    KxAnimationSprite* sprite = runningSprite(3, 1);
    sprite->animation(0.1f);
    harness.step(8);
    sprite->pauseAnimation();
    sprite->setCurIndex(0);
    EXPECT_EQ(framesOf(runsOver(sprite, 30)), (std::vector<int>{0}));
    EXPECT_EQ(sprite->getCurIndex(), 0);
}

// Loading a new strip swaps only the frames. The cell size goes from 30 / 3 = 10 to 60 / 3 = 20,
// while parent, position and index stay as they were.
TEST_F(AnimationSpriteTest, ReinitialisingALiveSpriteKeepsPlaceIndexAndTimer) {
    testframes::addFrame("anim_test_first.png", 30, 10, 10);
    testframes::addFrame("anim_test_second.png", 60, 20, 90);
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    KxAnimationSprite* sprite = KxAnimationSprite::createKxAnimationSprite("anim_test_first.png", 3, 1);
    parent->addChild(sprite);
    sprite->setPosition(40, 50);
    sprite->setCurIndex(1);
    sprite->animation(0.1f);

    ASSERT_TRUE(sprite->initAnimationSprite("anim_test_second.png", 3, 1));
    EXPECT_EQ(sprite->getParent(), parent);
    EXPECT_EQ(sprite->getPosition(), (engine::Vec2{40, 50}));
    EXPECT_EQ(sprite->getCurIndex(), 1);
    EXPECT_EQ(shownFrame(sprite), 1);
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{20, 20}));
    // The old timer still runs: the 10 steps hold one tick, which moves the new strip from frame 1
    // to frame 2.
    EXPECT_EQ(framesOf(runsOver(sprite, 10)), (std::vector<int>{1, 2}));
}

// Index 3 does not exist in a one-cell strip, so frame 0 is shown instead of reading past the end.
// Looping over a single frame then stays on it.
TEST_F(AnimationSpriteTest, ReinitialisingWithFewerFramesThanTheIndexShowsTheFirst) {
    KxAnimationSprite* sprite = runningSprite(4, 1);
    sprite->setCurIndex(3);
    ASSERT_TRUE(sprite->initAnimationSprite(testframes::makeTexture(10, 10), 1, 1));
    EXPECT_EQ(shownFrame(sprite), 0);
    sprite->animation(0.1f);
    EXPECT_EQ(framesOf(runsOver(sprite, 20)), (std::vector<int>{0}));
}

TEST_F(AnimationSpriteTest, BezierMoveArcsLeftAndTurnsOnceAnticlockwise) {
    engine::Node* coin = engine::Node::create();
    scene->addChild(coin);
    const engine::Vec2 from{100, 100};
    const engine::Vec2 to{300, 500};
    coin->setPosition(from);
    engine::FiniteTimeAction* move = KxAnimationLib::createBezierMove(from, to, 1.0f);
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getDuration(), 1.0f);
    coin->runAction(move);

    // 30 steps are half of the one-second move. The cubic curve gives x = (100 + 3 * 30 + 3 * 30 +
    // 300) / 8 = 72.5 and y = (100 + 3 * 170 + 3 * 170 + 500) / 8 = 202.5, and the tolerances
    // allow for a step more or less.
    harness.step(30);
    // Both control points at (30, 170): half-way the curve is at (72.5, 202.5).
    EXPECT_NEAR(coin->getPositionX(), 72.5f, 6.0f);
    EXPECT_NEAR(coin->getPositionY(), 202.5f, 10.0f);
    EXPECT_NEAR(coin->getRotation(), -180.0f, 12.0f);

    // 70 steps in total are more than the 60 needed, so the move is over and must end exactly on
    // the target. The rotation stays at -360 and is not folded back to 0.
    harness.step(40);
    EXPECT_EQ(coin->getPosition(), to);
    EXPECT_FLOAT_EQ(coin->getRotation(), -360.0f);
}

} // namespace
