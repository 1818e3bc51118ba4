// The desktop window's input mapping (run with SDL's dummy video driver: no display needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/Event.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerKeyboard.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/Touch.h"
#include "engine/platform/WindowView.h"

using namespace engine;

namespace {

// Feeds made-up SDL events to a real window and checks what comes out: touches in design points,
// key codes and application calls. Tests push events into SDL's queue and then call pollEvents,
// which translates and delivers them before it returns. The fixture's listeners have fixed
// priorities, so no scene is needed, and they collect what they hear in vectors. The Director is
// shared by the whole process, so it is purged before and after each test, and a listener or view
// never carries over.
class WindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->purge();
        view = WindowView::create("test", 450, 800);
        if (!view) {
            // Returns from SetUp and keeps the test body from running, so the bodies can use view
            // without a null check. TearDown still runs.
            GTEST_SKIP() << "no video driver";
        }
        // 450 / 720 and 800 / 1280 are both 0.625, so at its first size the design area fills the
        // window without bars.
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
        Director::getInstance()->setOpenGLView(view);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode code, Event*) { released.push_back(int(code)); };
        dispatcher().addEventListenerWithFixedPriority(keys, 1);
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            began.push_back(t->getLocation());
            // Claims the touch; without this the end and cancel callbacks would not be called.
            return true;
        };
        touches->onTouchEnded = [this](Touch* t, Event*) { ended.push_back(t->getLocation()); };
        touches->onTouchCancelled = [this](Touch* t, Event*) { cancelled.push_back(t->getLocation()); };
        dispatcher().addEventListenerWithFixedPriority(touches, 2);
    }
    void TearDown() override { Director::getInstance()->purge(); }

    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    // SDL_PushEvent copies the event into the queue, so a local one will do. The window id makes
    // it look like input to this view's window.
    void pushKey(SDL_Keycode key, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.windowID = SDL_GetWindowID(view->getWindow());
        SDL_PushEvent(&e);
    }
    // x and y are window coordinates, counted from the top left with y going down. The which value
    // tells a mouse (0) from the mouse events SDL makes out of touches (SDL_TOUCH_MOUSEID).
    void pushButton(Uint32 type, int x, int y, Uint32 which) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(view->getWindow());
        SDL_PushEvent(&e);
    }

    WindowView* view = nullptr;
    std::vector<int> released;
    std::vector<Vec2> began, ended, cancelled;
};

} // namespace

TEST_F(WindowViewTest, EscapeBackspaceAndAcBackAreTheBackKeyAndF11StaysWithTheWindow) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_F11, SDLK_SPACE}) {
        pushKey(key, SDL_KEYDOWN);
        pushKey(key, SDL_KEYUP);
    }
    view->pollEvents();
    // Five keys give four releases: F11 is missing from the list, and the Space queued behind it
    // still arrives.
    EXPECT_EQ(released, (std::vector<int>{6, 6, 6, int(KeyCode::Space)}));
}

TEST_F(WindowViewTest, TheMouseIsTheFingerInDesignPointsAndTouchMiceAreIgnored) {
    const Size frame = view->getFrameSize();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(view->getWindow(), &windowW, &windowH);
    ASSERT_GT(frame.width, 0.0f);
    // The middle of the window is the middle of the design area.
    pushButton(SDL_MOUSEBUTTONDOWN, windowW / 2, windowH / 2, 0);
    pushButton(SDL_MOUSEBUTTONUP, windowW / 2, windowH / 2, 0);
    // SDL can report a finger a second time as a mouse. Taking these too would deliver one touch
    // twice, so only the first pair may count.
    pushButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    pushButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID);
    view->pollEvents();
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    // One window pixel covers 1 / 0.625 = 1.6 design points, hence the tolerance of 2.
    EXPECT_NEAR(began[0].x, 360.0f, 2.0f);
    EXPECT_NEAR(began[0].y, 640.0f, 2.0f);
}

TEST_F(WindowViewTest, MinimiseAndRestoreSendTheApplicationToTheBackgroundAndBack) {
    // The object is never handed to the view; constructing it is enough for the calls to reach it.
    class App : public Application {
    public:
        std::vector<std::string> calls;
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { calls.push_back("background"); }
        void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    } app;
    auto push = [this](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(view->getWindow());
        SDL_PushEvent(&e);
    };
    // Each event is sent twice, as only a change of state may reach the application: four events
    // give two calls.
    push(SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT_RESTORED);
    view->pollEvents();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(WindowViewTest, AResizedWindowKeepsTheMouseOnTheDesignPointUnderIt) {
    SDL_SetWindowSize(view->getWindow(), 900, 800);
    // The view learns its new size from the queued events, so this has to run before any position
    // is mapped.
    view->pollEvents();
    ASSERT_EQ(view->getFrameSize().width, 900.0f);
    // Show-all: the 450 x 800 design picture stands in the middle, bars of 225 pixels on each side.
    EXPECT_NEAR(view->getViewportRect().origin.x, 225.0f, 0.5f);
    // The bottom left corner of the picture is the design origin, since design y goes up while
    // window y goes down. The release at the top right maps to (675 - 225) / 0.625 = 720 across
    // and 1280 up.
    pushButton(SDL_MOUSEBUTTONDOWN, 225, 800, 0);
    pushButton(SDL_MOUSEBUTTONUP, 675, 0, 0);
    view->pollEvents();
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(began[0].x, 0.0f, 1.0f);
    EXPECT_NEAR(began[0].y, 0.0f, 1.0f);
    EXPECT_NEAR(ended[0].x, 720.0f, 1.0f);
    EXPECT_NEAR(ended[0].y, 1280.0f, 1.0f);
}

TEST_F(WindowViewTest, LosingTheFocusWithTheButtonDownCancelsTheTouch) {
    pushButton(SDL_MOUSEBUTTONDOWN, 225, 400, 0);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    focus.window.windowID = SDL_GetWindowID(view->getWindow());
    // Queued between press and release, so the touch is already cancelled when the release comes,
    // and that release ends nothing.
    SDL_PushEvent(&focus);
    pushButton(SDL_MOUSEBUTTONUP, 225, 400, 0); // released over another window, then back here
    view->pollEvents();
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(cancelled.size(), 1u);
    // The focus event has no position; the cancelled touch reports where the button was, 225 /
    // 0.625 = 360.
    EXPECT_NEAR(cancelled[0].x, 360.0f, 2.0f);
    EXPECT_TRUE(ended.empty());
}

// A window takes any shape: a stretching policy asked for is refused, and every new frame size is
// fitted again, so a design circle stays round and the mouse still finds the design points.
TEST_F(WindowViewTest, EveryWindowShapeShowsTheWholeDesignAreaUndistorted) {
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ShowAll);
    // A window size with the results expected for it. The scale is the smaller of width / 720 and
    // height / 1280, and each bar is half of the space left over.
    struct Shape {
        int width, height;
        float scale, barX, barY;
    };
    // 800 x 500 is limited by its height: scale 0.390625, a picture 281.25 wide and side bars of
    // 259.375. 333 x 900 is limited by its width: scale 0.4625, a picture 592 high and bars of 154
    // above and below.
    for (const Shape& shape : {Shape{800, 500, 500.0f / 1280, (800 - 720 * 500.0f / 1280) / 2, 0},
                               Shape{333, 900, 333.0f / 720, 0, (900 - 1280 * 333.0f / 720) / 2}}) {
        SDL_SetWindowSize(view->getWindow(), shape.width, shape.height);
        view->pollEvents();
        ASSERT_EQ(view->getFrameSize().width, float(shape.width));
        EXPECT_FLOAT_EQ(view->getScaleX(), shape.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), shape.scale);
        EXPECT_NEAR(view->getViewportRect().origin.x, shape.barX, 0.01f);
        EXPECT_NEAR(view->getViewportRect().origin.y, shape.barY, 0.01f);
        // Maps a design point to the window, so that the mouse events below have to bring the same
        // point back.
        const Vec2 button = view->designToFrame({98, 331});
        // The list grows across the loop, and the size check below expects this round's touch
        // alone.
        began.clear();
        pushButton(SDL_MOUSEBUTTONDOWN, int(std::lround(button.x)), int(std::lround(button.y)), 0);
        pushButton(SDL_MOUSEBUTTONUP, int(std::lround(button.x)), int(std::lround(button.y)), 0);
        view->pollEvents();
        ASSERT_EQ(began.size(), 1u);
        // Rounding to whole pixels moves the point by up to half a pixel, so one pixel in design
        // points is allowed: 2.56 at scale 0.390625.
        EXPECT_NEAR(began[0].x, 98.0f, 1.0f / shape.scale);
        EXPECT_NEAR(began[0].y, 331.0f, 1.0f / shape.scale);
    }
}

TEST_F(WindowViewTest, F11FillsTheDisplayWithoutBordersAndTheSecondPressPutsTheWindowBack) {
    SDL_Window* window = view->getWindow();
    SDL_SetWindowSize(window, 333, 900);
    SDL_SetWindowPosition(window, 40, 30);
    // Lets the view take in the new size before it goes fullscreen, as this is the state the
    // second press must restore.
    view->pollEvents();
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display), 0);

    pushKey(SDLK_F11, SDL_KEYDOWN);
    // The release must not toggle as well, or the window would already be back when the check
    // below looks.
    pushKey(SDLK_F11, SDL_KEYUP);
    view->pollEvents();
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_EQ(view->getFrameSize().width, float(display.w));
    EXPECT_EQ(view->getFrameSize().height, float(display.h));
    EXPECT_FLOAT_EQ(view->getScaleX(), view->getScaleY());

    pushKey(SDLK_F11, SDL_KEYDOWN);
    pushKey(SDLK_F11, SDL_KEYUP);
    view->pollEvents();
    EXPECT_FALSE(view->isFullscreen());
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // Position and size are read from SDL itself, so this checks the real window and not only the
    // view's own record.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{40, 30, 333, 900}));
    EXPECT_EQ(view->getFrameSize().width, 333.0f);
}
