// Texture loading: PNG and our container, plain and enciphered, sync and async, and the cache map.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "MediaTestSupport.h"
#include "engine/base/Clock.h"
#include "engine/base/LogCapture.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/FramePolledTextureDecoder.h"
#include "engine/textures/TextureContainer.h"
#include "engine/textures/TextureDecoder.h"
#include "engine/textures/TextureKey.h"
#include "engine/textures/ThreadedTextureDecoder.h"

using namespace engine;
using media_test::asVector;
using media_test::makePixels;
using media_test::ScratchResources;

namespace {

// The sides differ, so swapped width and height show up, and an RGB row takes 7 * 3 = 21 bytes,
// which is not a multiple of four. Larger values can overflow the byte-sized colours below: x * 30
// reaches 180 and y * 50 reaches 200.
constexpr int kW = 7;
constexpr int kH = 5;

// Red depends on x and green on y, so no two pixels are equal and a shifted or flipped row is
// noticed. Alpha runs from 255 down to 249, so a decoder that multiplied colour by alpha would
// change some of the values.
std::vector<uint8_t> samplePixels() {
    return makePixels(kW, kH, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 77,
                       static_cast<uint8_t>(255 - x));
    });
}

TextureKey key(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    TextureKey k;
    k.parts = {a, b, c, d};
    return k;
}

// The cache takes the key one part at a time. It is a shared instance, so the parts are not tied
// to the caller's scope.
void handKeyToCache(const TextureKey& k) {
    for (int part = 0; part < 4; ++part)
        TextureCache::instance().setTextureKeyPart(part, k.parts[static_cast<size_t>(part)]);
}

} // namespace

TEST(TextureCache, ContainerRoundTripsPlainAndEnciphered) {
    ScratchResources files("container");
    const auto pixels = samplePixels();
    const TextureKey right = key(0x01234567, 0x89abcdef, 0xfedcba98, 0x76543210);
    // Differs from the right key in the lowest bit of the last part alone, so a reader that
    // ignored that part would accept it.
    const TextureKey wrong = key(0x01234567, 0x89abcdef, 0xfedcba98, 0x76543211);
    const auto plain = TextureContainer::encode(pixels.data(), kW, kH, nullptr);
    const auto sealed = TextureContainer::encode(pixels.data(), kW, kH, &right);
    // If enciphering changed nothing, the sealed cases below would prove nothing about keys.
    ASSERT_NE(plain, sealed);
    media_test::writeFile(files.path("plain.pvr.ccz"), plain);
    media_test::writeFile(files.path("sealed.pvr.ccz"), sealed);
    // Keeps the first half of the enciphered bytes: the start of the file is intact but its data
    // ends early.
    media_test::writeFile(
        files.path("cut.pvr.ccz"),
        std::vector<uint8_t>(sealed.begin(), sealed.begin() + static_cast<long>(sealed.size() / 2)));
    auto unknown = plain;
    // Spoils the first byte and nothing else, so the file has to be refused by how it begins.
    unknown[0] = 'X';
    media_test::writeFile(files.path("unknown.pvr.ccz"), unknown);

    // An empty `handed` means that no key is handed over for the case, not that an earlier one is
    // cleared.
    struct Case {
        const char* file;
        std::optional<TextureKey> handed;
        bool loads;
    };
    // A plain container must load with or without a key in place. An enciphered one needs the
    // exact key, and a truncated, unrecognised or absent file fails even with the right one.
    const Case cases[] = {
        {"plain.pvr.ccz", std::nullopt, true}, {"plain.pvr.ccz", right, true},
        {"sealed.pvr.ccz", right, true},       {"sealed.pvr.ccz", wrong, false},
        {"cut.pvr.ccz", right, false},         {"unknown.pvr.ccz", right, false},
        {"missing.pvr.ccz", right, false},
    };
    for (const Case& c : cases) {
        // Textures are cached by file name. Without this, the sealed file loaded with the right
        // key would be answered from the cache in the next case, and the wrong key would never be
        // tried.
        TextureCache::instance().removeAllTextures();
        if (c.handed)
            handKeyToCache(*c.handed);
        // A fresh capture for each case, so a line logged for an earlier failure cannot satisfy
        // this one.
        LogCapture log;
        Texture* texture = TextureCache::instance().addImage(c.file);
        EXPECT_EQ(texture != nullptr, c.loads) << c.file;
        if (texture) {
            EXPECT_EQ(texture->getPixelsWide(), kW);
            EXPECT_EQ(texture->getPixelsHigh(), kH);
            EXPECT_EQ(asVector(texture->getPixels()), pixels) << c.file;
            // The key is the name as it was requested, not the path under the scratch directory.
            EXPECT_EQ(texture->getKey(), c.file);
        } else {
            EXPECT_TRUE(log.contains(c.file)) << "no log line names " << c.file;
        }
    }
}

// Loads through Image directly rather than through the cache, so the failure shows in the return
// value, the empty image and the log.
TEST(TextureCache, EncipheredTextureWithoutAKeyFailsWithALogLine) {
    ScratchResources files("container-nokey");
    const auto pixels = samplePixels();
    const TextureKey right = key(1, 2, 3, 4);
    media_test::writeFile(files.path("sealed.pvr.ccz"),
                          TextureContainer::encode(pixels.data(), kW, kH, &right));
    // Parts never handed and no setting: the cache starts from POPCOMB_TEXTURE_KEY, unset in tests.
    Image image;
    LogCapture log;
    EXPECT_FALSE(image.initWithFile("sealed.pvr.ccz", nullptr));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_TRUE(log.contains("sealed.pvr.ccz"));
}

// PNGs with alpha, without (RGB) and with a palette all decode to the same straight RGBA.
TEST(TextureCache, PngsWithAndWithoutAlphaDecodeToTheSameRgba) {
    ScratchResources files("png-layouts");
    // Alpha is 255 throughout because an RGB file cannot store it; any other value would make the
    // two files decode differently.
    const auto pixels = makePixels(kW, kH, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 77, 255);
    });
    media_test::writePng(files.path("rgba.png"), pixels, kW, kH);
    std::vector<uint8_t> rgb;
    // Copies three bytes out of every four, which drops the alpha and leaves tightly packed RGB
    // rows.
    for (size_t i = 0; i < pixels.size(); i += 4)
        rgb.insert(rgb.end(), {pixels[i], pixels[i + 1], pixels[i + 2]});
    // The surface borrows the memory of `rgb` instead of copying it, so the vector must outlive
    // the surface. The pitch is kW * 3 = 21 bytes, as the rows have no padding.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), kW, kH, 24, kW * 3, SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(IMG_SavePNG(surface, files.path("rgb.png").string().c_str()), 0);
    // Frees the surface but not the pixels, which still belong to `rgb`.
    SDL_FreeSurface(surface);
    for (const char* file : {"rgba.png", "rgb.png"}) {
        Image image;
        ASSERT_TRUE(image.initWithFile(file, nullptr)) << file;
        EXPECT_EQ(image.getWidth(), kW) << file;
        EXPECT_EQ(asVector(image.getPixels()), pixels) << file;
    }
    // A palette: each index becomes its colour.
    const SDL_Color palette[3] = {{200, 10, 20, 255}, {5, 150, 60, 255}, {30, 40, 250, 255}};
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_NE(indexed, nullptr);
    SDL_SetPaletteColors(indexed->format->palette, palette, 0, 3);
    std::vector<uint8_t> expected;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Cycles through all three palette entries and shifts by two on each row. At x = 1, y
            // = 1 the index is (1 + 2) % 3 = 0, the first colour.
            const int index = (x + 2 * y) % 3;
            // SDL may pad its rows, so the offset uses the surface's pitch and not kW. `expected`
            // is packed without gaps, as the decoded image is.
            static_cast<uint8_t*>(indexed->pixels)[y * indexed->pitch + x] = static_cast<uint8_t>(index);
            expected.insert(expected.end(), {palette[index].r, palette[index].g, palette[index].b, 255});
        }
    }
    ASSERT_EQ(IMG_SavePNG(indexed, files.path("indexed.png").string().c_str()), 0);
    SDL_FreeSurface(indexed);
    Image image;
    ASSERT_TRUE(image.initWithFile("indexed.png", nullptr));
    EXPECT_EQ(asVector(image.getPixels()), expected);
}

// The program decodes PNGs with libpng; every picture it ships comes out as SDL2_image reads it.
TEST(TextureCache, ShippedPngsDecodeToWhatSdlImageReads) {
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(POPCOMB_TEST_RESOURCES)) {
        if (entry.path().extension() == ".png")
            pictures.push_back(entry.path());
    }
    // With no pictures found, the loop below would compare nothing and the test would pass.
    ASSERT_FALSE(pictures.empty());
    for (const auto& picture : pictures) {
        std::ifstream in(picture, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Image image;
        ASSERT_TRUE(image.initWithData(bytes.data(), bytes.size(), picture.string(), nullptr)) << picture;
        SDL_Surface* loaded = IMG_Load(picture.string().c_str());
        ASSERT_NE(loaded, nullptr) << picture;
        // The loaded surface may be in another layout, such as RGB or a palette. RGBA32 means the
        // byte order R, G, B, A in memory on any machine, which is the order the image's pixels
        // are compared in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr) << picture;
        ASSERT_EQ(image.getWidth(), rgba->w) << picture;
        ASSERT_EQ(image.getHeight(), rgba->h) << picture;
        std::vector<uint8_t> expected;
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are copied one by one, w * 4 bytes from each, so that padding at the end of
            // SDL's rows stays out of the comparison.
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
            expected.insert(expected.end(), row, row + size_t(rgba->w) * 4);
        }
        SDL_FreeSurface(rgba);
        EXPECT_EQ(asVector(image.getPixels()), expected) << picture;
    }
}

TEST(TextureCache, PngIsCachedUnderItsFileNameAndRemovable) {
    ScratchResources files("png");
    const auto pixels = samplePixels();
    media_test::writePng(files.path("images/pic.png"), pixels, kW, kH);
    // The eight bytes of a valid PNG signature followed by junk, so the file passes for a PNG and
    // fails only when its content is read.
    media_test::writeFile(files.path("images/broken.png"),
                          {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3});
    // Lets the short name pic.png find images/pic.png, while the cache still files the texture
    // under the short name.
    Files::instance().setSearchPaths({"images"});

    TextureCache& cache = TextureCache::instance();
    Texture* texture = cache.addImage("pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(asVector(texture->getPixels()), pixels);
    EXPECT_EQ(cache.getTextureForKey("pic.png"), texture);
    // The second request returns the same pointer, so the file gives one texture and not two.
    EXPECT_EQ(cache.addImage("pic.png"), texture);

    {
        LogCapture log;
        EXPECT_EQ(cache.addImage("broken.png"), nullptr);
        EXPECT_TRUE(log.contains("broken.png"));
    }

    cache.removeTextureForKey("pic.png");
    EXPECT_EQ(cache.getTextureForKey("pic.png"), nullptr);
    Texture* again = cache.addImage("pic.png");
    ASSERT_NE(again, nullptr);
    // Files the same texture under a second name. Removing by texture must then drop both entries,
    // where removing by key names just one. The pointer is not used again after the removal.
    cache.addTexture(again, "alias");
    cache.removeTexture(again);
    EXPECT_EQ(cache.getTextureForKey("pic.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("alias"), nullptr);
}

// Every async test runs with both decoders: the worker thread and the frame-polled one of targets
// without threads.
enum class DecoderKind { Threaded, FramePolled };

class TextureCacheAsync : public ::testing::TestWithParam<DecoderKind> {
protected:
    // The cache is shared by the whole test program, so each test installs its decoder here and
    // TearDown puts the platform's own back for the tests that follow.
    void SetUp() override { useDecoder(GetParam(), FramePolledTextureDecoder::kDefaultSliceSeconds); }
    void TearDown() override { TextureCache::instance().setDecoder(TextureDecoder::createForPlatform()); }

    // `sliceSeconds` matters to the frame-polled decoder alone; the threaded one is built without
    // it.
    static void useDecoder(DecoderKind kind, double sliceSeconds) {
        if (kind == DecoderKind::Threaded)
            TextureCache::instance().setDecoder(std::make_unique<ThreadedTextureDecoder>());
        else
            TextureCache::instance().setDecoder(std::make_unique<FramePolledTextureDecoder>(sliceSeconds));
    }
};

INSTANTIATE_TEST_SUITE_P(Decoders, TextureCacheAsync,
                         ::testing::Values(DecoderKind::Threaded, DecoderKind::FramePolled),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, where GoogleTest
                             // accepts only letters, digits and underscores.
                             return info.param == DecoderKind::Threaded ? "Threaded" : "FramePolled";
                         });

TEST_P(TextureCacheAsync, AnswersEveryRequestOnceInRequestOrderOnTheFirstFrame) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    ScratchResources files("async");
    const auto pixels = samplePixels();
    const TextureKey right = key(9, 8, 7, 6);
    handKeyToCache(right);
    media_test::writePng(files.path("a.png"), pixels, kW, kH);
    media_test::writeFile(files.path("b.pvr.ccz"), TextureContainer::encode(pixels.data(), kW, kH, &right));
    media_test::writeFile(files.path("bad.pvr.ccz"), {'P', 'C', 'Z', '!', 0, 1});
    TextureCache& cache = TextureCache::instance();
    cache.addImage("a.png"); // already cached: still answered from the frame loop

    // One request for each way to be answered: a fresh decode, a cached texture, a missing file, a
    // broken file, and a repeat of the first while that is still pending.
    const std::vector<std::string> requests = {"b.pvr.ccz", "a.png", "missing.png", "bad.pvr.ccz",
                                               "b.pvr.ccz"};
    std::vector<std::pair<size_t, Texture*>> answers;
    for (size_t i = 0; i < requests.size(); ++i) {
        // The index is captured by value so each answer records which request it belongs to.
        // `answers` is captured by reference and has to stay alive until the last callback has
        // run.
        cache.addImageAsync(requests[i],
                            [&answers, i](Texture* texture) { answers.emplace_back(i, texture); });
    }
    EXPECT_TRUE(answers.empty()) << "callbacks must wait for the frame loop";
    // On the simulated clock every decoder finishes what was requested before the frame's answers.
    harness.step();
    EXPECT_EQ(cache.pendingAsyncCount(), 0u);
    // The extra frames give a callback that is wrongly called twice the chance to show up in the
    // count below.
    harness.step(3);

    // Stops the test on a wrong count, since the lines below index up to the fifth answer.
    ASSERT_EQ(answers.size(), requests.size());
    for (size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(answers[i].first, i) << "answered out of request order";
    ASSERT_NE(answers[0].second, nullptr);
    EXPECT_EQ(asVector(answers[0].second->getPixels()), pixels);
    EXPECT_EQ(answers[1].second, cache.getTextureForKey("a.png"));
    EXPECT_EQ(answers[2].second, nullptr);
    EXPECT_EQ(answers[3].second, nullptr);
    EXPECT_EQ(answers[4].second, answers[0].second) << "one texture per file";
    EXPECT_TRUE(harness.logContains("missing.png"));
    EXPECT_TRUE(harness.logContains("bad.pvr.ccz"));
}

TEST_P(TextureCacheAsync, InRealTimeAnswersArriveInOrderOnLaterFrames) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    // The switch is global and is undone after the loop. Nothing in between may leave the test
    // early, as a failing ASSERT would, or later tests would run in real time.
    Clock::useSimulatedTime(false);
    // A slice of zero: the frame-polled decoder decodes one file per frame.
    useDecoder(GetParam(), 0.0);
    ScratchResources files("async-realtime");
    const auto pixels = samplePixels();
    const std::vector<std::string> requests = {"one.png", "two.png", "three.png", "four.png"};
    for (const std::string& file : requests)
        media_test::writePng(files.path(file), pixels, kW, kH);
    std::vector<std::string> answered;
    std::vector<size_t> answeredPerFrame;
    TextureCache& cache = TextureCache::instance();
    for (const std::string& file : requests)
        cache.addImageAsync(file, [&answered, file](Texture* texture) {
            // A failed load adds no name, so it shows up as a gap when the list is compared with
            // the requests.
            if (texture)
                answered.push_back(file);
        });
    // The limit keeps a decoder that never answers from hanging the test; the comparison below
    // then fails instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (cache.pendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        const size_t before = answered.size();
        harness.step();
        // Records how many answers came in this frame alone: the count after the step minus the
        // count before it.
        answeredPerFrame.push_back(answered.size() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Clock::useSimulatedTime(true);
    EXPECT_EQ(answered, requests);
    if (GetParam() == DecoderKind::FramePolled) {
        // With a slice of zero, four files must give the counts 1, 1, 1, 1. The threaded decoder's
        // counts depend on timing, so for it only the order is checked.
        EXPECT_EQ(answeredPerFrame, std::vector<size_t>(requests.size(), 1u)) << "one decode per frame";
    }
}

// Each file exists in two versions: the shipped one that a plain load finds and an early one that
// only the prefetch reads. The pixels that come back therefore tell which of the two served the
// load.
TEST_P(TextureCacheAsync, PrefetchedDecodesServeOneLoadOfTheirFileUnderTheSameKey) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    ScratchResources files("prefetch");
    const auto shipped = samplePixels();
    auto early = shipped;
    // Turns the red of the first pixel from 0 into 255, and that single byte is the whole
    // difference between the versions.
    early[0] ^= 0xff; // what the prefetch reads differs from what a plain load finds
    const TextureKey first = key(1, 2, 3, 4);
    handKeyToCache(first);
    media_test::writePng(files.path("images/pic.png"), shipped, kW, kH);
    media_test::writePng(files.path("early/pic.png"), early, kW, kH);
    media_test::writeFile(files.path("sheet.pvr.ccz"),
                          TextureContainer::encode(shipped.data(), kW, kH, nullptr));
    media_test::writeFile(files.path("early/sheet.pvr.ccz"),
                          TextureContainer::encode(early.data(), kW, kH, nullptr));
    media_test::writeFile(files.path("rekeyed.pvr.ccz"),
                          TextureContainer::encode(shipped.data(), kW, kH, nullptr));
    media_test::writeFile(files.path("early/rekeyed.pvr.ccz"),
                          TextureContainer::encode(early.data(), kW, kH, nullptr));
    TextureCache& cache = TextureCache::instance();
    // Before the search path exists, as a host does while its window opens.
    cache.prefetch("pic.png", "early/pic.png");
    cache.prefetch("sheet.pvr.ccz", "early/sheet.pvr.ccz");
    // There is no such file in either place, so both the prefetch and the load that follows it
    // must fail.
    cache.prefetch("gone.png", "early/gone.png");
    Files::instance().setSearchPaths({"images"});

    Texture* pic = cache.addImage("pic.png");
    ASSERT_NE(pic, nullptr);
    // The search path would lead to the shipped picture, so the early pixels prove that the load
    // took the prefetched decode.
    EXPECT_EQ(asVector(pic->getPixels()), early);
    EXPECT_EQ(cache.addImage("gone.png"), nullptr);
    std::vector<Texture*> answers;
    cache.addImageAsync("sheet.pvr.ccz", [&answers](Texture* texture) { answers.push_back(texture); });
    // Prefetched under the first key and requested under another. The container is plain and
    // decodes under either, so the prefetch is passed over because the key changed, not because
    // its decode failed.
    cache.prefetch("rekeyed.pvr.ccz", "early/rekeyed.pvr.ccz");
    handKeyToCache(key(5, 6, 7, 8));
    cache.addImageAsync("rekeyed.pvr.ccz", [&answers](Texture* texture) { answers.push_back(texture); });
    harness.step(2);
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_NE(answers[0], nullptr);
    EXPECT_EQ(asVector(answers[0]->getPixels()), early);
    ASSERT_NE(answers[1], nullptr);
    EXPECT_EQ(asVector(answers[1]->getPixels()), shipped) << "a prefetch under another key is not used";

    size_t goneLines = 0;
    // The comparison yields 0 or 1, so the sum counts the lines that name the missing prefetch
    // path.
    for (const std::string& line : harness.log())
        goneLines += line.find("cannot read \"early/gone.png\"") != std::string::npos;
    EXPECT_EQ(goneLines, 1u) << "the prefetch's failure is the load's one log line";

    // Drops the cached texture so that the next request has to load again rather than return the
    // one made from the prefetch.
    cache.removeTextureForKey("pic.png");
    Texture* again = cache.addImage("pic.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(asVector(again->getPixels()), shipped) << "a prefetch serves one load only";
}

// What a worker decoded before the frame can be answered at once in real time; a headless run (the
// simulated clock) and a decoder without threads still answer on the frame.
TEST_P(TextureCacheAsync, DecodedLoadsAreAnsweredBeforeTheFrameOnlyInRealTime) {
    engine::testing::HeadlessHarness harness;
    harness.run(Scene::create());
    ScratchResources files("answer-decoded");
    const auto pixels = samplePixels();
    for (const char* file : {"a.png", "b.png", "c.png", "d.png"})
        media_test::writePng(files.path(file), pixels, kW, kH);
    TextureCache& cache = TextureCache::instance();
    std::vector<std::string> answered;
    // Prefetches and requests the same path, so the decode can start ahead of the request that
    // uses it.
    const auto request = [&](const std::string& file) {
        cache.prefetch(file, file);
        cache.addImageAsync(file, [&answered, file](Texture* texture) {
            if (texture)
                answered.push_back(file);
        });
    };
    // Answers before the frame until `expected` have come or the time is up (the worker needs well
    // under a millisecond for each of these pictures).
    const auto answerBeforeTheFrame = [&](size_t expected, std::chrono::milliseconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        do {
            cache.answerDecoded();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (answered.size() < expected && std::chrono::steady_clock::now() < deadline);
    };

    const bool threads = GetParam() == DecoderKind::Threaded;
    request("a.png");
    request("b.png");
    answerBeforeTheFrame(2, std::chrono::milliseconds(300));
    // The wait gives a worker time to finish decoding, so an empty list means the answers were
    // held back and not merely late.
    EXPECT_TRUE(answered.empty()) << "on the simulated clock loads are answered by the frame";
    harness.step();
    EXPECT_EQ(answered, (std::vector<std::string>{"a.png", "b.png"}));

    answered.clear();
    Clock::useSimulatedTime(false);
    request("c.png");
    request("d.png");
    // For the threaded decoder, ten seconds is an upper limit that a quick decode never reaches.
    // For the frame-polled one nothing should come, so the full 300 milliseconds pass.
    answerBeforeTheFrame(2, std::chrono::milliseconds(threads ? 10000 : 300));
    if (threads) {
        EXPECT_EQ(answered, (std::vector<std::string>{"c.png", "d.png"}));
        EXPECT_EQ(cache.pendingAsyncCount(), 0u);
    } else {
        EXPECT_TRUE(answered.empty()) << "a decoder without threads decodes only in the frame";
    }
    // Steps frames for whatever is still pending. The frame-polled decoder gets its two pictures
    // done here; if the worker's loads were all answered above, the loop does not run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (cache.pendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline)
        harness.step();
    // Restores the global clock before the last check. No ASSERT stands between the switch to real
    // time and this line, so it is reached even when an expectation fails.
    Clock::useSimulatedTime(true);
    EXPECT_EQ(answered, (std::vector<std::string>{"c.png", "d.png"}));
}
