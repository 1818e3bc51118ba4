// AudioService: background music and sound effects. File names resolve through Files::fullPath.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AudioBackend.h"

namespace engine {

// Plays through SDL2_mixer when a device opens, otherwise (or after useSilentBackend()) through a
// silent backend with the same contract. Every request is kept in a history tests can read.
class AudioService {
public:
    enum class Request { PlayMusic, StopMusic, PlayEffect, StopEffect, StopAllEffects };
    struct Record {
        Request request;
        std::string file; // as the caller named it; empty for stops
        bool loop;
        unsigned id; // the effect id played or asked to stop; 0 otherwise
    };

    static AudioService& instance();

    // Chooses the output. useDeviceBackend() answers whether an audio device opened; when none
    // does, the silent backend is used. Without a choice the first request tries the device.
    bool useDeviceBackend();
    void useSilentBackend();
    bool isSilent() const;
    // The clock (seconds) by which the silent backend times music and effects; the engine's Clock
    // (simulated in headless runs, so a replay is the same every time) unless set.
    void setSilentClock(std::function<double()> clock);
    // Closes the device (before SDL_Quit); the next request chooses again.
    void shutdown();

    void preloadMusic(const std::string& file);
    void playMusic(const std::string& file, bool loop);
    void stopMusic(bool releaseData);
    bool isMusicPlaying();

    void preloadEffect(const std::string& file);
    // A non-zero id, or 0 when the file cannot be found or played.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    bool isEffectPlaying(unsigned id);
    // Stopping 0 or an effect that has ended does nothing.
    void stopEffect(unsigned id);
    void stopAllEffects();
    // A looping effect belongs to the owner named when it starts (the director names its running
    // scene); stopLoopsOf stops those of an owner that goes (the director, for a scene it replaces).
    void setLoopOwner(const void* owner);
    void stopLoopsOf(const void* owner);

    // The latest requests, oldest first (at most kHistoryLimit of them).
    static constexpr size_t kHistoryLimit = 4096;
    const std::deque<Record>& history() const { return mHistory; }
    void clearHistory();

private:
    AudioService();
    ~AudioService();
    AudioBackend& backend();
    std::string resolve(const std::string& file) const;
    void remember(Record record);

    std::unique_ptr<AudioBackend> mBackend;
    bool mSilent = false;
    std::function<double()> mSilentClock;
    std::deque<Record> mHistory;
    const void* mLoopOwner = nullptr;
    // Looping effects still playing, by id, with their owners.
    std::vector<std::pair<unsigned, const void*>> mLoops;
};

} // namespace engine
