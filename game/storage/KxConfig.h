// KxConfig: the player's switches and counters, backed by the preference store, and the only way the
// game plays music and sounds (it honours the two switches).
#pragma once

#include <optional>
#include <string>

class KxConfig {
public:
    static constexpr const char* kKeySound = "kPreference_sound";
    static constexpr const char* kKeyMusic = "kPreference_music";
    static constexpr const char* kKeyCoin = "kPreference_coin";
    static constexpr const char* kKeyClassicBestScore = "kPerference_classic_bestscore";
    static constexpr const char* kKeyEtmBestScore = "kPerference_entertain_bestscore";
    static constexpr const char* kKeyDestoryedBubbleCount = "kPerference_destory_bubble_count";
    static constexpr const char* kKeyIOSOpenCount = "kPerference_IOSOpenCount";
    static constexpr const char* kKeyIOSRating = "kPerference_mIOSRating";

    // The first call creates the store and reads the eight keys (absent keys take their defaults).
    static KxConfig* getConfig();

    virtual ~KxConfig() = default;

    // The fields are the working copy: the setters change memory only; save() writes them.
    virtual bool getSound() const { return _sound; }
    virtual void setSound(bool sound) { _sound = sound; }
    virtual bool getMusic() const { return _music; }
    virtual void setMusic(bool music) { _music = music; }
    virtual int getCoins() const { return _coins; }
    virtual void setCoins(int coins) { _coins = clampCoins(coins); }
    virtual int getClassicBestScore() const { return _classicBestScore; }
    virtual void setClassicBestScore(int score) { _classicBestScore = score; }
    virtual int getEtmBestScore() const { return _etmBestScore; }
    virtual void setEtmBestScore(int score) { _etmBestScore = score; }
    virtual int getDestoryedBubbleCount() const { return _destoryedBubbleCount; }
    virtual void setDestoryedBubbleCount(int count) { _destoryedBubbleCount = count; }
    virtual int getIOSOpenCount() const { return _iosOpenCount; }
    virtual void setIOSOpenCount(int count) { _iosOpenCount = count; }
    virtual bool getIOSRating() const { return _iosRating; }
    virtual void setIOSRating(bool rating) { _iosRating = rating; }

    // The balance never goes above this (the coin label shows at most 99999).
    static constexpr int kMaxCoins = 99999999;

    // Writes all eight fields and flushes the store; answers whether the flush succeeded.
    bool save();
    // Saturates at 0 and kMaxCoins.
    void addCoins(int n);
    // Never below 0.
    void minusCoins(int n);
    void increaseDestoryedBubble(int n);

    void preLoadSounds(const std::string& name);
    void preLoadMusic(const std::string& name);
    // 0 (nothing played) while sound is off, else the audio service's effect id.
    unsigned playSound(const std::string& name, bool loop = false);
    // Ignores id 0.
    void stopSound(unsigned id);
    // Loops the file while music is on; nothing otherwise.
    void playMusic(const std::string& name);
    bool isMusicPlaying() const;
    // Flip a switch and write it to the store at once.
    void switchMusic();
    void switchSound();

    // Re-reads the eight keys from the preference store (a fresh start of the process, for tests).
    void reload();

    // While a sandbox is open (a replay, a challenge) the counters and the balance are the sandbox's
    // own: save() writes the values kept when it opened (and the switches as they are), and closing
    // it brings those values back. Opening it twice keeps the first values.
    void openSandbox();
    void closeSandbox();
    bool inSandbox() const { return _kept.has_value(); }

private:
    KxConfig();
    static int clampCoins(long long coins);

    struct Counters {
        int coins;
        int classicBestScore;
        int etmBestScore;
        int destoryedBubbleCount;
        int iosOpenCount;
        bool iosRating;
    };
    Counters counters() const;
    void setCounters(const Counters& counters);

    bool _sound = true;
    bool _music = false;
    int _coins = 200;
    int _classicBestScore = 0;
    int _etmBestScore = 0;
    int _destoryedBubbleCount = 0;
    int _iosOpenCount = 0;
    bool _iosRating = false;
    std::optional<Counters> _kept;
};
