// XSession: what the window tests share: the X screen and its windows, child processes, pictures,
// xdotool, and where a design point lands in a window.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace windowtest {

using namespace std::chrono_literals;

// Size of the design area in design points, with y counted up from the bottom edge; Fit turns such
// points into window pixels, where y counts down.
inline constexpr float kDesignWidth = 720.0f;
inline constexpr float kDesignHeight = 1280.0f;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    // Position counts as well as size, so a window of the right size that has moved is not equal.
    bool operator==(const Rect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

// Polls every 50 ms. The condition is tried before the clock is looked at, so it runs at least
// once even with a zero limit, and the call can overrun the limit by one pause plus the
// condition's own time.
inline bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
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
    // The forked child sends stdout and then stderr to the output file, which is emptied first,
    // and becomes the command. The command needs at least the program's name. A program that
    // cannot be executed ends the child with 127 and the parent is not told, so callers wait for a
    // sign of life instead.
    Child(const std::vector<std::string>& command, const std::string& output) {
        mPid = ::fork();
        if (mPid == 0) {
            std::freopen(output.c_str(), "w", stdout);
            ::dup2(::fileno(stdout), 2);
            std::vector<char*> argv;
            for (const std::string& part : command)
                argv.push_back(const_cast<char*>(part.c_str()));
            // execvp finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Child() {
        // After a failed fork mPid is -1, and kill(-1) would signal every process this user may
        // signal. Waiting after the signal reaps the child, and blocks until it has really ended.
        if (mPid > 0) {
            ::kill(mPid, SIGTERM);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    // A copy would signal and reap the same process a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

private:
    pid_t mPid = -1;
};

// A picture of the screen, RGB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Rows are packed without padding, three bytes a pixel: with width 800, pixel (5, 2) starts at
    // byte (2 * 800 + 5) * 3 = 4815. The caller keeps x and y inside the picture.
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }

    // A file that cannot be loaded or converted gives an empty 0x0 picture, not an error.
    static Picture load(const std::string& file) {
        Picture picture;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
        if (surface) {
            picture.width = surface->w;
            picture.height = surface->h;
            for (int y = 0; y < surface->h; ++y) {
                // Surface rows may be padded up to the pitch, so they are copied one by one and
                // the padding is dropped.
                const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
                picture.rgb.insert(picture.rgb.end(), row, row + size_t(surface->w) * 3);
            }
        }
        SDL_FreeSurface(surface);
        SDL_FreeSurface(loaded);
        return picture;
    }

    void save(const std::string& file) const {
        // The surface borrows the bytes of rgb, so freeing it leaves the picture intact.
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
        // Xlib's default handler ends the process on an error. This one is set for the whole
        // process, so failed requests show up just in return values and untouched outputs.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XScreen() {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Ask this first: the other methods use the connection without checking it.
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
        // A window manager following the EWMH standard puts one window id in this root property.
        // If the property is missing or has another type, count is 0.
        XGetWindowProperty(mDisplay, root(), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data);
        if (data)
            XFree(data);
        return count == 1;
    }

    // Viewable windows with this title, at any depth (a window manager puts clients into frames).
    std::vector<Window> windowsNamed(const std::string& name) {
        std::vector<Window> found;
        // Breadth-first walk from the root. A window that vanishes meanwhile fails its queries and
        // is passed over.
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
        // The length is in 32-bit units, so up to 1024 bytes of title are read.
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
        // The attributes give a position relative to the parent, which may be a window manager's
        // frame; translating the window's own origin gives the place on the screen.
        XTranslateCoordinates(mDisplay, window, root(), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // What the screen shows inside `area`.
    Picture capture(const Rect& area) {
        Picture picture{area.width, area.height, {}};
        // Reading from the root includes whatever covers the area. The area must lie within the
        // screen, or the request fails and the picture comes back empty.
        XImage* image = XGetImage(mDisplay, root(), area.x, area.y, unsigned(area.width),
                                  unsigned(area.height), AllPlanes, ZPixmap);
        if (!image)
            return {};
        picture.rgb.resize(size_t(area.width) * area.height * 3);
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                uint8_t* out = &picture.rgb[(size_t(y) * area.width + x) * 3];
                // The shifts expect eight bits a channel with red highest: 0x336699 becomes 51,
                // 102, 153.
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
        // No reply is awaited, so the buffered request has to be pushed out here.
        XFlush(mDisplay);
    }

    // The window with its window manager's frame (_NET_FRAME_EXTENTS: left, right, top, bottom).
    Rect framed(Window window) {
        const Rect inside = geometry(window);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Stays zero when there is no such property, so the result equals geometry(). Format 32
        // data arrives as an array of long, whatever the size of long. Extents 5, 5, 20, 5 around
        // 800x500 at (100, 100) give 810x525 at (95, 80).
        long extents[4] = {0, 0, 0, 0};
        if (XGetWindowProperty(mDisplay, window, XInternAtom(mDisplay, "_NET_FRAME_EXTENTS", False), 0, 4,
                               False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data && count == 4)
            std::copy_n(reinterpret_cast<long*>(data), 4, extents);
        if (data)
            XFree(data);
        return {inside.x - int(extents[0]), inside.y - int(extents[2]),
                inside.width + int(extents[0] + extents[1]), inside.height + int(extents[2] + extents[3])};
    }

    // Another program's window, mapped: something else for the focus to go to.
    Window openOtherWindow(const std::string& title) {
        const Window other = XCreateSimpleWindow(mDisplay, root(), 20, 20, 300, 200, 0, 0, 0x808080);
        XStoreName(mDisplay, other, title.c_str());
        XMapWindow(mDisplay, other);
        XFlush(mDisplay);
        return other;
    }

    void closeOtherWindow(Window other) {
        XDestroyWindow(mDisplay, other);
        XFlush(mDisplay);
    }

private:
    Display* mDisplay;
};

// Where the design point lands in a window of this size when the whole design area is shown.
struct Fit {
    float scale, left, top;
    // The smaller ratio wins, so the whole design area fits, and the spare room is halved between
    // the two sides. For 800x500 the ratios are 1.11 and 0.390625; the scale is 0.390625, left is
    // 259.375 and top is 0.
    explicit Fit(const Rect& window)
        : scale(std::min(window.width / kDesignWidth, window.height / kDesignHeight)),
          left((window.width - kDesignWidth * scale) / 2), top((window.height - kDesignHeight * scale) / 2) {}
    float x(float designX) const { return left + designX * scale; }
    // Flips the axis: in that 800x500 window design y 1125 lands (1280 - 1125) * 0.390625, about
    // 60.5 pixels, below the top.
    float y(float designY) const { return top + (kDesignHeight - designY) * scale; }
};

// A file that does not exist yet reads as empty text, so a log can be polled before its program
// has opened it.
inline std::string readAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
inline int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Blocks until xdotool exits. The arguments pass through the shell, which splits them into words.
inline bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace windowtest
