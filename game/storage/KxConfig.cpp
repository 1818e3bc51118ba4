// KxConfig: switches and counters over the preference store; the audio gateway.
#include "storage/KxConfig.h"

#include <algorithm>

#include "app/Constants.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Preferences.h"

KxConfig::KxConfig() {
    reload();
}

// Created on the first call, which also reads the store through the constructor, and never
// destroyed.
KxConfig* KxConfig::getConfig() {
    static KxConfig* config = new KxConfig();
    return config;
}

// Replaces the values in memory with the stored ones, so changes not yet saved are lost. A key
// that was never stored gives its default: sound on, music off, 200 coins.
void KxConfig::reload() {
    engine::Preferences& store = engine::Preferences::instance();
    _sound = store.getBool(kKeySound, true);
    _music = store.getBool(kKeyMusic, false);
    _coins = clampCoins(store.getInt(kKeyCoin, 200));
    _classicBestScore = store.getInt(kKeyClassicBestScore, 0);
    _etmBestScore = store.getInt(kKeyEtmBestScore, 0);
    _destoryedBubbleCount = store.getInt(kKeyDestoryedBubbleCount, 0);
    _iosOpenCount = store.getInt(kKeyIOSOpenCount, 0);
    _iosRating = store.getBool(kKeyIOSRating, false);
}

bool KxConfig::save() {
    engine::Preferences& store = engine::Preferences::instance();
    // While a sandbox is open, the counters kept at its opening are written instead of the current
    // ones. With 200 coins kept and 50 earned since, 200 is stored. The two switches are always
    // written as they stand now.
    const Counters saved = _kept ? *_kept : counters();
    store.setBool(kKeySound, _sound);
    store.setBool(kKeyMusic, _music);
    store.setInt(kKeyCoin, saved.coins);
    store.setInt(kKeyClassicBestScore, saved.classicBestScore);
    store.setInt(kKeyEtmBestScore, saved.etmBestScore);
    store.setInt(kKeyDestoryedBubbleCount, saved.destoryedBubbleCount);
    store.setInt(kKeyIOSOpenCount, saved.iosOpenCount);
    store.setBool(kKeyIOSRating, saved.iosRating);
    return store.flush();
}

KxConfig::Counters KxConfig::counters() const {
    // Filled by position, so the order here must follow the fields of Counters.
    return {_coins, _classicBestScore, _etmBestScore, _destoryedBubbleCount, _iosOpenCount, _iosRating};
}

void KxConfig::setCounters(const Counters& counters) {
    _coins = counters.coins;
    _classicBestScore = counters.classicBestScore;
    _etmBestScore = counters.etmBestScore;
    _destoryedBubbleCount = counters.destoryedBubbleCount;
    _iosOpenCount = counters.iosOpenCount;
    _iosRating = counters.iosRating;
}

void KxConfig::openSandbox() {
    // A second open keeps the first snapshot, so opens do not nest and one close ends the sandbox.
    if (!_kept) {
        _kept = counters();
    }
}

void KxConfig::closeSandbox() {
    if (_kept) {
        // Drops every counter change made since the opening, in memory only; nothing is written to
        // the store here.
        setCounters(*_kept);
        _kept.reset();
    }
}

void KxConfig::addCoins(int n) {
    // Widened before adding, so a large n cannot overflow int ahead of the clamp to 0..kMaxCoins.
    _coins = clampCoins(static_cast<long long>(_coins) + n);
}

int KxConfig::clampCoins(long long coins) {
    return static_cast<int>(std::clamp<long long>(coins, 0, kMaxCoins));
}

void KxConfig::minusCoins(int n) {
    // Stops at zero: taking 50 from 30 leaves 0, and the caller is not told of the shortfall.
    _coins = _coins < n ? 0 : _coins - n;
}

void KxConfig::increaseDestoryedBubble(int n) {
    _destoryedBubbleCount += n;
}

void KxConfig::preLoadSounds(const std::string& name) {
    engine::AudioService::instance().preloadEffect(name);
}

void KxConfig::preLoadMusic(const std::string& name) {
    engine::AudioService::instance().preloadMusic(name);
}

unsigned KxConfig::playSound(const std::string& name, bool loop) {
    if (!_sound) {
        // 0 stands for no sound; stopSound ignores it, so callers can pass the id back unchecked.
        return 0;
    }
    return engine::AudioService::instance().playEffect(name, loop, 1.0f, 0.0f, 1.0f);
}

void KxConfig::stopSound(unsigned id) {
    if (id != 0) {
        engine::AudioService::instance().stopEffect(id);
    }
}

void KxConfig::playMusic(const std::string& name) {
    // With music off the request is dropped, not remembered for later.
    if (_music) {
        engine::AudioService::instance().playMusic(name, true);
    }
}

bool KxConfig::isMusicPlaying() const {
    return engine::AudioService::instance().isMusicPlaying();
}

void KxConfig::switchMusic() {
    _music = !_music;
    if (_music) {
        engine::AudioService::instance().playMusic(kSoundMainBgMusic, false);
    } else {
        engine::AudioService::instance().stopMusic(false);
    }
    engine::Preferences& store = engine::Preferences::instance();
    // Only the switch is set here; changed counters wait for save().
    store.setBool(kKeyMusic, _music);
    store.flush();
}

void KxConfig::switchSound() {
    // Gates later playSound calls only; effects already playing are not stopped.
    _sound = !_sound;
    engine::Preferences& store = engine::Preferences::instance();
    store.setBool(kKeySound, _sound);
    store.flush();
}
