// The settings store: defaults, what reaches the preference store and when, and the audio gateway.
#include "storage/KxConfig.h"

#include <gtest/gtest.h>

#include "app/Constants.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Preferences.h"
#include "shell_fixture.h"
#include "storage/KxException.h"

namespace {

// Checks the settings store against a fresh preference file: what is written at once, what waits
// for save, how coins are clamped and which audio requests pass the switches. The store is one
// object for the whole process, so each test resets it through a new data root and a reload.
// restart imitates a new process, which makes unsaved values disappear. The silent audio backend
// records requests in a history that the set-up clears.
class KxConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::useFreshDataRoot(dataRoot);
        engine::AudioService::instance().useSilentBackend();
        engine::AudioService::instance().clearHistory();
    }

    // What a new process would read: the preference file, then the settings store from it.
    KxConfig* restart() {
        // Loading first discards preference values that were only in memory; a reload before it
        // would take those over.
        engine::Preferences::instance().load();
        config->reload();
        return config;
    }

    shelltest::TempDir dataRoot{"config"};
    // The pointer stays valid across reload, which refreshes the same object instead of replacing
    // it.
    KxConfig* config = KxConfig::getConfig();
};

TEST_F(KxConfigTest, FreshInstallDefaults) {
    EXPECT_TRUE(config->getSound());
    EXPECT_FALSE(config->getMusic());
    EXPECT_EQ(config->getCoins(), 200);
    EXPECT_EQ(config->getClassicBestScore(), 0);
    EXPECT_EQ(config->getEtmBestScore(), 0);
    EXPECT_EQ(config->getDestoryedBubbleCount(), 0);
    EXPECT_EQ(config->getIOSOpenCount(), 0);
    EXPECT_FALSE(config->getIOSRating());
    EXPECT_EQ(KxConfig::getConfig(), config);
}

TEST_F(KxConfigTest, SwitchesReachTheStoreAtOnceCountersOnlyWithSave) {
    // The counters change before the switches do, so this also shows that writing a switch does
    // not carry unsaved counters along.
    config->addCoins(55);
    config->increaseDestoryedBubble(12);
    config->switchSound();
    config->switchMusic();
    restart();
    EXPECT_FALSE(config->getSound());
    EXPECT_TRUE(config->getMusic());
    EXPECT_EQ(config->getCoins(), 200);
    EXPECT_EQ(config->getDestoryedBubbleCount(), 0);

    // Added again because the restart lost the first round: 200 + 55 = 255 coins and 12 bubbles,
    // not 310 and 24.
    config->addCoins(55);
    config->increaseDestoryedBubble(12);
    config->setIOSOpenCount(8);
    config->setIOSRating(true);
    config->setClassicBestScore(300);
    config->setEtmBestScore(400);
    config->save();
    restart();
    EXPECT_EQ(config->getCoins(), 255);
    EXPECT_EQ(config->getDestoryedBubbleCount(), 12);
    EXPECT_EQ(config->getIOSOpenCount(), 8);
    EXPECT_TRUE(config->getIOSRating());
    EXPECT_EQ(config->getClassicBestScore(), 300);
    EXPECT_EQ(config->getEtmBestScore(), 400);
    // Still the values flipped before the first restart; the later save has kept them.
    EXPECT_FALSE(config->getSound());
    EXPECT_TRUE(config->getMusic());
}

TEST_F(KxConfigTest, StoredUnderTheGamesKeys) {
    config->setCoins(77);
    config->setDestoryedBubbleCount(9);
    config->save();
    engine::Preferences& store = engine::Preferences::instance();
    store.load();
    // Each default passed to a getter differs from the value expected, so a missing key fails the
    // test. The odd spellings of the keys are part of the stored format, and a corrected one would
    // no longer find values already saved.
    EXPECT_EQ(store.getInt("kPreference_coin", -1), 77);
    EXPECT_EQ(store.getInt("kPerference_destory_bubble_count", -1), 9);
    EXPECT_TRUE(store.getBool("kPreference_sound", false));
    EXPECT_FALSE(store.getBool("kPreference_music", true));
    EXPECT_EQ(store.getInt("kPerference_classic_bestscore", -1), 0);
    EXPECT_EQ(store.getInt("kPerference_entertain_bestscore", -1), 0);
    EXPECT_EQ(store.getInt("kPerference_IOSOpenCount", -1), 0);
    EXPECT_FALSE(store.getBool("kPerference_mIOSRating", true));
}

TEST_F(KxConfigTest, MinusCoinsNeverGoesBelowZero) {
    config->setCoins(30);
    // 30 - 50 would be -20, so the balance stops at 0. The second case, 130 - 100 = 30, shows that
    // an affordable price is taken in full.
    config->minusCoins(50);
    EXPECT_EQ(config->getCoins(), 0);
    config->setCoins(130);
    config->minusCoins(100);
    EXPECT_EQ(config->getCoins(), 30);
}

TEST_F(KxConfigTest, CoinsSaturateInsteadOfWrapping) {
    config->setCoins(100);
    // 100 + 2147483647 does not fit into a 32-bit int, and signed overflow is undefined in C++, so
    // the limit has to be applied without forming that sum in an int.
    config->addCoins(2147483647);
    EXPECT_EQ(config->getCoins(), KxConfig::kMaxCoins);
    config->addCoins(1);
    EXPECT_EQ(config->getCoins(), KxConfig::kMaxCoins);
    // A stored balance out of range is read back clamped.
    engine::Preferences::instance().setInt(KxConfig::kKeyCoin, -40);
    config->reload();
    EXPECT_EQ(config->getCoins(), 0);
    engine::Preferences::instance().setInt(KxConfig::kKeyCoin, 2147483647);
    config->reload();
    EXPECT_EQ(config->getCoins(), KxConfig::kMaxCoins);
    // Later tests count coins up from the balance.
    config->setCoins(200);
}

TEST_F(KxConfigTest, AudioGoesThroughTheSwitches) {
    engine::AudioService& audio = engine::AudioService::instance();
    using Request = engine::AudioService::Request;

    config->playMusic(kSoundMainBgMusic); // music is off on a fresh install
    // Sound is on after a fresh install, so this turns it off.
    config->switchSound();
    // 0 is the answer when no effect was started; neither this call nor the stop that follows
    // reaches the audio service.
    EXPECT_EQ(config->playSound(kSoundClick), 0u);
    config->stopSound(0);
    EXPECT_TRUE(audio.history().empty());

    config->switchSound();
    config->playSound(kSoundWillDied, true);
    config->switchMusic(); // on: the music once from its start
    config->playMusic(kSoundMainBgMusic);
    config->switchMusic(); // off: stopped
    const auto& history = audio.history();
    // The count is asserted before the entries are indexed. The four are the effect, the music
    // started by the switch, the music started by the call and the stop.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].request, Request::PlayEffect);
    EXPECT_EQ(history[0].file, kSoundWillDied);
    EXPECT_TRUE(history[0].loop);
    EXPECT_EQ(history[1].request, Request::PlayMusic);
    EXPECT_EQ(history[1].file, kSoundMainBgMusic);
    // Music started by the switch plays without looping, while the playMusic call that follows
    // asks for a loop.
    EXPECT_FALSE(history[1].loop);
    EXPECT_EQ(history[2].request, Request::PlayMusic);
    EXPECT_TRUE(history[2].loop);
    EXPECT_EQ(history[3].request, Request::StopMusic);
}

TEST(KxExceptionTest, ConstructionLogsTheMessage) {
    engine::LogCapture log;
    // The message is logged by the constructor, so the exception does not have to be thrown for
    // the line to appear.
    KxException exception("landing into an occupied cell");
    EXPECT_TRUE(log.contains("[KxException] : landing into an occupied cell"));
}

} // namespace
