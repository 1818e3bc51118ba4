// MixerLibrary: SDL2_mixer, opened when the program starts its audio rather than when it loads.
#pragma once

namespace engine {

// Debian's SDL2_mixer brings some twenty codec and sound-server libraries with it, which the
// dynamic loader would otherwise open before main(). Natively the library is opened with dlopen
// (the package still depends on it) and the Mix_ functions the engine calls forward to it; the
// browser build links it. The Mix_ functions may be called once available() has said true.
class MixerLibrary {
public:
    // Opens the library on a short-lived thread of its own, so that it loads while the renderer
    // starts. Call after SDL's video has started (see WindowView::startVideo and create).
    static void preload();
    // Whether the library and every function the engine calls are there: waits for a preload
    // under way, or opens the library now. Why not is logged on the first call.
    static bool available();
};

} // namespace engine
