// AudioService: backend choice, file resolution and the request history.
#include "engine/platform/AudioService.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/MixerAudioBackend.h"
#include "engine/platform/SilentAudioBackend.h"

namespace engine {

// Passes sound requests to a single AudioBackend, opened on first need: the mixer if it opens, the
// silent one otherwise. File names are resolved to full paths first, and a name that cannot be
// resolved is logged and goes no further. Play and stop requests also enter a bounded history, and
// looping effects are listed with their owner so that stopLoopsOf() can end them as a group.
AudioService& AudioService::instance() {
    static AudioService service;
    return service;
}

AudioService::AudioService() : mSilentClock(&Clock::now) {}

AudioService::~AudioService() = default;

bool AudioService::useDeviceBackend() {
    // Destroys the old backend before the new one opens; assigning alone would have both alive for
    // a moment.
    mBackend.reset();
    mBackend = MixerAudioBackend::open();
    mSilent = mBackend == nullptr;
    if (mSilent)
        mBackend = std::make_unique<SilentAudioBackend>([this] { return mSilentClock(); });
    return !mSilent;
}

void AudioService::useSilentBackend() {
    mBackend.reset();
    // The lambda looks up mSilentClock at each call, so a clock set later also reaches a backend
    // that already exists.
    mBackend = std::make_unique<SilentAudioBackend>([this] { return mSilentClock(); });
    mSilent = true;
}

bool AudioService::isSilent() const {
    return mSilent;
}

void AudioService::setSilentClock(std::function<double()> clock) {
    // An empty function restores Clock::now, which keeps mSilentClock callable.
    mSilentClock = clock ? std::move(clock) : std::function<double()>(&Clock::now);
}

// Not final: the next request that needs a backend opens the device again through backend(), even
// if the silent one was in use.
void AudioService::shutdown() {
    mBackend.reset();
    mSilent = false;
}

AudioBackend& AudioService::backend() {
    if (!mBackend)
        useDeviceBackend();
    return *mBackend;
}

std::string AudioService::resolve(const std::string& file) const {
    const std::string path = Files::instance().fullPath(file);
    if (path.empty())
        log("AudioService: sound file \"%s\" not found", file.c_str());
    return path;
}

void AudioService::preloadMusic(const std::string& file) {
    const std::string path = resolve(file);
    if (!path.empty())
        backend().preloadMusic(path);
}

void AudioService::playMusic(const std::string& file, bool loop) {
    // Recorded before the lookup, so a request for a missing file still shows in the history.
    remember({Request::PlayMusic, file, loop, 0});
    const std::string path = resolve(file);
    if (!path.empty())
        backend().playMusic(path, loop);
}

void AudioService::stopMusic(bool releaseData) {
    remember({Request::StopMusic, {}, false, 0});
    backend().stopMusic(releaseData);
}

bool AudioService::isMusicPlaying() {
    return backend().isMusicPlaying();
}

void AudioService::preloadEffect(const std::string& file) {
    const std::string path = resolve(file);
    if (!path.empty())
        backend().preloadEffect(path);
}

unsigned AudioService::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string path = resolve(file);
    const unsigned id = path.empty() ? 0 : backend().playEffect(path, loop, pitch, pan, gain);
    // Recorded after playing because the record carries the id, which is 0 when the file is
    // missing or cannot play.
    remember({Request::PlayEffect, file, loop, id});
    if (loop && id != 0) {
        // The loop keeps the owner set at this moment; a later setLoopOwner() affects only loops
        // started after it.
        mLoops.emplace_back(id, mLoopOwner);
    }
    return id;
}

bool AudioService::isEffectPlaying(unsigned id) {
    // Id 0 is answered here, without opening a backend.
    return id != 0 && backend().isEffectPlaying(id);
}

void AudioService::stopEffect(unsigned id) {
    if (id == 0)
        return;
    remember({Request::StopEffect, {}, false, id});
    backend().stopEffect(id);
    std::erase_if(mLoops, [id](const auto& loop) { return loop.first == id; });
}

void AudioService::stopAllEffects() {
    remember({Request::StopAllEffects, {}, false, 0});
    backend().stopAllEffects();
    mLoops.clear();
}

void AudioService::setLoopOwner(const void* owner) {
    mLoopOwner = owner;
}

void AudioService::stopLoopsOf(const void* owner) {
    // Ids are collected first because stopEffect() erases from mLoops, which would invalidate the
    // iteration above.
    std::vector<unsigned> ending;
    for (const auto& [id, loopOwner] : mLoops) {
        if (loopOwner == owner) {
            ending.push_back(id);
        }
    }
    for (unsigned id : ending) {
        stopEffect(id);
    }
}

void AudioService::remember(Record record) {
    // The oldest record makes room for the new one, so the history never grows past kHistoryLimit.
    if (mHistory.size() == kHistoryLimit)
        mHistory.pop_front();
    mHistory.push_back(std::move(record));
}

void AudioService::clearHistory() {
    mHistory.clear();
}

} // namespace engine
