// MixerAudioBackend: SDL2_mixer music, effects, effect ids and pitch by resampling.
#include "engine/platform/MixerAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/MixerLibrary.h"
#include "engine/platform/Threads.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

// Plays music and effects through SDL2_mixer. open() starts SDL audio and the mixer and hands the
// device's real format to the constructor, which installs the callbacks. An effect goes from a
// cached or freshly decoded chunk, resampled when its pitch asks for it, to a free channel marked
// with an id. The channel-finished callback clears that id, possibly on the audio thread, so the
// ids are atomic. Chunks and music must outlive their playback, so the destructor halts everything
// before it frees them.
constexpr int kInitialChannels = 16;
// Effects and music mix in 16 bits at a quarter of full scale, so that several loud sounds at once
// add up without clipping; the limiter brings the sum back to full level in floating point. The
// decoded effects then take half the memory of a floating-point mix.
constexpr int kHeadroom = 4;
constexpr float kSampleScale = 32768.0f;
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

struct AudioStreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using AudioStream = std::unique_ptr<SDL_AudioStream, AudioStreamDeleter>;

// A pitch this close to 1 uses the original chunk, which saves a resampled copy.
bool isUnitPitch(float pitch) {
    return std::fabs(pitch - 1.0f) < 0.001f;
}

void setPanning(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan is turned down: a pan of 0.5 gives left 128 and right 255,
    // and 0 leaves both at 255.
    const float left = pan > 0.0f ? 1.0f - pan : 1.0f;
    const float right = pan < 0.0f ? 1.0f + pan : 1.0f;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255.0f)),
                   static_cast<Uint8>(std::lround(right * 255.0f)));
}

} // namespace

std::atomic<MixerAudioBackend*> MixerAudioBackend::sOpenBackend{nullptr};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    if (!MixerLibrary::available())
        return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioService: no audio subsystem (%s); staying silent", SDL_GetError());
        return nullptr;
    }
    // A missing MP3 decoder is only logged, since other formats can still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("AudioService: no MP3 decoder (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log("AudioService: no audio device (%s); staying silent", Mix_GetError());
        // Each failure undoes what was started before it, so the caller can fall back with nothing
        // left open.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may open with another rate or channel count than requested; resampling and the
    // limiter need the real values.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, channels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, Uint16 format, int channels)
    : mFrequency(frequency), mFormat(format), mOutputChannels(channels), mLimiter(frequency, channels) {
    mChannelCount = Mix_AllocateChannels(kInitialChannels);
    if constexpr (platform::kHasThreads)
        mLoader = std::make_unique<MixerEffectLoader>();
    // Set before the callback is installed, because the callback gets only a channel number and
    // finds the backend through this pointer.
    sOpenBackend.store(this);
    Mix_ChannelFinished(&MixerAudioBackend::onChannelFinished);
    if (format == AUDIO_S16SYS) {
        mHeadroom = kHeadroom;
        // Room for one buffer of the 1024 frames requested in open(), made before the audio thread
        // starts using it, so that thread normally need not allocate.
        mLimited.resize(1024 * size_t(std::max(channels, 1)));
        Mix_VolumeMusic(MIX_MAX_VOLUME / mHeadroom);
        Mix_SetPostMix(&MixerAudioBackend::limitOutput, this);
    } else {
        log("AudioService: the mix is not in 16 bits; loud bursts may clip");
    }
}

MixerAudioBackend::~MixerAudioBackend() {
    mLoader.reset();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    sOpenBackend.store(nullptr);
    Mix_HaltMusic();
    mMusic.reset();
    mChunks.clear();
    mPitchedChunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::onChannelFinished(int channel) {
    MixerAudioBackend* backend = sOpenBackend.load();
    if (backend != nullptr && channel >= 0 && channel < kMaxChannels)
        backend->mChannelIds[channel].store(0);
}

// Runs on the audio thread, on the finished mix: back to full level, limited, in floating point.
void MixerAudioBackend::limitOutput(void* backend, Uint8* stream, int bytes) {
    auto* self = static_cast<MixerAudioBackend*>(backend);
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const size_t count = size_t(bytes) / sizeof(Sint16);
    if (self->mLimited.size() < count)
        self->mLimited.resize(count); // only if SDL hands over more than it was asked for
    // With a headroom of 4, a sample of 8192 becomes 1.0, which is full level; louder sums go
    // above 1.0 and are left to the limiter.
    const float gain = float(self->mHeadroom) / kSampleScale;
    for (size_t i = 0; i < count; ++i)
        self->mLimited[i] = float(samples[i]) * gain;
    self->mLimiter.process(self->mLimited.data(), count);
    // A value of exactly 1.0 would give 32768, one more than Sint16 holds, hence the clamp.
    for (size_t i = 0; i < count; ++i)
        samples[i] = Sint16(std::clamp(std::lround(self->mLimited[i] * kSampleScale), -32768L, 32767L));
}

Mix_Music* MixerAudioBackend::music(const std::string& path) {
    if (mMusic && mMusicPath == path)
        return mMusic.get();
    // Loaded into a local first, so a failed load leaves the current music and its path as they
    // were.
    Music loaded(Mix_LoadMUS(path.c_str()));
    if (!loaded) {
        log("AudioService: cannot load the music \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    mMusic = std::move(loaded);
    mMusicPath = path;
    return mMusic.get();
}

bool MixerAudioBackend::preloadMusic(const std::string& path) {
    return music(path) != nullptr;
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    Mix_Music* loaded = music(path);
    if (loaded == nullptr)
        return false;
    // SDL_mixer plays once for both 0 and 1 loops; -1 repeats for ever.
    if (Mix_PlayMusic(loaded, loop ? -1 : 1) != 0) {
        log("AudioService: cannot play the music \"%s\": %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) {
        mMusic.reset();
        mMusicPath.clear();
    }
}

bool MixerAudioBackend::isMusicPlaying() {
    return Mix_PlayingMusic() != 0;
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& path) {
    const auto cached = mChunks.find(path);
    if (cached != mChunks.end())
        return cached->second.get();
    // An effect already requested by preloadEffect is taken from the loader instead of being
    // decoded again. A failed load is not cached here.
    Chunk loaded =
        mLoader && mLoader->isRequested(path) ? mLoader->take(path) : MixerEffectLoader::load(path);
    if (!loaded)
        return nullptr;
    return mChunks.emplace(path, std::move(loaded)).first->second.get();
}

// Plays the samples as if recorded at frequency × pitch: faster and higher for a pitch above 1.
Mix_Chunk* MixerAudioBackend::pitchedChunk(const std::string& path, float pitch) {
    // Clamped before the key is made, so pitches of 5 and 4 share one copy.
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    const auto key = std::make_pair(path, pitch);
    const auto cached = mPitchedChunks.find(key);
    if (cached != mPitchedChunks.end())
        return cached->second.chunk.get();

    Mix_Chunk* original = chunk(path);
    if (original == nullptr)
        return nullptr;
    // At 44100 Hz a pitch of 1.5 gives a source rate of 66150; converting that to 44100 leaves two
    // thirds of the samples, which play faster and higher.
    const int sourceRate = static_cast<int>(std::lround(mFrequency * pitch));
    AudioStream stream(SDL_NewAudioStream(mFormat, static_cast<Uint8>(mOutputChannels), sourceRate, mFormat,
                                          static_cast<Uint8>(mOutputChannels), mFrequency));
    // The flush releases the tail that the resampler holds back while it waits for more input.
    if (!stream || SDL_AudioStreamPut(stream.get(), original->abuf, static_cast<int>(original->alen)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        log("AudioService: cannot change the pitch of \"%s\": %s", path.c_str(), SDL_GetError());
        return original;
    }
    PitchedChunk& pitched = mPitchedChunks[key];
    pitched.samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())));
    const int got =
        SDL_AudioStreamGet(stream.get(), pitched.samples.data(), static_cast<int>(pitched.samples.size()));
    pitched.samples.resize(static_cast<size_t>(std::max(got, 0)));
    // Mix_QuickLoad_RAW does not copy the bytes, so the vector must have its final size by now and
    // must not change afterwards.
    pitched.chunk.reset(
        Mix_QuickLoad_RAW(pitched.samples.data(), static_cast<Uint32>(pitched.samples.size())));
    if (!pitched.chunk) {
        // An entry without a chunk would be found by the next lookup and returned as null.
        mPitchedChunks.erase(key);
        return original;
    }
    return pitched.chunk.get();
}

bool MixerAudioBackend::preloadEffect(const std::string& path) {
    // Without a loader the effect is decoded at once. With one, true means only that the file
    // exists and its decoding was requested; chunk() collects the result later.
    if (!mLoader || mChunks.count(path) != 0)
        return chunk(path) != nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        log("AudioService: cannot load the effect \"%s\": no such file", path.c_str());
        return false;
    }
    mLoader->request(path);
    return true;
}

int MixerAudioBackend::freeChannel() {
    for (int channel = 0; channel < mChannelCount; ++channel) {
        // A channel is free only when its id is cleared and the mixer reports it idle.
        if (mChannelIds[channel].load() == 0 && Mix_Playing(channel) == 0)
            return channel;
    }
    if (mChannelCount >= kMaxChannels)
        return -1;
    const int first = mChannelCount;
    // Grows from 16 to 32 to 64 channels; the first new channel is returned, or -1 if the mixer
    // added none.
    mChannelCount = Mix_AllocateChannels(std::min(mChannelCount * 2, kMaxChannels));
    return first < mChannelCount ? first : -1;
}

unsigned MixerAudioBackend::nextId(int channel) {
    // Generations stay below 2^26 so that generation × 64 + channel + 1 never wraps to 0.
    mGenerations[channel] = (mGenerations[channel] + 1) % (1u << 26);
    // Channel 3 in generation 1 gives 64 + 3 + 1 = 68, and channelOf() gets the channel back as 67
    // % 64 = 3.
    return mGenerations[channel] * kMaxChannels + static_cast<unsigned>(channel) + 1;
}

unsigned MixerAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                       float gain) {
    Mix_Chunk* sound = isUnitPitch(pitch) ? chunk(path) : pitchedChunk(path, pitch);
    if (sound == nullptr)
        return 0;
    const int channel = freeChannel();
    if (channel < 0) {
        log("AudioService: all %d channels are busy; \"%s\" not played", mChannelCount, path.c_str());
        return 0;
    }
    const unsigned id = nextId(channel);
    // Stored before playback starts: a very short sound could finish first, and a later store
    // would overwrite the callback's 0 and keep the channel busy.
    mChannelIds[channel].store(id);
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME / mHeadroom)));
    setPanning(channel, pan);
    // Here the count means extra repeats, unlike for music, so 0 plays once.
    if (Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0) {
        // Nothing started, so no finished callback will clear the id.
        mChannelIds[channel].store(0);
        log("AudioService: cannot play the effect \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    return id;
}

int MixerAudioBackend::channelOf(unsigned id) const {
    if (id == 0)
        return -1;
    const int channel = static_cast<int>((id - 1) % kMaxChannels);
    // The whole id is compared, not just the channel: once channel 3 has moved on from 68 to 132,
    // the old id 68 gives -1 and cannot stop the newer effect.
    return channel < mChannelCount && mChannelIds[channel].load() == id ? channel : -1;
}

bool MixerAudioBackend::isEffectPlaying(unsigned id) {
    return channelOf(id) >= 0;
}

bool MixerAudioBackend::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel < 0)
        return false;
    Mix_HaltChannel(channel);
    mChannelIds[channel].store(0);
    return true;
}

void MixerAudioBackend::stopAllEffects() {
    // Halting runs the finished callback for each playing channel, and that clears the ids.
    Mix_HaltChannel(-1);
}

} // namespace engine
