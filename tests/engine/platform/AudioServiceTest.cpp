// Audio: effect ids, the silent backend's timing, the request history and the SDL_mixer backend.
#include "engine/platform/AudioService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/platform/Files.h"
#include "engine/platform/MixerAudioBackend.h"
#include "engine/platform/Mp3Info.h"
#include "engine/platform/PeakLimiter.h"
#include "engine/platform/SilentAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioService;
using engine::SilentAudioBackend;
using testsupport::TempFolder;

// Checks playback at several levels: reading an MP3's length, a silent backend that only tracks
// time, the shared audio service, a backend that plays through SDL, and a limiter for loud
// signals. AudioTest supplies generated MP3s and a clock moved by hand, so lengths are tested
// without waiting; MixerAudioTest builds on it but runs in real time and has to poll.
// MixedOutputTest stands apart: SDL writes the mix to a file, whose samples are then measured. The
// service and the file look-up are singletons, so state set on them must be undone after a test.
// SDL's environment variables must be set before a backend is opened.
constexpr int kMusicFrames = 100; // about 2.6 s
constexpr int kEffectFrames = 10; // about 0.26 s

// Base fixture: one long file, one short file and one that cannot be decoded, all under a fresh
// resource root.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::writeSilentMp3(root / "sounds/music.mp3", kMusicFrames);
        testsupport::writeSilentMp3(root / "sounds/click.mp3", kEffectFrames);
        testsupport::writeFile(root / "sounds/broken.mp3", "not audio at all");
        // The service tests ask for names relative to this root, while the backend tests pass full
        // paths made from `root`.
        engine::Files::instance().setResourceRoot(root.path().string());
    }
    // The clock refers back to this fixture, so it has to leave the singleton before the fixture
    // is destroyed. Playback is shut down first, while that clock is still usable.
    void TearDown() override {
        AudioService::instance().shutdown();
        AudioService::instance().setSilentClock({});
        AudioService::instance().clearHistory();
        engine::Files::instance().setResourceRoot("");
    }

    TempFolder root;
    // Time in seconds as the silent backend sees it. It moves only when a test adds to it.
    double now = 1000.0;
    // Captures the fixture rather than a value, so each call reads the current `now` and an
    // addition takes effect at once.
    std::function<double()> clock = [this] { return now; };
};

TEST_F(AudioTest, Mp3DurationCountsEveryFrame) {
    const auto seconds = engine::Mp3Info::durationSeconds(root / "sounds/music.mp3");
    ASSERT_TRUE(seconds.has_value());
    // By the figures above a frame lasts about 0.026 s, so a tolerance of 0.03 s lets the count be
    // wrong by one frame but not by two.
    EXPECT_NEAR(*seconds, testsupport::silentMp3Seconds(kMusicFrames), 0.03);
    // Undecodable and missing files both give no value at all, so a caller cannot mistake them for
    // a sound of length zero.
    EXPECT_FALSE(engine::Mp3Info::durationSeconds(root / "sounds/broken.mp3").has_value());
    EXPECT_FALSE(engine::Mp3Info::durationSeconds(root / "sounds/none.mp3").has_value());
}

TEST_F(AudioTest, SilentMusicPlaysForItsLengthOrUntilStopped) {
    SilentAudioBackend silent(clock);
    const std::string music = root / "sounds/music.mp3";
    const double length = testsupport::silentMp3Seconds(kMusicFrames);

    EXPECT_FALSE(silent.isMusicPlaying());
    ASSERT_TRUE(silent.playMusic(music, false));
    // Stops 0.1 s short of the end; the next step of 0.2 s lands 0.1 s past it. Together they pin
    // the end of the music to that window.
    now += length - 0.1;
    EXPECT_TRUE(silent.isMusicPlaying());
    now += 0.2;
    EXPECT_FALSE(silent.isMusicPlaying());

    // Started again after the first run ended, so the backend must measure from the new start and
    // not from the old one.
    ASSERT_TRUE(silent.playMusic(music, true));
    // A hundred lengths later a looping track still counts as playing; only a stop ends it.
    now += 100 * length;
    EXPECT_TRUE(silent.isMusicPlaying());
    silent.stopMusic(false);
    EXPECT_FALSE(silent.isMusicPlaying());

    // With no readable length the music is refused, even when asked to loop, and nothing is left
    // marked as playing.
    EXPECT_FALSE(silent.playMusic(root / "sounds/broken.mp3", true));
    EXPECT_FALSE(silent.isMusicPlaying());
}

TEST_F(AudioTest, SilentEffectIdsAreNonZeroAndStopOnlyWhilePlaying) {
    SilentAudioBackend silent(clock);
    const std::string click = root / "sounds/click.mp3";
    const double length = testsupport::silentMp3Seconds(kEffectFrames);

    std::set<unsigned> ids;
    // The clock stands still here, so all twenty effects overlap and none can give its id back.
    for (int i = 0; i < 20; ++i)
        ids.insert(silent.playEffect(click, false, 1.0f, 0.0f, 1.0f));
    // The set drops duplicates, so a size of 20 means that no id was handed out twice.
    EXPECT_EQ(ids.size(), 20u);
    // Zero is kept free because it is the answer for an effect that could not start, as with the
    // broken file below.
    EXPECT_EQ(ids.count(0), 0u);

    const unsigned shortOne = silent.playEffect(click, false, 1.0f, 0.0f, 1.0f);
    const unsigned looping = silent.playEffect(click, true, 1.0f, 0.0f, 1.0f);
    const unsigned stopped = silent.playEffect(click, false, 1.0f, 0.0f, 1.0f);
    // Stopping reports whether something was really stopped, so the second call with the same id
    // gives false.
    EXPECT_TRUE(silent.stopEffect(stopped));
    EXPECT_FALSE(silent.stopEffect(stopped));

    EXPECT_TRUE(silent.isEffectPlaying(shortOne));
    // Moves just past the end of the click. The single effect is over without any stop call, while
    // the loop goes on and can still be stopped.
    now += length + 0.01;
    EXPECT_FALSE(silent.isEffectPlaying(shortOne));
    EXPECT_FALSE(silent.stopEffect(shortOne)); // ended by itself
    EXPECT_TRUE(silent.stopEffect(looping));
    EXPECT_FALSE(silent.stopEffect(0));
    EXPECT_EQ(silent.playEffect(root / "sounds/broken.mp3", false, 1.0f, 0.0f, 1.0f), 0u);

    // A doubled pitch halves the length.
    const unsigned fast = silent.playEffect(click, false, 2.0f, 0.0f, 1.0f);
    // The click lasts about 0.26 s, so at pitch 2 about 0.13 s. At 0.4 of the length (0.10 s) it
    // still sounds; at 0.6 (0.16 s) it has ended, which it would not have done at normal pitch.
    now += length * 0.4;
    EXPECT_TRUE(silent.isEffectPlaying(fast));
    now += length * 0.2;
    EXPECT_FALSE(silent.isEffectPlaying(fast));
}

// Loops belong to the scene that was running when they began and end with it, while single effects
// are left to run out.
TEST_F(AudioTest, ASceneThatGoesStopsTheLoopsItStarted) {
    AudioService& audio = AudioService::instance();
    audio.useSilentBackend();
    audio.setSilentClock(clock);
    engine::testing::HeadlessHarness harness;
    engine::Scene* first = engine::Scene::create();
    harness.run(first);
    // The step lets the scene become the running one before the loop starts, so that the loop is
    // counted as its own.
    harness.step();
    const unsigned firstLoop = audio.playEffect("sounds/click.mp3", true);
    const unsigned once = audio.playEffect("sounds/click.mp3");
    harness.run(engine::Scene::create());
    harness.step();
    // Started after the change of scene, so it must survive the clean-up of the first scene's loop
    // and end only with the second scene.
    const unsigned secondLoop = audio.playEffect("sounds/click.mp3", true);
    EXPECT_FALSE(audio.isEffectPlaying(firstLoop));
    // The test clock never moves here, so the 0.26 s click cannot have run out and must still
    // count as playing.
    EXPECT_TRUE(audio.isEffectPlaying(once)) << "an effect played once ends by itself";
    EXPECT_TRUE(audio.isEffectPlaying(secondLoop));
    harness.run(engine::Scene::create());
    harness.step();
    EXPECT_FALSE(audio.isEffectPlaying(secondLoop));
}

TEST_F(AudioTest, ServiceResolvesFilesAndKeepsAHistory) {
    AudioService& audio = AudioService::instance();
    audio.useSilentBackend();
    audio.setSilentClock(clock);
    // The history is read by index below, so it has to start empty.
    audio.clearHistory();
    // The sounds are not under this search path; they must still be found by their path from the
    // root.
    engine::Files::instance().setSearchPaths({"images"});

    audio.preloadMusic("sounds/music.mp3");
    audio.playMusic("sounds/music.mp3", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    const unsigned click = audio.playEffect("sounds/click.mp3");
    const unsigned loop = audio.playEffect("sounds/click.mp3", true);
    EXPECT_NE(click, 0u);
    EXPECT_NE(loop, click);
    audio.stopEffect(loop);
    audio.stopEffect(0);
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());

    testsupport::CapturedLog log;
    // A missing file gives id 0 and a log line, but the request still enters the history.
    EXPECT_EQ(audio.playEffect("sounds/missing.mp3"), 0u);
    EXPECT_TRUE(log.contains("\"sounds/missing.mp3\" not found"));
    // The shared TearDown does not reset search paths, so this test does. It comes before the
    // fatal size check, which would otherwise skip it on failure.
    engine::Files::instance().setSearchPaths({});

    using R = AudioService::Request;
    const auto& history = audio.history();
    // Six entries: music, click, loop, stop of the loop, stop of the music, and the missing
    // effect. The preload and the stop of id 0 leave none. The check is fatal because the lines
    // below index into the list.
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history[0].request, R::PlayMusic);
    // The name is kept as the caller gave it, not as the full path it was resolved to.
    EXPECT_EQ(history[0].file, "sounds/music.mp3");
    EXPECT_FALSE(history[0].loop);
    EXPECT_EQ(history[1].request, R::PlayEffect);
    EXPECT_EQ(history[1].id, click);
    EXPECT_FALSE(history[1].loop);
    EXPECT_TRUE(history[2].loop);
    EXPECT_EQ(history[3].request, R::StopEffect);
    EXPECT_EQ(history[3].id, loop);
    EXPECT_EQ(history[4].request, R::StopMusic);
    EXPECT_EQ(history[5].file, "sounds/missing.mp3");
    EXPECT_EQ(history[5].id, 0u);
}

// Runs on SDL's dummy audio driver, which consumes samples in real time like a device.
class MixerAudioTest : public AudioTest {
protected:
    // The driver variable must be in place before the backend opens. Its last argument, 0, keeps a
    // driver already chosen in the environment. Skipping here means the test body does not run, so
    // the tests can use `mixer` without a null check.
    void SetUp() override {
        AudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        mixer = engine::MixerAudioBackend::open();
        if (!mixer)
            GTEST_SKIP() << "no SDL audio driver";
    }
    // The backend is closed before the base class takes away the resource root. After a skipped
    // SetUp the pointer is empty and the reset does nothing.
    void TearDown() override {
        mixer.reset();
        AudioTest::TearDown();
    }

    // Polls every 10 ms for at most 5 s and returns false on timeout, so a sound that never ends
    // fails the test instead of hanging it. The condition is tested first, so one that already
    // holds costs no wait.
    template <typename Predicate> static bool waitUntil(Predicate predicate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Empty when no SDL audio driver could be opened.
    std::unique_ptr<engine::MixerAudioBackend> mixer;
};

TEST_F(MixerAudioTest, EffectIdsEndWithTheirChannel) {
    const std::string click = root / "sounds/click.mp3";
    const unsigned first = mixer->playEffect(click, false, 1.0f, -0.5f, 0.8f);
    const unsigned looping = mixer->playEffect(click, true, 1.0f, 0.0f, 1.0f);
    const unsigned pitched = mixer->playEffect(click, true, 1.5f, 0.3f, 1.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(looping, 0u);
    EXPECT_NE(pitched, 0u);
    // Three entries in the set mean three different ids while all three sounds are playing.
    EXPECT_EQ(std::set<unsigned>({first, looping, pitched}).size(), 3u);

    EXPECT_TRUE(mixer->stopEffect(looping));
    // The stop shows at once, with no wait for the audio device.
    EXPECT_FALSE(mixer->isEffectPlaying(looping));
    EXPECT_FALSE(mixer->stopEffect(looping));
    EXPECT_TRUE(mixer->stopEffect(pitched));

    // The first one ends by itself; its channel is reused under a new id.
    EXPECT_TRUE(mixer->isEffectPlaying(first));
    // Real time runs here. The click needs about 0.26 s, so the 5 s limit is reached only if its
    // end is never noticed.
    ASSERT_TRUE(waitUntil([&] { return !mixer->isEffectPlaying(first); }));
    const unsigned next = mixer->playEffect(click, true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(next, first);
    // The old id must not reach the sound that now plays on its channel; the next line shows that
    // sound was still running.
    EXPECT_FALSE(mixer->stopEffect(first));
    EXPECT_TRUE(mixer->stopEffect(next));
    EXPECT_EQ(mixer->playEffect(root / "sounds/broken.mp3", false, 1.0f, 0.0f, 1.0f), 0u);
}

TEST_F(MixerAudioTest, PreloadedEffectsPlayOnceDecodedAndAFailedDecodeLogsOnce) {
    const std::string click = root / "sounds/click.mp3";
    const std::string broken = root / "sounds/broken.mp3";
    testsupport::CapturedLog log;
    EXPECT_TRUE(mixer->preloadEffect(click));
    // A file that is not there is reported at preload already, unlike one that exists but cannot
    // be decoded.
    EXPECT_FALSE(mixer->preloadEffect(root / "sounds/absent.mp3"));
    EXPECT_TRUE(log.contains("absent.mp3"));
    // A file that is there but does not decode is found out when it is first played.
    mixer->preloadEffect(broken);
    // Played straight after the preload request, so the call has to succeed whether or not the
    // file has been decoded by then.
    EXPECT_NE(mixer->playEffect(click, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_TRUE(mixer->preloadEffect(click)) << "already decoded";
    EXPECT_EQ(mixer->playEffect(broken, false, 1.0f, 0.0f, 1.0f), 0u);
    // Each log line that names the file adds one. Preloading and then playing it must give one
    // line in total, not one for each attempt.
    size_t brokenLines = 0;
    for (const std::string& line : log.lines())
        brokenLines += line.find("broken.mp3") != std::string::npos;
    EXPECT_EQ(brokenLines, 1u);
}

TEST_F(MixerAudioTest, MusicPlaysOnceOrLoops) {
    // The short click stands in for music so that a single pass ends after about 0.26 s.
    const std::string music = root / "sounds/click.mp3";
    ASSERT_TRUE(mixer->playMusic(music, false));
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_TRUE(waitUntil([&] { return !mixer->isMusicPlaying(); }));

    ASSERT_TRUE(mixer->playMusic(music, true));
    // 600 ms is more than two passes of the click (0.52 s), so music that still plays must have
    // started over.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(mixer->isMusicPlaying());
    mixer->stopMusic(false);
    EXPECT_FALSE(mixer->isMusicPlaying());
    ASSERT_TRUE(mixer->playMusic(music, true));
    // Either argument must leave the music reported as stopped immediately.
    mixer->stopMusic(true);
    EXPECT_FALSE(mixer->isMusicPlaying());
}

} // namespace

// The game's own effects mixed as a device would get them: SDL's disk driver writes the finished
// mix to a file (16-bit frames here), quicker than real time.
class MixedOutputTest : public ::testing::Test {
protected:
    // These variables replace any present values, since this test works only with the disk driver.
    // SDL reads them when `mix` opens the backend, so they must be set first.
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        previousDriver = driver ? driver : "";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }

    // Points at the game's real sounds in the resource folder given by the build, not at generated
    // files.
    static std::string sound(const std::string& name) {
        return std::string(POPCOMB_TEST_RESOURCES) + "/sounds/" + name;
    }

    // Plays every effect at once, each `copies` times, until all have ended; the peak of the mix
    // and how many samples reached full scale.
    std::pair<float, int> mix(const std::vector<std::pair<std::string, int>>& effects) {
        auto mixer = engine::MixerAudioBackend::open();
        // A real peak is an absolute value and cannot be negative, so -1 is free to mean that no
        // driver opened.
        if (!mixer)
            return {-1.0f, 0};
        // All files are preloaded before the first one plays, so that loading does not spread the
        // starts apart and the sounds really overlap.
        for (const auto& [name, copies] : effects)
            EXPECT_TRUE(mixer->preloadEffect(sound(name))) << name;
        std::vector<unsigned> ids;
        for (const auto& [name, copies] : effects) {
            for (int i = 0; i < copies; ++i)
                ids.push_back(mixer->playEffect(sound(name), false, 1.0f, 0.0f, 1.0f));
        }
        // One limit of 20 s shared by all effects, not 20 s for each.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waiting on the ids one after another is enough: an effect that ended earlier falls
        // straight through.
        for (unsigned id : ids) {
            while (mixer->isEffectPlaying(id) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The backend is closed before the file is read, so that the output is finished and
        // nothing more is written to it.
        mixer.reset();
        const std::string bytes = testsupport::readFile(output);
        // Whole 16-bit samples only; an odd last byte would be left out by the division. The copy
        // below avoids reading the bytes through a pointer of another type.
        std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
        float peak = 0.0f;
        int full = 0;
        for (int16_t s : samples) {
            // Converted to float first, so that -32768 has an absolute value (1.0), which a 16-bit
            // integer could not hold.
            const float level = std::fabs(float(s) / 32768.0f);
            peak = std::max(peak, level);
            // Counts samples of magnitude 32736 and up, since 0.999 of 32768 is about 32735.2.
            // Left and right samples count separately.
            full += level >= 0.999f;
        }
        return {peak, full};
    }

    TempFolder folder;
    // Built from `folder`, so it must stay declared after it.
    const std::string output = folder / "mix.raw";
    std::string previousDriver;
};

TEST_F(MixedOutputTest, ABurstOfSixteenBubblesWithEveryEffectStaysBelowFullScaleAndOneEffectKeepsItsLevel) {
    std::vector<std::pair<std::string, int>> burst;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(POPCOMB_TEST_RESOURCES) + "/sounds")) {
        const std::string name = entry.path().filename().string();
        // The background music is left out. The bubble sound gets 16 copies, every other effect
        // one.
        if (name != "mainbgmusic.mp3")
            burst.emplace_back(name, name == "destory_bubble.mp3" ? 16 : 1);
    }
    // Guards against a resource folder with few or no sounds, where a low peak would prove
    // nothing.
    ASSERT_GE(burst.size(), 20u);
    const auto [peak, fullScale] = mix(burst);
    if (peak < 0.0f)
        GTEST_SKIP() << "no SDL disk audio driver";
    // The bubble entry counts once in the list but plays 16 times, hence 15 more: 20 entries would
    // be 19 + 16 = 35 effects.
    std::printf("burst of %zu effects: peak %.3f, %d samples at full scale\n", burst.size() + 15, peak,
                fullScale);
    EXPECT_LT(peak, 0.999f);
    EXPECT_GT(peak, 0.9f); // turned down only as far as needed
    EXPECT_EQ(fullScale, 0);

    // Alone, an effect keeps the level it was made at (3 dB below full scale before encoding).
    const auto [alone, aloneFull] = mix({{"destory_bubble.mp3", 1}});
    std::printf("one effect: peak %.3f\n", alone);
    // 3 dB below full scale is about 0.71, so 0.6 leaves room for what encoding changes, yet would
    // catch an effect turned down without need.
    EXPECT_GT(alone, 0.6f);
    EXPECT_EQ(aloneFull, 0);
}

TEST(PeakLimiterTest, QuietSignalsPassUnchangedAndLoudOnesStayBelowTheCeiling) {
    constexpr int kRate = 44100;
    // One limiter serves the whole test, so its gain carries over from the quiet part to the loud
    // one and then to the silence.
    engine::PeakLimiter limiter(kRate, 2);
    // Builds interleaved stereo with the right channel as the mirror of the left. At 0.05 radians
    // a frame, one wave takes about 126 frames, so a tenth of a second (4410 frames) holds about
    // 35 waves.
    auto sine = [](float amplitude, int frames) {
        std::vector<float> samples;
        for (int i = 0; i < frames; ++i) {
            const float s = amplitude * std::sin(float(i) * 0.05f);
            samples.insert(samples.end(), {s, -s});
        }
        return samples;
    };
    const std::vector<float> quiet = sine(0.7f, kRate / 10);
    std::vector<float> processed = quiet;
    // The length is given in samples, not frames: 4410 stereo frames are 8820 samples.
    limiter.process(processed.data(), processed.size());
    // Exact equality on purpose: below the ceiling the samples must come out untouched, neither
    // scaled nor delayed.
    EXPECT_EQ(processed, quiet);

    // Sixteen full-scale sounds at once.
    std::vector<float> loud = sine(16.0f, kRate / 10);
    limiter.process(loud.data(), loud.size());
    float peak = 0.0f;
    for (float s : loud)
        peak = std::max(peak, std::fabs(s));
    // The small allowance covers float rounding only.
    EXPECT_LE(peak, engine::PeakLimiter::kCeiling + 1e-6f);
    EXPECT_GT(peak, 0.9f);
    // Turned down, not clipped: the sine keeps its shape, only its crests touch the ceiling (a hard
    // clip flattens nearly every frame of it there).
    const size_t frames = loud.size() / 2;
    size_t atCeiling = 0;
    // Steps by two and so looks at the left channel only; the right one has the same magnitudes.
    for (size_t i = 0; i < loud.size(); i += 2)
        atCeiling += std::fabs(loud[i]) >= engine::PeakLimiter::kCeiling - 1e-3f;
    // With a ceiling near 1, a clipped sine of amplitude 16 would sit on it in about 96 % of
    // frames. The limit here is a quarter, 1102 of 4410.
    EXPECT_LT(atCeiling, frames / 4) << atCeiling << " of " << frames << " frames at the ceiling";

    // A second later the gain is back.
    std::vector<float> silence(size_t(kRate) * 2, 0.0f);
    // 88200 samples are 44100 stereo frames, one second. Silence needs no reduction, so the gain
    // is free to rise.
    limiter.process(silence.data(), silence.size());
    EXPECT_GT(limiter.gain(), 0.99f);
}
