// TtfLibrary: opening SDL2_ttf with dlopen, and the TTF_ functions forwarding to it.
#include "engine/platform/TtfLibrary.h"

#ifdef __EMSCRIPTEN__

namespace engine {

// Opens SDL2_ttf at run time and defines the TTF_ functions itself, so that calls made against
// SDL_ttf.h reach the library through a table of pointers. One load fills the table under a once
// flag: the first to ask runs it, be it the preload thread or a caller, and others wait until it
// is done. available() judges by the problem text that load leaves behind. The forwarders do not
// look at that text, so a caller needs a true answer from available() before its first TTF_ call.
// In the browser build, where the library is linked, there is nothing to open.
void TtfLibrary::preload() {}

bool TtfLibrary::available() {
    return true;
}

} // namespace engine

#else

#include <SDL_ttf.h>

#include <mutex>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/DynamicLibrary.h"

namespace {

constexpr const char* kLibrary = "libSDL2_ttf-2.0.so.0";

// Every TTF_ function the engine and its tests call.
#define POPCOMB_TTF_FUNCTIONS(X)                                                                             \
    X(TTF_Init)                                                                                              \
    X(TTF_WasInit)                                                                                           \
    X(TTF_OpenFont)                                                                                          \
    X(TTF_CloseFont)                                                                                         \
    X(TTF_FontAscent)                                                                                        \
    X(TTF_FontLineSkip)                                                                                      \
    X(TTF_FontFaceFamilyName)                                                                                \
    X(TTF_SetFontKerning)                                                                                    \
    X(TTF_GlyphIsProvided32)                                                                                 \
    X(TTF_GlyphMetrics32)                                                                                    \
    X(TTF_RenderUTF8_Blended)

// The members come from the list above, so a name added there gets its pointer and its lookup
// together; its forwarder at the end of the file is still written by hand.
struct Functions {
// The type is taken from the declaration in SDL_ttf.h, so a pointer cannot drift from the
// function's signature.
#define POPCOMB_TTF_POINTER(name) decltype(&::name) name = nullptr;
    POPCOMB_TTF_FUNCTIONS(POPCOMB_TTF_POINTER)
#undef POPCOMB_TTF_POINTER
    std::string problem; // empty when the library and every function were found
};

std::once_flag loadOnce;
Functions functions;

void load() {
    engine::DynamicLibrary library(kLibrary);
#define POPCOMB_TTF_RESOLVE(name)                                                                            \
    functions.name = reinterpret_cast<decltype(&::name)>(library.function(#name));
    // One assignment per name: functions.TTF_Init, for example, takes what
    // library.function("TTF_Init") finds.
    POPCOMB_TTF_FUNCTIONS(POPCOMB_TTF_RESOLVE)
#undef POPCOMB_TTF_RESOLVE
    functions.problem = library.problem();
}

// The table is written inside call_once alone, so reading it afterwards needs no lock.
const Functions& loaded() {
    std::call_once(loadOnce, load);
    return functions;
}

} // namespace

namespace engine {

// Starts the thread at most once however often it is called. The thread's result is the filled
// table, which later calls of loaded() find ready.
void TtfLibrary::preload() {
    static std::once_flag started;
    std::call_once(started, [] { DynamicLibrary::openOnThread([] { loaded(); }); });
}

bool TtfLibrary::available() {
    const Functions& ttf = loaded();
    static std::once_flag told;
    if (!ttf.problem.empty())
        std::call_once(told, [&ttf] { log("SystemFont: %s; text is not drawn", ttf.problem.c_str()); });
    return ttf.problem.empty();
}

} // namespace engine

// The TTF_ functions, as SDL_ttf.h declares them.
int TTF_Init(void) {
    // This calls the pointer member of the same name, not this function again.
    return loaded().TTF_Init();
}
int TTF_WasInit(void) {
    return loaded().TTF_WasInit();
}
TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    return loaded().TTF_OpenFont(file, ptsize);
}
void TTF_CloseFont(TTF_Font* font) {
    loaded().TTF_CloseFont(font);
}
int TTF_FontAscent(const TTF_Font* font) {
    return loaded().TTF_FontAscent(font);
}
int TTF_FontLineSkip(const TTF_Font* font) {
    return loaded().TTF_FontLineSkip(font);
}
const char* TTF_FontFaceFamilyName(const TTF_Font* font) {
    return loaded().TTF_FontFaceFamilyName(font);
}
void TTF_SetFontKerning(TTF_Font* font, int allowed) {
    loaded().TTF_SetFontKerning(font, allowed);
}
int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
    return loaded().TTF_GlyphIsProvided32(font, ch);
}
int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) {
    return loaded().TTF_GlyphMetrics32(font, ch, minx, maxx, miny, maxy, advance);
}
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    return loaded().TTF_RenderUTF8_Blended(font, text, fg);
}

#endif
