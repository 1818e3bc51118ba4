// MixerLibrary: opening SDL2_mixer with dlopen, and the Mix_ functions forwarding to it.
#include "engine/platform/MixerLibrary.h"

#ifdef __EMSCRIPTEN__

namespace engine {

// Supplies the Mix_ functions as thin forwarders to a library opened at run time; in the browser
// build both methods reduce to stubs. One macro list drives both the pointer table and the symbol
// lookup, so the two cannot drift apart. The first call to loaded(), whether from the preload
// thread, available() or a forwarder, fills the table; later callers share it. Forwarders do not
// test their pointer, which is why available() has to be asked first.
void MixerLibrary::preload() {}

bool MixerLibrary::available() {
    return true;
}

} // namespace engine

#else

#include <SDL_mixer.h>

#include <mutex>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/DynamicLibrary.h"

namespace {

// The runtime name with its major version; the plain .so name usually comes only with a
// development package.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Every Mix_ function the engine and its tests call.
#define POPCOMB_MIXER_FUNCTIONS(X)                                                                           \
    X(Mix_Init)                                                                                              \
    X(Mix_Quit)                                                                                              \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_QuerySpec)                                                                                         \
    X(Mix_AllocateChannels)                                                                                  \
    X(Mix_LoadWAV)                                                                                           \
    X(Mix_LoadMUS)                                                                                           \
    X(Mix_QuickLoad_RAW)                                                                                     \
    X(Mix_FreeChunk)                                                                                         \
    X(Mix_FreeMusic)                                                                                         \
    X(Mix_GetMusicType)                                                                                      \
    X(Mix_MusicDuration)                                                                                     \
    X(Mix_ChannelFinished)                                                                                   \
    X(Mix_SetPostMix)                                                                                        \
    X(Mix_SetPanning)                                                                                        \
    X(Mix_PlayChannel)                                                                                       \
    X(Mix_PlayMusic)                                                                                         \
    X(Mix_Volume)                                                                                            \
    X(Mix_VolumeMusic)                                                                                       \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_HaltMusic)                                                                                         \
    X(Mix_Playing)                                                                                           \
    X(Mix_PlayingMusic)

struct Functions {
// decltype copies each signature from SDL_mixer.h, so none is written out by hand. X(Mix_Quit)
// becomes a member Mix_Quit of type void (*)(); the leading :: picks the global function rather
// than the member of the same name.
#define POPCOMB_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    POPCOMB_MIXER_FUNCTIONS(POPCOMB_MIXER_POINTER)
#undef POPCOMB_MIXER_POINTER
    std::string problem; // empty when the library and every function were found
};

// Guards `functions`: load() alone writes the table, and readers get it only after call_once has
// returned, so they need no lock.
std::once_flag loadOnce;
Functions functions;

void load() {
    engine::DynamicLibrary library(kLibrary);
// #name turns the entry into its symbol text: X(Mix_Volume) looks up "Mix_Volume" and casts the
// address to that function's type.
#define POPCOMB_MIXER_RESOLVE(name)                                                                          \
    functions.name = reinterpret_cast<decltype(&::name)>(library.function(#name));
    // All lookups run before `problem` is copied, so it can report a missing function as well as a
    // library that did not open.
    POPCOMB_MIXER_FUNCTIONS(POPCOMB_MIXER_RESOLVE)
#undef POPCOMB_MIXER_RESOLVE
    functions.problem = library.problem();
}

// A caller that arrives while another thread is inside load() blocks in call_once until it ends;
// this is how available() waits for a preload.
const Functions& loaded() {
    std::call_once(loadOnce, load);
    return functions;
}

} // namespace

namespace engine {

void MixerLibrary::preload() {
    static std::once_flag started;
    // The thread has no result to hand back, since loaded() leaves it in `functions`. If
    // available() gets there first, it does the loading and this thread finds the work done.
    std::call_once(started, [] { DynamicLibrary::openOnThread([] { loaded(); }); });
}

bool MixerLibrary::available() {
    const Functions& mixer = loaded();
    static std::once_flag told;
    if (!mixer.problem.empty())
        std::call_once(told, [&mixer] { log("AudioService: %s; staying silent", mixer.problem.c_str()); });
    // One missing function fails the whole library, so true means that no pointer in the table is
    // null.
    return mixer.problem.empty();
}

} // namespace engine

// The Mix_ functions, as SDL_mixer.h declares them.
int Mix_Init(int flags) {
    // loaded().Mix_Init is the member pointer, not this function, so the call does not recurse;
    // the other forwarders work the same way.
    return loaded().Mix_Init(flags);
}
void Mix_Quit(void) {
    loaded().Mix_Quit();
}
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    return loaded().Mix_OpenAudio(frequency, format, channels, chunksize);
}
void Mix_CloseAudio(void) {
    loaded().Mix_CloseAudio();
}
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    return loaded().Mix_QuerySpec(frequency, format, channels);
}
int Mix_AllocateChannels(int numchans) {
    return loaded().Mix_AllocateChannels(numchans);
}
Mix_Chunk* Mix_LoadWAV(const char* file) {
    // SDL_mixer converts the effect to the format of the opened device, so Mix_OpenAudio must have
    // succeeded before.
    return loaded().Mix_LoadWAV(file);
}
Mix_Music* Mix_LoadMUS(const char* file) {
    return loaded().Mix_LoadMUS(file);
}
Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    // The chunk refers to `mem` instead of copying it, so the buffer must outlive the chunk and
    // stays the caller's to free.
    return loaded().Mix_QuickLoad_RAW(mem, len);
}
void Mix_FreeChunk(Mix_Chunk* chunk) {
    // MixChunkDeleter ends here; unique_ptr calls it for non-null chunks only, so a failed load
    // frees nothing.
    loaded().Mix_FreeChunk(chunk);
}
void Mix_FreeMusic(Mix_Music* music) {
    loaded().Mix_FreeMusic(music);
}
Mix_MusicType Mix_GetMusicType(const Mix_Music* music) {
    return loaded().Mix_GetMusicType(music);
}
double Mix_MusicDuration(Mix_Music* music) {
    return loaded().Mix_MusicDuration(music);
}
void Mix_ChannelFinished(void (*channel_finished)(int channel)) {
    // The callback is passed on unwrapped and can run on the audio thread; it must not call Mix_
    // functions itself.
    loaded().Mix_ChannelFinished(channel_finished);
}
void Mix_SetPostMix(void (*mix_func)(void* udata, Uint8* stream, int len), void* arg) {
    // `arg` comes back as `udata` on each call from the audio thread, so what it points to must
    // live until the callback is replaced or removed.
    loaded().Mix_SetPostMix(mix_func, arg);
}
int Mix_SetPanning(int channel, Uint8 left, Uint8 right) {
    return loaded().Mix_SetPanning(channel, left, right);
}
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    return loaded().Mix_PlayChannel(channel, chunk, loops);
}
int Mix_PlayMusic(Mix_Music* music, int loops) {
    return loaded().Mix_PlayMusic(music, loops);
}
int Mix_Volume(int channel, int volume) {
    return loaded().Mix_Volume(channel, volume);
}
int Mix_VolumeMusic(int volume) {
    return loaded().Mix_VolumeMusic(volume);
}
int Mix_HaltChannel(int channel) {
    return loaded().Mix_HaltChannel(channel);
}
int Mix_HaltMusic(void) {
    return loaded().Mix_HaltMusic();
}
int Mix_Playing(int channel) {
    return loaded().Mix_Playing(channel);
}
int Mix_PlayingMusic(void) {
    return loaded().Mix_PlayingMusic();
}

#endif
