// SilentAudioBackend: plays nothing but keeps the audio contract, for headless runs and machines
// without an audio device. Music "plays" for the length of its file and effects for theirs, measured
// by the clock it is given (seconds).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;

    explicit SilentAudioBackend(Clock clock);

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
    // When a sound stops by itself; nullopt for a sound that loops.
    using EndTime = std::optional<double>;

    std::optional<double> duration(const std::string& path);
    bool hasEnded(const EndTime& end) const;

    Clock mClock;
    std::map<std::string, double> mDurations;
    bool mMusicActive = false;
    EndTime mMusicEnd;
    unsigned mNextEffectId = 1;
    std::map<unsigned, EndTime> mEffects;
};

} // namespace engine
