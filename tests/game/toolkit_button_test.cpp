// KxButton and KxChangeableButton: hit test, swallowing, pressed looks, listener removal; PointInQuad;
// GetTexture2D.
#include "toolkit/GetTexture2D.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxChangeableButton.h"
#include "toolkit/PointInQuad.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/TextureCache.h"
#include "support/TestFrames.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// A 100 x 50 button centred at (200, 300) over a listener that records what reaches it.
class ButtonTest : public ::testing::Test {
protected:
    // The button covers x from 150 to 250 and y from 275 to 325. The second point is well outside
    // it, where only the listener below can answer.
    static constexpr Vec2 kOnButton{200, 300};
    static constexpr Vec2 kOffButton{400, 700};

    void SetUp() override {
        testframes::addFrame("btn_test_normal.png", 100, 50, 200);
        testframes::addFrame("btn_test_pressed.png", 100, 50, 100);
        scene = engine::Scene::create();
        // This node joins the scene before any button does, so a button added later lies above it
        // and is offered a touch first.
        below = engine::Node::create();
        scene->addChild(below);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // There is no hit test here: each touch that gets this far is counted and claimed,
        // wherever it lands. Returning true is also what makes the matching end arrive in
        // `onTouchEnded`.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++belowBegan;
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { ++belowEnded; };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        harness.run(scene);
        harness.step();
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    // Places the button at the shared point and makes it count clicks; a test that needs another
    // callback replaces it afterwards. The position is relative to the parent, so a parent passed
    // in should stay at the origin for `kOnButton` to hit.
    KxButton* addButton(KxButton* button, engine::Node* parent = nullptr) {
        button->setPosition(kOnButton);
        button->_callback = [this](KxButton*) { ++clicks; };
        (parent != nullptr ? parent : scene)->addChild(button);
        harness.step();
        return button;
    }

    // No move is sent between the two points, so a button has to judge the release by the position
    // of the touch-up itself.
    void press(Vec2 down, Vec2 up) {
        harness.touchDown(down);
        harness.touchUp(up);
    }

    testframes::CacheCleanup cacheCleanup;
    engine::testing::HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    engine::Node* below = nullptr;
    int belowBegan = 0;
    int belowEnded = 0;
    int clicks = 0;
};

// The place where a touch begins decides who owns it. Begun on the button and released outside, it
// gives no click, and the listener below sees neither its start nor its end. Begun outside, it
// belongs to the listener, and releasing it over the button does not click.
TEST_F(ButtonTest, ATouchThatBeginsOnTheButtonNeverReachesTheListenerBelow) {
    addButton(KxButton::createKxButton("btn_test_normal.png"));
    press(kOnButton, kOffButton);
    EXPECT_EQ(belowBegan, 0);
    EXPECT_EQ(belowEnded, 0);
    EXPECT_EQ(clicks, 0);

    press(kOffButton, kOnButton);
    EXPECT_EQ(belowBegan, 1);
    EXPECT_EQ(belowEnded, 1);
    EXPECT_EQ(clicks, 0);
}

// Leaving the button does not end the press for good; what counts is where the finger is at
// release. The second press goes out and comes back to (240, 320), still inside the right edge at
// 250 and the top edge at 325. The tint is gone after both outcomes.
TEST_F(ButtonTest, SlidingOffCancelsTheClickAndSlidingBackCompletesIt) {
    KxButton* button = addButton(KxButton::createKxButton("btn_test_normal.png"));
    harness.touchDown(kOnButton);
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    harness.touchMove(kOffButton);
    harness.touchUp(kOffButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);

    harness.touchDown(kOnButton);
    harness.touchMove(kOffButton);
    harness.touchMove(kOnButton + Vec2{40, 20});
    harness.touchUp(kOnButton + Vec2{40, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(belowBegan, 0);
}

TEST_F(ButtonTest, TheHitTestCoversExactlyTheContentRectangle) {
    addButton(KxButton::createKxButton("btn_test_normal.png"));
    // Two points lie one unit inside opposite corners of the 150..250 by 275..325 rectangle. The
    // other two lie two units beyond the left and top edges.
    const struct {
        Vec2 point;
        bool on;
    } cases[] = {{{151, 276}, true}, {{249, 324}, true}, {{148, 300}, false}, {{200, 327}, false}};
    for (const auto& c : cases) {
        // The counter runs on through the loop, so each case looks at its own increase.
        const int before = clicks;
        harness.tap(c.point);
        EXPECT_EQ(clicks - before, c.on ? 1 : 0) << c.point.x << "," << c.point.y;
    }
}

// Only the button's own visible flag is looked at, not that of its ancestors. Hidden itself, it
// lets the touch through to the listener below; under a hidden parent it still takes the touch and
// clicks.
TEST_F(ButtonTest, AHiddenButtonNeverClaimsATouchButOneInAHiddenParentDoes) {
    KxButton* button = addButton(KxButton::createKxButton("btn_test_normal.png"));
    button->setVisible(false);
    press(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowBegan, 1);

    button->setVisible(true);
    // Here the button is visible when the touch begins and so claims it. Hiding it before the
    // release cancels the click, but the touch is not handed on, and `belowBegan` stays at 1.
    harness.touchDown(kOnButton);
    button->setVisible(false);
    harness.touchUp(kOnButton);
    EXPECT_EQ(clicks, 0) << "hidden mid-press";
    EXPECT_EQ(belowBegan, 1);

    button->removeFromParent();
    engine::Node* hiddenParent = engine::Node::create();
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent);
    addButton(KxButton::createKxButton("btn_test_normal.png"), hiddenParent);
    press(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowBegan, 1);
}

// Adding the button registers one listener, and resuming while it is active must not add another,
// which could make one tap count twice. Removing twice is allowed too. After removal touches fall
// through to the listener below, and a later resume brings the button back.
TEST_F(ButtonTest, ResumingTwiceLeavesOneListenerAndRemovalSilencesTheButton) {
    // Taken before the button exists, so it already includes the listener below.
    const size_t before = dispatcher()->getListenerCount();
    KxButton* button = addButton(KxButton::createKxButton("btn_test_normal.png"));
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    button->resumeTouchListener();
    button->resumeTouchListener();
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);

    button->removeTouchListener();
    button->removeTouchListener();
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
    press(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowBegan, 1);

    button->resumeTouchListener();
    press(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, LeavingTheSceneDropsTheListenerAndEnteringAgainRestoresIt) {
    const size_t before = dispatcher()->getListenerCount();
    KxButton* button = addButton(KxButton::createKxButton("btn_test_normal.png"));
    // The scene may hold the last reference, so removal could destroy the button. This extra one
    // keeps it alive until it is back in the scene and can be released again.
    button->retain();
    button->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
    scene->addChild(button);
    button->release();
    // The count is read straight after adding, without a step: entering the scene registers the
    // listener at once.
    EXPECT_EQ(dispatcher()->getListenerCount(), before + 1);
    press(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 1);
}

// Clears the callback that `addButton` set. The press must still tint, restore and swallow the
// touch, and the release must cope with having nothing to call.
TEST_F(ButtonTest, AButtonWithoutCallbackOnlyShowsItsPressedLook) {
    KxButton* button = addButton(KxButton::createKxButton("btn_test_normal.png"));
    button->_callback = nullptr;
    harness.touchDown(kOnButton);
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    harness.touchUp(kOnButton);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(belowBegan, 0);
}

// A button made with a second picture swaps to it and keeps its white colour; one with a single
// picture is tinted grey instead. Each button is removed before the next is added, so only one
// lies under the touch.
TEST_F(ButtonTest, PressedLooksOfTheTextureAndFrameKinds) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    engine::SpriteFrame* normal = frames.getSpriteFrameByName("btn_test_normal.png");
    engine::SpriteFrame* pressed = frames.getSpriteFrameByName("btn_test_pressed.png");

    KxButton* twoFrames = addButton(KxButton::createKxButton("btn_test_normal.png", "btn_test_pressed.png"));
    harness.touchDown(kOnButton);
    EXPECT_TRUE(twoFrames->isFrameDisplayed(pressed));
    EXPECT_EQ(twoFrames->getColor(), engine::Color3B::WHITE);
    harness.touchUp(kOnButton);
    EXPECT_TRUE(twoFrames->isFrameDisplayed(normal));
    twoFrames->removeFromParent();

    KxButton* twoTextures = addButton(KxButton::createKxButton(normal->getTexture(), pressed->getTexture()));
    harness.touchDown(kOnButton);
    EXPECT_EQ(twoTextures->getTexture(), pressed->getTexture());
    // Released outside on purpose: the normal texture must come back even when the press is
    // cancelled.
    harness.touchUp(kOffButton);
    EXPECT_EQ(twoTextures->getTexture(), normal->getTexture());
    twoTextures->removeFromParent();

    KxButton* oneTexture = addButton(KxButton::createKxButton(normal->getTexture()));
    harness.touchDown(kOnButton);
    EXPECT_EQ(oneTexture->getColor(), engine::Color3B::GRAY);
    harness.touchUp(kOnButton);
    EXPECT_EQ(oneTexture->getColor(), engine::Color3B::WHITE);
    // Three presses give two clicks, because the two-texture button was released outside.
    EXPECT_EQ(clicks, 2);
}

// The callback takes the button out of the scene while its own touch is still being handled, so
// the button must survive until that handling ends. The second press then finds nothing there and
// reaches the listener below, which did not see the first.
TEST_F(ButtonTest, AClickMayRemoveTheButton) {
    KxButton* button = addButton(KxButton::createKxButton("btn_test_normal.png"));
    button->_callback = [this](KxButton* clicked) {
        ++clicks;
        clicked->removeFromParent();
    };
    press(kOnButton, kOnButton);
    harness.step();
    EXPECT_EQ(clicks, 1);
    press(kOnButton, kOnButton);
    EXPECT_EQ(belowBegan, 1);
}

// One unknown name is enough to refuse the whole button, even when the others exist. The result is
// null and not a button with a picture left out.
TEST_F(ButtonTest, UnknownFrameNamesGiveNoButton) {
    EXPECT_EQ(KxButton::createKxButton("btn_test_missing.png"), nullptr);
    EXPECT_EQ(KxButton::createKxButton("btn_test_normal.png", "btn_test_missing.png"), nullptr);
    EXPECT_EQ(KxChangeableButton::createKxChangableButton("btn_test_normal.png", "btn_test_normal.png",
                                                          "btn_test_missing.png", "btn_test_pressed.png",
                                                          false),
              nullptr);
}

// Adds four frames with separate textures, so a test can tell the pictures apart by frame or by
// texture. The first pair belongs to state false and the second pair to state true.
class SwitchTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        first = testframes::addFrame("switch_test_first.png", 100, 50, 10);
        firstPressed = testframes::addFrame("switch_test_first_pressed.png", 100, 50, 20);
        second = testframes::addFrame("switch_test_second.png", 100, 50, 30);
        secondPressed = testframes::addFrame("switch_test_second_pressed.png", 100, 50, 40);
    }

    // Does for switches what `addButton` does for plain buttons; the callback takes the switch
    // type, so the other helper cannot be used.
    KxChangeableButton* addSwitch(bool state) {
        KxChangeableButton* button = KxChangeableButton::createKxChangableButton(
            "switch_test_first.png", "switch_test_first_pressed.png", "switch_test_second.png",
            "switch_test_second_pressed.png", state);
        button->setPosition(kOnButton);
        button->_callback = [this](KxChangeableButton*) { ++clicks; };
        scene->addChild(button);
        harness.step();
        return button;
    }

    engine::SpriteFrame* first = nullptr;
    engine::SpriteFrame* firstPressed = nullptr;
    engine::SpriteFrame* second = nullptr;
    engine::SpriteFrame* secondPressed = nullptr;
};

// State true shows the second picture, and its pressed form while the finger is down. The release
// turns the state to false, so the picture goes to the first one and not back to the one shown
// before the press.
TEST_F(SwitchTest, ACompletedPressFlipsStateAndPictureAndCallsBackOnce) {
    KxChangeableButton* button = addSwitch(true);
    EXPECT_TRUE(button->isFrameDisplayed(second));
    harness.touchDown(kOnButton);
    EXPECT_TRUE(button->isFrameDisplayed(secondPressed));
    harness.touchUp(kOnButton);
    EXPECT_FALSE(button->getState());
    EXPECT_TRUE(button->isFrameDisplayed(first));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(belowBegan, 0);
}

// The pressed picture appears on touch-down, but the state changes only on a release over the
// switch. Released outside, it returns to the picture of the unchanged state, and the listener
// below gets no end because it had no start.
TEST_F(SwitchTest, APressEndingOffTheSwitchChangesNothing) {
    KxChangeableButton* button = addSwitch(false);
    harness.touchDown(kOnButton);
    EXPECT_TRUE(button->isFrameDisplayed(firstPressed));
    harness.touchUp(kOffButton);
    EXPECT_FALSE(button->getState());
    EXPECT_TRUE(button->isFrameDisplayed(first));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowEnded, 0);
}

// With no pressed textures given, the press is shown by a tint, which is red here and not the grey
// of a plain button. No callback is set, and the state still flips.
TEST_F(SwitchTest, TheTwoTextureSwitchTintsRedWhilePressed) {
    KxChangeableButton* button =
        KxChangeableButton::createKxChangableButton(first->getTexture(), second->getTexture(), false);
    button->setPosition(kOnButton);
    scene->addChild(button);
    harness.step();
    EXPECT_EQ(button->getTexture(), first->getTexture());
    harness.touchDown(kOnButton);
    EXPECT_EQ(button->getColor(), engine::Color3B::RED);
    harness.touchUp(kOnButton);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(button->getTexture(), second->getTexture());
    EXPECT_TRUE(button->getState());
}

// Starts at true: second, then secondPressed, and the release over the switch flips it to first.
// The next press must use firstPressed, so the pressed texture follows the current state and not
// the initial one. That press ends outside, so the state stays false.
TEST_F(SwitchTest, TheFourTextureSwitchShowsThePressedTextureOfItsState) {
    KxChangeableButton* button =
        KxChangeableButton::createKxChangableButton(first->getTexture(), firstPressed->getTexture(),
                                                    second->getTexture(), secondPressed->getTexture(), true);
    button->setPosition(kOnButton);
    scene->addChild(button);
    harness.step();
    EXPECT_EQ(button->getTexture(), second->getTexture());
    harness.touchDown(kOnButton);
    EXPECT_EQ(button->getTexture(), secondPressed->getTexture());
    harness.touchUp(kOnButton);
    EXPECT_EQ(button->getTexture(), first->getTexture());
    harness.touchDown(kOnButton);
    EXPECT_EQ(button->getTexture(), firstPressed->getTexture());
    harness.touchUp(kOffButton);
    EXPECT_EQ(button->getTexture(), first->getTexture());
    EXPECT_FALSE(button->getState());
}

// The tap goes to the listener below, which shows that the hidden switch did not claim it at all.
TEST_F(SwitchTest, AHiddenSwitchDoesNotFlip) {
    KxChangeableButton* button = addSwitch(false);
    button->setVisible(false);
    harness.tap(kOnButton);
    EXPECT_FALSE(button->getState());
    EXPECT_EQ(belowBegan, 1);
}

TEST(PointInQuadTest, TheClosedRectangleInBothDirections) {
    const Vec2 a{0, 0}, b{10, 0}, c{10, 5}, d{0, 5};
    const struct {
        Vec2 p;
        bool inside;
    } cases[] = {{{5, 2}, true},   {{10, 5}, true},  {{0, 0}, true},
                 {{11, 2}, false}, {{5, -1}, false}, {{-0.1f, 2}, false}};
    for (const auto& k : cases) {
        EXPECT_EQ(PointInQuad(k.p, a, b, c, d), k.inside) << k.p.x << "," << k.p.y;
        // The same corners in the opposite order must give the same answer, so callers may list
        // them clockwise or anticlockwise.
        EXPECT_EQ(PointInQuad(k.p, a, d, c, b), k.inside) << "reversed " << k.p.x << "," << k.p.y;
    }
}

TEST(GetTexture2DTest, ReturnsTheCachedTextureAndNullForAMissingFile) {
    engine::testing::HeadlessHarness harness;
    engine::Texture* texture = testframes::makeTexture(4, 4);
    engine::TextureCache::instance().addTexture(texture, "gettexture_test.png");
    EXPECT_EQ(GetTexture2D("gettexture_test.png"), texture);
    EXPECT_EQ(GetTexture2D("gettexture_test.png"), texture);
    EXPECT_EQ(GetTexture2D("gettexture_test_missing.png"), nullptr);
    // The texture cache is shared by the whole process, so the entry is removed to keep it out of
    // other tests.
    engine::TextureCache::instance().removeTextureForKey("gettexture_test.png");

    // Not cached yet: loaded from the file, then cached under its name.
    engine::Files::instance().setResourceRoot(POPCOMB_TEST_RESOURCES);
    const std::string image = "images/loading.png";
    // Checked first because a texture already in the cache would let the following checks pass
    // without the file being read.
    ASSERT_EQ(engine::TextureCache::instance().getTextureForKey(image), nullptr);
    engine::Texture* loaded = GetTexture2D(image);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey(image), loaded);
    // A second request must return the very same object, so the file is not loaded into a new
    // texture for each call.
    EXPECT_EQ(GetTexture2D(image), loaded);
    engine::TextureCache::instance().removeTextureForKey(image);
}

} // namespace
