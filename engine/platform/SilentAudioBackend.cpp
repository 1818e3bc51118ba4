// SilentAudioBackend: timed stand-ins for music and effects.
#include "engine/platform/SilentAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/Mp3Info.h"

namespace engine {

// Simulates playback with arithmetic on the clock: starting a sound stores the time it will end,
// and the queries compare that time with now, so no timer runs. Music has a single slot while
// effects share a map by id, and both take lengths from one cache that preloading or the first
// play fills.
SilentAudioBackend::SilentAudioBackend(Clock clock) : mClock(std::move(clock)) {}

std::optional<double> SilentAudioBackend::duration(const std::string& path) {
    const auto known = mDurations.find(path);
    if (known != mDurations.end())
        return known->second;
    const std::optional<double> seconds = Mp3Info::durationSeconds(path);
    // Failures are not cached, so the next request tries the file again and logs again.
    if (!seconds) {
        log("AudioService: cannot decode \"%s\"", path.c_str());
        return std::nullopt;
    }
    mDurations.emplace(path, *seconds);
    return seconds;
}

bool SilentAudioBackend::hasEnded(const EndTime& end) const {
    return end && mClock() >= *end;
}

bool SilentAudioBackend::preloadMusic(const std::string& path) {
    return duration(path).has_value();
}

bool SilentAudioBackend::playMusic(const std::string& path, bool loop) {
    const std::optional<double> seconds = duration(path);
    // A file that cannot be decoded also ends the music that was active before.
    mMusicActive = seconds.has_value();
    if (!mMusicActive)
        return false;
    mMusicEnd = loop ? EndTime() : EndTime(mClock() + *seconds);
    return true;
}

void SilentAudioBackend::stopMusic(bool /*releaseData*/) {
    mMusicActive = false;
}

bool SilentAudioBackend::isMusicPlaying() {
    return mMusicActive && !hasEnded(mMusicEnd);
}

bool SilentAudioBackend::preloadEffect(const std::string& path) {
    return duration(path).has_value();
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float /*pan*/,
                                        float /*gain*/) {
    std::optional<double> seconds = duration(path);
    if (!seconds)
        return 0;
    // A 3 s effect at pitch 1.5 ends after 2 s; zero or a negative pitch leaves the length alone.
    if (pitch > 0.0f)
        *seconds /= pitch; // a higher pitch plays faster
    // Ended effects are cleared out here, which keeps the map from growing with each play.
    std::erase_if(mEffects, [this](const auto& effect) { return hasEnded(effect.second); });
    const unsigned id = mNextEffectId++;
    // 0 means failure to the caller, so the counter skips it when it wraps.
    if (mNextEffectId == 0)
        mNextEffectId = 1;
    mEffects[id] = loop ? EndTime() : EndTime(mClock() + *seconds);
    return id;
}

bool SilentAudioBackend::isEffectPlaying(unsigned id) {
    const auto found = mEffects.find(id);
    return found != mEffects.end() && !hasEnded(found->second);
}

bool SilentAudioBackend::stopEffect(unsigned id) {
    const auto found = mEffects.find(id);
    if (found == mEffects.end())
        return false;
    // An ended effect may still be in the map, so being found does not prove it was playing.
    const bool wasPlaying = !hasEnded(found->second);
    mEffects.erase(found);
    return wasPlaying;
}

void SilentAudioBackend::stopAllEffects() {
    mEffects.clear();
}

} // namespace engine
