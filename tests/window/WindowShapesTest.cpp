// The real program in a real X window (run under Xvfb, alone or under a window manager): whatever shape
// the window takes, round things stay round and a tap lands on the button under the pointer.
//
// With POPCOMB_TEST_WINDOW_MANAGER set (to "openbox", say) the test starts that window manager first.
// The pictures it measured are left in <build>/window-shapes/.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/TempFolder.h"
#include "window/XSession.h"

namespace {

using namespace std::chrono_literals;
using namespace windowtest;

// On a level's screen: the round pause button and the pause dialog's resume button, in design points.
constexpr float kPauseX = 660.0f, kPauseY = 1125.0f, kPauseRadius = 36.0f;
constexpr float kResumeX = 360.0f, kResumeY = 568.0f;
constexpr const char* kPauseLine = "paused clicked...";

// The share of pixels with art (not black) in the two bands beside the design area: above and below
// it in a tall window, left and right of it in a wide one; -1 for a band too thin to measure.
std::pair<double, double> bandArt(const Picture& picture, const Fit& fit) {
    const auto share = [&](int x0, int y0, int x1, int y1) {
        if (x1 - x0 < 4 || y1 - y0 < 4)
            return -1.0;
        long art = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const uint8_t* p = picture.at(x, y);
                art += (p[0] > 16 || p[1] > 16 || p[2] > 16) ? 1 : 0;
            }
        return double(art) / double(all);
    };
    const int left = int(std::floor(fit.left)), top = int(std::floor(fit.top));
    if (top > left)
        return {share(0, 0, picture.width, top),
                share(0, picture.height - top, picture.width, picture.height)};
    return {share(0, 0, left, picture.height), share(picture.width - left, 0, picture.width, picture.height)};
}

// The button's blue face, its rim and its white sign; not the darker lip below it.
bool isButtonFace(const uint8_t* p) {
    return p[2] > 200 && p[1] > 130;
}

// The width and height of the button's disc around (cx, cy): its pixels joined to the middle, holes
// filled row by row, sized by their spread (4 standard deviations
// is a disc's diameter).
struct Extent {
    double width = 0, height = 0, centreX = 0, centreY = 0;
};

Extent measureDisc(const Picture& picture, float cx, float cy, float radius) {
    std::vector<uint8_t> inside(size_t(picture.width) * picture.height, 0);
    std::deque<std::pair<int, int>> queue;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            return;
        uint8_t& seen = inside[size_t(y) * picture.width + x];
        if (seen || !isButtonFace(picture.at(x, y)) || std::hypot(x - cx, y - cy) > radius * 1.3f)
            return;
        seen = 1;
        queue.emplace_back(x, y);
    };
    for (int y = int(cy - radius * 0.6f); y <= int(cy + radius * 0.6f); ++y)
        for (int x = int(cx - radius * 0.6f); x <= int(cx + radius * 0.6f); ++x)
            visit(x, y);
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int y = 0; y < picture.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < picture.width; ++x) {
            if (inside[size_t(y) * picture.width + x]) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        for (int x = first; first >= 0 && x <= last; ++x) {
            n += 1;
            sx += x;
            sy += y;
            sxx += double(x) * x;
            syy += double(y) * y;
        }
    }
    if (n < 10)
        return {};
    const double mx = sx / n, my = sy / n;
    return {4 * std::sqrt(sxx / n - mx * mx), 4 * std::sqrt(syy / n - my * my), mx, my};
}

class WindowShapesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.open())
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        if (const char* manager = std::getenv("POPCOMB_TEST_WINDOW_MANAGER")) {
            windowManager = std::make_unique<Child>(std::vector<std::string>{manager}, folder / "wm.log");
            ASSERT_TRUE(waitFor([this] { return x.hasWindowManager(); })) << manager << " did not start";
        }
        std::filesystem::create_directories(pictures);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        // In a sanitized build the window's GL driver (no frame pointers) allocates far too slowly
        // with the careful unwinder, and keeps a few allocations to the end; memory errors still stop it.
        ::setenv("ASAN_OPTIONS", "fast_unwind_on_malloc=1:detect_leaks=0", 1);
        game = std::make_unique<Child>(
            std::vector<std::string>{std::string(POPCOMB_TEST_BINARY_DIR) + "/popcomb", "--level", "1:2",
                                     "--data-dir", folder / "data"},
            log);
        ASSERT_TRUE(waitFor([this] { return x.windowsNamed("Popcomb").size() == 1; }, 30s)) << readAll(log);
        window = x.windowsNamed("Popcomb").front();
        // The game scene asks for its banner when it is built; the board has settled 2.5 s later.
        ASSERT_TRUE(
            waitFor([this] { return readAll(log).find("banner at the top") != std::string::npos; }, 60s))
            << readAll(log);
        std::this_thread::sleep_for(2500ms);
    }
    void TearDown() override {
        game.reset();
        windowManager.reset();
    }

    bool settlesAt(const Rect& wanted) {
        const bool reached = waitFor([&] {
            const Rect now = x.geometry(window);
            return now.width == wanted.width && now.height == wanted.height;
        });
        std::this_thread::sleep_for(600ms); // a few frames drawn at the new size
        return reached;
    }

    // The pause button has the proportions and the place it has in an undistorted picture at the same
    // scale, and it answers a tap; so does the dialog it opens.
    void checkShape(const std::string& name) {
        SCOPED_TRACE(name);
        const Rect area = x.geometry(window);
        const Picture picture = x.capture(area);
        picture.save(pictures + "/" + name + ".png");
        const Fit fit(area);
        const Extent disc = measureDisc(picture, fit.x(kPauseX), fit.y(kPauseY), kPauseRadius * fit.scale);
        std::printf("%s: window %dx%d, scale %.4f, pause button %.2f x %.2f px (ratio %.4f)\n", name.c_str(),
                    area.width, area.height, fit.scale, disc.width, disc.height, disc.width / disc.height);
        ASSERT_GT(disc.height, 0.0) << "no button found\n" << readAll(log);
        const Extent undistorted = undistortedDisc(fit.scale);
        EXPECT_NEAR(disc.width / disc.height, undistorted.width / undistorted.height, 0.02);
        EXPECT_NEAR(disc.centreX - fit.left, undistorted.centreX, 2.0);
        EXPECT_NEAR(disc.centreY - fit.top, undistorted.centreY, 2.0);
        // The level's sky goes on into both bands, never black on one side.
        const auto [first, second] = bandArt(picture, fit);
        std::printf("%s: art in the bands %.3f and %.3f\n", name.c_str(), first, second);
        EXPECT_EQ(first < 0, second < 0);
        if (first >= 0) {
            EXPECT_GT(first, 0.98);
            EXPECT_GT(second, 0.98);
        }
        tapPauseAndResume(area, fit);
    }

    // The pause button drawn headless at this scale, equal in x and y.
    Extent undistortedDisc(float scale) {
        const int width = int(std::lround(kDesignWidth * scale));
        const int height = int(std::lround(kDesignHeight * scale));
        if (const auto known = mUndistorted.find(width); known != mUndistorted.end())
            return known->second;
        const std::string picture = folder / ("design-" + std::to_string(width) + ".png");
        const std::string command = std::string(POPCOMB_TEST_BINARY_DIR) + "/popcomb --headless --size " +
                                    std::to_string(width) + "x" + std::to_string(height) +
                                    " --level 1:2 --frames 240 --data-dir " + (folder / "headless") +
                                    " --screenshot " + picture + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        const Fit fit(Rect{0, 0, width, height});
        const Extent disc =
            measureDisc(Picture::load(picture), fit.x(kPauseX), fit.y(kPauseY), kPauseRadius * fit.scale);
        std::printf("  headless %dx%d: pause button %.2f x %.2f px (ratio %.4f)\n", width, height, disc.width,
                    disc.height, disc.width / disc.height);
        mUndistorted[width] = disc;
        return disc;
    }

    void tap(const Rect& area, const Fit& fit, float designX, float designY) {
        xdotool("mousemove --sync " + std::to_string(area.x + int(std::lround(fit.x(designX)))) + " " +
                std::to_string(area.y + int(std::lround(fit.y(designY)))) + " click 1");
    }

    // Each pause after the first also shows that the resume before it was hit: the open dialog
    // would have swallowed the tap.
    void tapPauseAndResume(const Rect& area, const Fit& fit) {
        const int before = countOf(readAll(log), kPauseLine);
        tap(area, fit, kPauseX, kPauseY);
        EXPECT_TRUE(waitFor([&] { return countOf(readAll(log), kPauseLine) == before + 1; })) << readAll(log);
        std::this_thread::sleep_for(300ms);
        tap(area, fit, kResumeX, kResumeY);
        std::this_thread::sleep_for(300ms);
    }

    void pressF11() {
        const Rect area = x.geometry(window);
        xdotool("mousemove --sync " + std::to_string(area.x + area.width / 2) + " " +
                std::to_string(area.y + area.height / 10));
        xdotool("windowfocus " + std::to_string(window));
        std::this_thread::sleep_for(200ms);
        xdotool("key F11");
    }

    XScreen x;
    testsupport::TempFolder folder;
    const std::string log = folder / "popcomb.log";
    const std::string pictures = std::string(POPCOMB_TEST_BINARY_DIR) + "/window-shapes/" +
                                 (std::getenv("POPCOMB_TEST_WINDOW_MANAGER") ? "with-wm" : "without-wm");
    std::unique_ptr<Child> windowManager;
    std::unique_ptr<Child> game;
    Window window = 0;
    std::map<int, Extent> mUndistorted; // by picture width
};

TEST_F(WindowShapesTest, ResizedAndFullscreenWindowsKeepBubblesRoundAndButtonsUnderThePointer) {
    for (const Rect& size : {Rect{0, 0, 800, 500}, Rect{0, 0, 333, 900}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        xdotool("windowsize " + std::to_string(window) + " " + std::to_string(size.width) + " " +
                std::to_string(size.height));
        ASSERT_TRUE(settlesAt(size)) << x.geometry(window);
        checkShape(name);
    }
    const Rect windowed = x.geometry(window);
    pressF11();
    ASSERT_TRUE(settlesAt(x.screen())) << x.geometry(window);
    EXPECT_EQ(x.geometry(window), x.screen());
    checkShape("fullscreen");

    pressF11();
    ASSERT_TRUE(settlesAt(windowed)) << x.geometry(window);
    EXPECT_EQ(x.geometry(window), windowed);
    checkShape("back-from-fullscreen");
    tapPauseAndResume(x.geometry(window), Fit(x.geometry(window)));
}

} // namespace
