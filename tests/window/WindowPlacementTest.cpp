// The real program's window under a window manager (run under Xvfb with POPCOMB_TEST_WINDOW_MANAGER):
// it opens whole on the screen, whatever the screen's size, reopens at the size and place it was
// left at, and a level stands still while another window has the focus.
// The pictures it looked at are left in <build>/window-placement/.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"
#include "window/XSession.h"

namespace {

using namespace windowtest;

// The push-up prop, bottom left of a level: its blue disc, in design points.
constexpr float kPropX = 62.0f, kPropY = 38.0f;

bool isBlue(const uint8_t* p) {
    return p[2] > 170 && p[2] > p[0] + 60;
}

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.open())
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        const char* manager = std::getenv("POPCOMB_TEST_WINDOW_MANAGER");
        if (manager == nullptr)
            GTEST_SKIP() << "needs a window manager (POPCOMB_TEST_WINDOW_MANAGER)";
        windowManager = std::make_unique<Child>(std::vector<std::string>{manager}, folder / "wm.log");
        ASSERT_TRUE(waitFor([this] { return x.hasWindowManager(); })) << manager << " did not start";
        std::filesystem::create_directories(pictures);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("ASAN_OPTIONS", "fast_unwind_on_malloc=1:detect_leaks=0", 1);
    }
    void TearDown() override {
        game.reset();
        windowManager.reset();
    }

    // Starts the program on the level and waits until its board has settled.
    void start(const std::string& level) {
        game = std::make_unique<Child>(
            std::vector<std::string>{std::string(POPCOMB_TEST_BINARY_DIR) + "/popcomb", "--level", level,
                                     "--data-dir", folder / "data"},
            log);
        ASSERT_TRUE(waitFor([this] { return x.windowsNamed("Popcomb").size() == 1; }, 30s)) << readAll(log);
        window = x.windowsNamed("Popcomb").front();
        // Each start writes the log afresh.
        ASSERT_TRUE(waitFor([this] { return countOf(readAll(log), "banner at the top") == 1; }, 60s))
            << readAll(log);
        std::this_thread::sleep_for(2500ms);
    }

    // Closes the window as its close button does and waits for the program to end.
    void closeWindow() {
        x.close(window);
        ASSERT_TRUE(waitFor([this] { return x.windowsNamed("Popcomb").empty(); }, 20s)) << readAll(log);
        game.reset();
    }

    std::string screenName() const {
        const Rect screen = const_cast<XScreen&>(x).screen();
        return std::to_string(screen.width) + "x" + std::to_string(screen.height);
    }

    XScreen x;
    testsupport::TempFolder folder;
    const std::string log = folder / "popcomb.log";
    const std::string pictures = std::string(POPCOMB_TEST_BINARY_DIR) + "/window-placement";
    std::unique_ptr<Child> windowManager;
    std::unique_ptr<Child> game;
    Window window = 0;
};

TEST_F(WindowPlacementTest, OpensWholeOnTheScreenAndAgainAtTheSizeItWasLeftAt) {
    start("1:2");
    const Rect screen = x.screen();
    const Rect frame = x.framed(window);
    const Rect inside = x.geometry(window);
    std::printf("screen %s: window %dx%d+%d+%d, with its frame %dx%d+%d+%d\n", screenName().c_str(),
                inside.width, inside.height, inside.x, inside.y, frame.width, frame.height, frame.x, frame.y);
    EXPECT_GE(frame.x, 0);
    EXPECT_GE(frame.y, 0) << "the title bar is on the screen";
    EXPECT_LE(frame.x + frame.width, screen.width);
    EXPECT_LE(frame.y + frame.height, screen.height) << "the bottom of the window is on the screen";
    EXPECT_LE(inside.width, 450);
    EXPECT_NEAR(double(inside.width) / inside.height, 9.0 / 16.0, 0.01);

    const Picture picture = x.capture(inside);
    picture.save(pictures + "/" + screenName() + ".png");
    const Fit fit(inside);
    const int px = int(std::lround(fit.x(kPropX))), py = int(std::lround(fit.y(kPropY)));
    ASSERT_LT(py, picture.height);
    EXPECT_TRUE(isBlue(picture.at(px, py))) << "the push-up prop is drawn at " << px << "," << py;

    // Resized and closed: the next start opens at that size, in the same place.
    xdotool("windowsize " + std::to_string(window) + " 300 533");
    ASSERT_TRUE(
        waitFor([this] { return x.geometry(window).width == 300 && x.geometry(window).height == 533; }));
    std::this_thread::sleep_for(500ms);
    const Rect left = x.geometry(window);
    closeWindow();
    start("1:2");
    const Rect reopened = x.geometry(window);
    EXPECT_EQ(reopened, left) << "reopened at " << reopened;
}

// How far the board has moved down between two pictures of the window, in pixels: the shift of the
// upper half that matches best.
int downwardShift(const Picture& before, const Picture& after) {
    const int top = before.height / 5, bottom = before.height / 2;
    int best = 0;
    double bestDifference = 1e18;
    for (int shift = 0; shift < before.height / 5; ++shift) {
        double difference = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = 0; x < before.width; x += 2)
                for (int c = 0; c < 3; ++c)
                    difference += std::abs(int(before.at(x, y)[c]) - int(after.at(x, y + shift)[c]));
        if (difference < bestDifference) {
            bestDifference = difference;
            best = shift;
        }
    }
    return best;
}

TEST_F(WindowPlacementTest, AKeyHuntBoardStandsStillWhileAnotherWindowHasTheFocus) {
    start("2:2");
    const Rect inside = x.geometry(window);
    xdotool("windowactivate --sync " + std::to_string(window));
    std::this_thread::sleep_for(300ms);

    // Focused, the board sinks by itself.
    const Picture first = x.capture(inside);
    std::this_thread::sleep_for(3s);
    const Picture focused = x.capture(inside);
    const int sunk = downwardShift(first, focused);

    // Another window has the focus for 15 s, then the game has it again.
    const Window other = x.openOtherWindow("other");
    ASSERT_TRUE(waitFor([this] { return !x.windowsNamed("other").empty(); }));
    xdotool("windowactivate --sync " + std::to_string(x.windowsNamed("other").front()));
    std::this_thread::sleep_for(15s);
    xdotool("windowactivate --sync " + std::to_string(window));
    std::this_thread::sleep_for(100ms);
    const Picture back = x.capture(inside);
    x.closeOtherWindow(other);
    focused.save(pictures + "/focus-before.png");
    back.save(pictures + "/focus-after.png");

    const int moved = downwardShift(focused, back);
    std::printf("board sank %d px in 3 s with the focus, %d px in 15 s without it\n", sunk, moved);
    EXPECT_GE(sunk, 4) << "the check can see the board sink";
    EXPECT_LE(moved, 2) << "the board did not move while the player looked elsewhere";
}

} // namespace
