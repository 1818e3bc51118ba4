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

namespace {

using namespace std::chrono_literals;

constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
// On a level's screen: the round pause button and the pause dialog's resume button, in design points.
constexpr float kPauseX = 660.0f, kPauseY = 1125.0f, kPauseRadius = 36.0f;
constexpr float kResumeX = 360.0f, kResumeY = 568.0f;
constexpr const char* kPauseLine = "paused clicked...";

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A child process, ended with SIGTERM when the object goes.
class Child {
public:
    Child(const std::vector<std::string>& command, const std::string& output) {
        mPid = ::fork();
        if (mPid == 0) {
            std::freopen(output.c_str(), "w", stdout);
            ::dup2(::fileno(stdout), 2);
            std::vector<char*> argv;
            for (const std::string& part : command)
                argv.push_back(const_cast<char*>(part.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Child() {
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

private:
    pid_t mPid = -1;
};

// A picture of the screen, RGB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }

    static Picture load(const std::string& file) {
        Picture picture;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
        if (surface) {
            picture.width = surface->w;
            picture.height = surface->h;
            for (int y = 0; y < surface->h; ++y) {
                const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
                picture.rgb.insert(picture.rgb.end(), row, row + size_t(surface->w) * 3);
            }
        }
        SDL_FreeSurface(surface);
        SDL_FreeSurface(loaded);
        return picture;
    }

    void save(const std::string& file) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(rgb.data()), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
        IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
    }
};

class XScreen {
public:
    // Windows come and go while the tree is walked: errors about them are expected.
    XScreen() : mDisplay(XOpenDisplay(nullptr)) {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XScreen() {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool open() const { return mDisplay != nullptr; }
    Window root() const { return DefaultRootWindow(mDisplay); }
    Rect screen() const {
        return {0, 0, DisplayWidth(mDisplay, DefaultScreen(mDisplay)),
                DisplayHeight(mDisplay, DefaultScreen(mDisplay))};
    }

    bool hasWindowManager() {
        const Atom check = XInternAtom(mDisplay, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(mDisplay, root(), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data);
        if (data)
            XFree(data);
        return count == 1;
    }

    // Viewable windows with this title, at any depth (a window manager puts clients into frames).
    std::vector<Window> windowsNamed(const std::string& name) {
        std::vector<Window> found;
        std::deque<Window> queue{root()};
        while (!queue.empty()) {
            const Window window = queue.front();
            queue.pop_front();
            Window rootReturn = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree(mDisplay, window, &rootReturn, &parent, &children, &count)) {
                queue.insert(queue.end(), children, children + count);
                if (children)
                    XFree(children);
            }
            XWindowAttributes attributes{};
            if (titleOf(window) == name && XGetWindowAttributes(mDisplay, window, &attributes) &&
                attributes.map_state == IsViewable)
                found.push_back(window);
        }
        return found;
    }

    // _NET_WM_NAME, else WM_NAME.
    std::string titleOf(Window window) {
        const Atom utf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(mDisplay, window, XInternAtom(mDisplay, "_NET_WM_NAME", False), 0, 256, False,
                               utf8, &type, &format, &count, &after, &data) == Success &&
            data) {
            title.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        char* name = nullptr;
        if (title.empty() && XFetchName(mDisplay, window, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    // The window's inside, in screen pixels.
    Rect geometry(Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(mDisplay, window, &attributes);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(mDisplay, window, root(), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // What the screen shows inside `area`.
    Picture capture(const Rect& area) {
        Picture picture{area.width, area.height, {}};
        XImage* image = XGetImage(mDisplay, root(), area.x, area.y, unsigned(area.width),
                                  unsigned(area.height), AllPlanes, ZPixmap);
        if (!image)
            return {};
        picture.rgb.resize(size_t(area.width) * area.height * 3);
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                uint8_t* out = &picture.rgb[(size_t(y) * area.width + x) * 3];
                out[0] = uint8_t((pixel & image->red_mask) >> 16);
                out[1] = uint8_t((pixel & image->green_mask) >> 8);
                out[2] = uint8_t(pixel & image->blue_mask);
            }
        }
        XDestroyImage(image);
        return picture;
    }

    // Asks the window to close, as a title bar's close button does.
    void close(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(mDisplay, window, False, NoEventMask, &event);
        XFlush(mDisplay);
    }

private:
    Display* mDisplay;
};

// Where the design point lands in a window of this size when the whole design area is shown.
struct Fit {
    float scale, left, top;
    explicit Fit(const Rect& window)
        : scale(std::min(window.width / kDesignWidth, window.height / kDesignHeight)),
          left((window.width - kDesignWidth * scale) / 2), top((window.height - kDesignHeight * scale) / 2) {}
    float x(float designX) const { return left + designX * scale; }
    float y(float designY) const { return top + (kDesignHeight - designY) * scale; }
};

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

std::string readAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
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
