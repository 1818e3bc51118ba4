// AudioBackend: what a sound output does for the AudioService. Paths given here are full paths.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend();

    virtual bool preloadMusic(const std::string& path) = 0;
    // loop: repeat until stopped; otherwise play once.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual bool isMusicPlaying() = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    // A non-zero id of the playing effect, or 0 when it cannot play.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual bool isEffectPlaying(unsigned id) = 0;
    // Stops the effect while it plays; true when it was still playing.
    virtual bool stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
};

} // namespace engine
