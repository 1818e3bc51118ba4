// WindowPlace: fitting the window to the screen, and the file of its last place ("x y width height").
#include "host/desktop/WindowPlace.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/WholeFile.h"
#include "host/common/CommandLine.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace host {
namespace {

// Smallest inside side, in pixels, that a remembered place may have. It is also the floor for the
// fitted width.
constexpr int kSmallest = 90;

// When SDL cannot tell the bounds, the failure is logged and the initial 450 x 840 area at the
// origin stands in, so callers get a usable rectangle either way.
SDL_Rect usableArea(int display) {
    SDL_Rect area{0, 0, WindowPlace::kLargestWidth, WindowPlace::kLargestHeight + WindowPlace::kFrameTop};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0)
        engine::log("WindowPlace: no usable area of display %d: %s", display, SDL_GetError());
    return area;
}

// The frame around the inside: title bar and borders.
SDL_Rect frameOf(const SDL_Rect& place) {
    // The corner carries over unchanged because a place already begins at its frame's corner; only
    // the size grows, by 16 across and 48 down.
    return {place.x, place.y, place.w + 2 * WindowPlace::kFrameSide,
            place.h + WindowPlace::kFrameTop + WindowPlace::kFrameSide};
}

// The overlap equals the inner rectangle only when no part of it sticks out; without any overlap
// the answer is false.
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    SDL_Rect both{};
    return SDL_IntersectRect(&outer, &inner, &both) && SDL_RectEquals(&both, &inner);
}

} // namespace

SDL_Rect WindowPlace::fitted(const SDL_Rect& usable) {
    const int roomW = std::max(kSmallest, usable.w - 2 * kFrameSide);
    // The floor of 160 matches a width of 90, so a tiny area cannot push the width below
    // kSmallest.
    const int roomH = std::max(kSmallest * 16 / 9, usable.h - kFrameTop - kFrameSide);
    // The tightest of three limits wins. A usable area of 1366 x 728 leaves 1350 x 680 inside the
    // frame; 680 * 9 / 16 gives 382, and the height becomes 679 in whole pixels.
    const int width = std::min({kLargestWidth, roomW, roomH * 9 / 16});
    return centred(usable, width, width * 16 / 9);
}

SDL_Rect WindowPlace::centred(const SDL_Rect& usable, int width, int height) {
    const int frameW = width + 2 * kFrameSide, frameH = height + kFrameTop + kFrameSide;
    // A frame larger than the area would give a negative offset; zero keeps its top-left corner,
    // and so the title bar, at the area's corner.
    return {usable.x + std::max(0, (usable.w - frameW) / 2), usable.y + std::max(0, (usable.h - frameH) / 2),
            width, height};
}

std::optional<SDL_Rect> WindowPlace::remembered(const std::string& file) {
    const engine::WholeFile::Result read = engine::WholeFile::read(file);
    if (read.status == engine::WholeFile::Status::Missing)
        return std::nullopt;
    std::istringstream words(read.data);
    SDL_Rect place{};
    // Too few numbers, other text or a number too large for int all fail the extraction. Anything
    // after the fourth number is ignored.
    if (!(words >> place.x >> place.y >> place.w >> place.h) || place.w < kSmallest || place.h < kSmallest) {
        engine::log("WindowPlace: \"%s\" holds no window place; the window opens fitted", file.c_str());
        return std::nullopt;
    }
    const SDL_Rect frame = frameOf(place);
    // Only the title bar has to be on a display, since that is what the player drags the window
    // by.
    const SDL_Rect titleBar{frame.x, frame.y, frame.w, kFrameTop};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        const SDL_Rect usable = usableArea(display);
        SDL_Rect onIt{};
        // The first matching display decides. On a usable area of 1920 x 1040, the place 1600 100
        // 450 800 has a frame reaching x 2066, so it is centred at 727, 96 with its size kept.
        if (SDL_IntersectRect(&usable, &titleBar, &onIt) && place.w <= usable.w && place.h <= usable.h)
            return contains(usable, frame) ? place : centred(usable, place.w, place.h);
    }
    engine::log("WindowPlace: the last place %dx%d+%d+%d is on no display now", place.w, place.h, place.x,
                place.y);
    return std::nullopt;
}

SDL_Rect WindowPlace::choose(const Options& options, const std::string& file) {
    // An asked-for size skips the file altogether, so the old position is not used either.
    if (!options.sizeAsked) {
        if (const auto place = remembered(file))
            return *place;
    }
    const SDL_Rect usable = usableArea(0);
    return options.sizeAsked ? centred(usable, options.width, options.height) : fitted(usable);
}

bool WindowPlace::remember(const SDL_Rect& place, const std::string& file) {
    std::ostringstream line;
    // The order must match the one remembered() reads.
    line << place.x << ' ' << place.y << ' ' << place.w << ' ' << place.h << '\n';
    if (!engine::AtomicFile::replace(file, line.str())) {
        engine::log("WindowPlace: cannot keep the window's place in \"%s\"", file.c_str());
        return false;
    }
    return true;
}

std::string WindowPlace::defaultFile() {
    return (std::filesystem::path(engine::Files::instance().dataRoot()) / "window").string();
}

} // namespace host
