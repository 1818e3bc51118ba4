// TtfLibrary: SDL2_ttf, opened when the program first draws text rather than when it loads.
#pragma once

namespace engine {

// Debian's SDL2_ttf brings FreeType, HarfBuzz and GLib with it, which the dynamic loader would
// otherwise open before main(), though the first screen draws no text. Natively the library is
// opened with dlopen (the package still depends on it) and the TTF_ functions the engine calls
// forward to it; the browser build links it. The TTF_ functions may be called once available()
// has said true.
class TtfLibrary {
public:
    // Opens the library on a short-lived thread of its own. Call after SDL's video has started (see
    // WindowView::startVideo).
    static void preload();
    // Whether the library and every function the engine calls are there: waits for a preload
    // under way, or opens the library now. Why not is logged on the first call.
    static bool available();
};

} // namespace engine
