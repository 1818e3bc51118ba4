// MixerAudioBackend: music and effects through SDL2_mixer on the default audio device.
#pragma once

#include <SDL_mixer.h>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AudioBackend.h"
#include "engine/platform/MixerEffectLoader.h"
#include "engine/platform/PeakLimiter.h"

namespace engine {

// The mix is summed in floating point, where it cannot clip, and a peak limiter brings it below full
// scale before SDL converts it for the device: a burst of many effects at once stays clean.
// Effect ids are (channel, generation) pairs folded into one number: the id that a channel holds
// is cleared by the mixer's channel-finished callback, so an id that has ended stops nothing.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the device; nullptr (and a log line) when no audio device can be opened.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() override;

    bool preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    bool isEffectPlaying(unsigned id) override;
    bool stopEffect(unsigned id) override;
    void stopAllEffects() override;

private:
    static constexpr int kMaxChannels = 64;

    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    using Chunk = MixChunk;
    using Music = std::unique_ptr<Mix_Music, MusicDeleter>;
    // A resampled copy of a chunk owns the bytes the chunk points into.
    struct PitchedChunk {
        std::vector<Uint8> samples;
        Chunk chunk;
    };

    MixerAudioBackend(int frequency, Uint16 format, int channels);
    static void onChannelFinished(int channel);
    static void limitOutput(void* backend, Uint8* stream, int bytes);

    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    Mix_Chunk* pitchedChunk(const std::string& path, float pitch);
    int freeChannel();
    unsigned nextId(int channel);
    // The channel still playing the effect `id`, or -1.
    int channelOf(unsigned id) const;

    int mFrequency;
    Uint16 mFormat;
    int mOutputChannels;
    PeakLimiter mLimiter;
    int mHeadroom = 1;           // the mix's volumes are divided by this
    std::vector<float> mLimited; // the audio thread's own
    std::string mMusicPath;
    Music mMusic;
    std::map<std::string, Chunk> mChunks;
    // Where threads exist, preloads decode on the loader's worker.
    std::unique_ptr<MixerEffectLoader> mLoader;
    std::map<std::pair<std::string, float>, PitchedChunk> mPitchedChunks;
    int mChannelCount = 0;
    std::array<std::atomic<unsigned>, kMaxChannels> mChannelIds{};
    std::array<unsigned, kMaxChannels> mGenerations{};

    static std::atomic<MixerAudioBackend*> sOpenBackend;
};

} // namespace engine
