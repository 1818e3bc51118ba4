// WindowPlace: where the window opens, and where it was when it closed, kept in the data folder.
#pragma once

#include <SDL_rect.h>

#include <optional>
#include <string>

namespace host {

struct Options;

// A place is where the window's frame begins (its inside, without a window manager) and the size of
// its inside, in screen pixels: what engine::WindowView::create takes.
class WindowPlace {
public:
    // Room for a window manager's frame: the title bar above the inside, the borders around it.
    static constexpr int kFrameTop = 40;
    static constexpr int kFrameSide = 8;
    static constexpr int kLargestWidth = 450;
    static constexpr int kLargestHeight = 800;

    // The remembered place while it is still on a display, unless --size asks for a size; else the
    // size asked for, or the largest 9:16 size up to 450 x 800 whose frame fits the display's usable
    // area; centred there. Needs SDL's video subsystem.
    static SDL_Rect choose(const Options& options, const std::string& file);
    // The largest 9:16 size up to kLargestWidth x kLargestHeight whose frame fits `usable`.
    static SDL_Rect fitted(const SDL_Rect& usable);
    // A window of this size centred in `usable`, its title bar inside it where there is room.
    static SDL_Rect centred(const SDL_Rect& usable, int width, int height);
    // The place in `file` when its title bar lies on the usable area of a display and it fits there.
    static std::optional<SDL_Rect> remembered(const std::string& file);
    static bool remember(const SDL_Rect& place, const std::string& file);
    // <data root>/window
    static std::string defaultFile();
};

} // namespace host
