// Decoding and uploading a 2048 x 2048 atlas: synchronously, and through the async worker.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"
#include "engine/textures/TextureContainer.h"
#include "engine/textures/TextureKey.h"

using namespace engine;

namespace {

// Times loading one large atlas, plain (argument 0) or enciphered (argument 1), in three ways.
// BM_AtlasDecode only decodes the file into an Image, while the sync and async runs go through
// TextureCache and draw a frame to include the upload. Each run calls prepareAtlases first, which
// writes both files and hands the cache its key. The cached runs drop the texture after each pass
// so that the next one loads it again.
constexpr int kSide = 2048;

// A key made at run time for the enciphered variant; no key is written down anywhere.
const TextureKey& benchKey() {
    // Made once per process: the sealed file, the cache and BM_AtlasDecode must all use the same
    // key, so a second call must not draw new numbers.
    static const TextureKey key = [] {
        std::random_device random;
        TextureKey k;
        for (auto& part : k.parts)
            part = random();
        return k;
    }();
    return key;
}

// Glossy discs on a transparent sheet, roughly what the packed bubble atlases hold.
std::vector<uint8_t> atlasPixels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4, 0);
    constexpr int cell = 64;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = static_cast<float>(x % cell) - 31.5f;
            const float dy = static_cast<float>(y % cell) - 31.5f;
            // Distance from the cell's centre, scaled so that 1 is the rim of a disc 30 pixels in
            // radius; pixels beyond it stay transparent.
            const float r = std::sqrt(dx * dx + dy * dy) / 30.0f;
            if (r > 1.0f)
                continue;
            // A number from 0 to 6 whose bits pick the strong channels: cell (2, 1) gives 5, so
            // red and blue are strong and green is weak.
            const int hue = (x / cell + 3 * (y / cell)) % 7;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            // Falls from 1 at the centre to 0.5 at the rim, plus a highlight towards the top left.
            // The sum can pass 1, which is why the channels are capped at 255.
            const float light = 1.0f - 0.5f * r + (dx < -8 && dy < -8 ? 0.3f : 0.0f);
            p[0] = static_cast<uint8_t>(std::min(255.0f, (hue & 1 ? 230 : 60) * light));
            p[1] = static_cast<uint8_t>(std::min(255.0f, (hue & 2 ? 220 : 70) * light));
            p[2] = static_cast<uint8_t>(std::min(255.0f, (hue & 4 ? 240 : 50) * light));
            // Fades the outer 5% of the radius: alpha is 127 at r = 0.975 and 0 at r = 1.
            p[3] = static_cast<uint8_t>(r > 0.95f ? 255 * (1.0f - r) * 20 : 255);
        }
    }
    return rgba;
}

// Writes atlas-plain.pvr.ccz and atlas-sealed.pvr.ccz once and points Files at their folder.
void prepareAtlases() {
    // The static initialiser runs on the first call only. The files are rewritten in every
    // process, since a sealed atlas left by an earlier run was made with another key.
    static bool ready = [] {
        const auto folder = std::filesystem::temp_directory_path() / "popcomb-bench-atlas";
        std::filesystem::create_directories(folder);
        const auto pixels = atlasPixels();
        for (const bool sealed : {false, true}) {
            const auto bytes =
                TextureContainer::encode(pixels.data(), kSide, kSide, sealed ? &benchKey() : nullptr);
            std::ofstream out(folder / (sealed ? "atlas-sealed.pvr.ccz" : "atlas-plain.pvr.ccz"),
                              std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        Files::instance().setResourceRoot(folder.string());
        for (int part = 0; part < 4; ++part) {
            TextureCache::instance().setTextureKeyPart(part, benchKey().parts[static_cast<size_t>(part)]);
        }
        return true;
    }();
    (void)ready;
}

const char* atlasName(const benchmark::State& state) {
    return state.range(0) ? "atlas-sealed.pvr.ccz" : "atlas-plain.pvr.ccz";
}

// Draws one frame showing the texture, which uploads it to the renderer.
void upload(engine::testing::HeadlessHarness& harness, Scene* scene, Texture* texture) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(360, 640);
    scene->addChild(sprite);
    harness.render();
    // Taken out again so the scene does not gain a sprite with each pass.
    sprite->removeFromParent();
}

void BM_AtlasDecode(benchmark::State& state) {
    prepareAtlases();
    const auto key = benchKey();
    for (auto _ : state) {
        Image image;
        benchmark::DoNotOptimize(image.initWithFile(atlasName(state), &key));
    }
}

void BM_AtlasLoadSync(benchmark::State& state) {
    prepareAtlases();
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    harness.step();
    TextureCache& cache = TextureCache::instance();
    for (auto _ : state) {
        Texture* texture = cache.addImage(atlasName(state));
        if (!texture) {
            state.SkipWithError("atlas did not load");
            break;
        }
        upload(harness, scene, texture);
        // Without this the next pass would find the texture in the cache and time no loading.
        cache.removeTextureForKey(atlasName(state));
    }
}

void BM_AtlasLoadAsync(benchmark::State& state) {
    prepareAtlases();
    engine::testing::HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    harness.step();
    TextureCache& cache = TextureCache::instance();
    for (auto _ : state) {
        // The callback writes to these locals by reference, so the pass must not end before it has
        // run. answered is separate from loaded because a failed load answers with null, and
        // waiting on loaded alone would never finish.
        Texture* loaded = nullptr;
        bool answered = false;
        cache.addImageAsync(atlasName(state), [&](Texture* texture) {
            loaded = texture;
            answered = true;
        });
        // Stepping the harness keeps frames running until the callback has been called.
        while (!answered)
            harness.step();
        if (!loaded) {
            state.SkipWithError("atlas did not load");
            break;
        }
        upload(harness, scene, loaded);
        cache.removeTextureForKey(atlasName(state));
    }
}

} // namespace

BENCHMARK(BM_AtlasDecode)->ArgName("enciphered")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtlasLoadSync)->ArgName("enciphered")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Measured in wall-clock time, because the default CPU time covers the main thread and would miss
// decoding done on the worker.
BENCHMARK(BM_AtlasLoadAsync)
    ->ArgName("enciphered")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
