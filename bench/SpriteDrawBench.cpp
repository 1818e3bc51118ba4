// Drawing 2000 sprites of one texture through the engine against the same quads through raw SDL:
// in software at full size (filling dominates), in software on a small frame (filling is cheap, so
// the engine's own cost per sprite shows) and on SDL's opengl renderer in a real window (under
// Xvfb, Mesa's software GL). Each reports engine_ms, raw_ms and their ratio.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/Texture.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kTextureSize = 16;

engine::Texture* makeTexture() {
    std::vector<uint8_t> pixels(kTextureSize * kTextureSize * 4, 255);
    for (size_t i = 3; i < pixels.size(); i += 8) {
        pixels[i] = 128;
    }
    return engine::Texture::createWithRGBA(pixels.data(), kTextureSize, kTextureSize);
}

// The scene: sprites spread over the design area, each turned a little, tinted and half opaque.
engine::Scene* makeScene(engine::Texture* texture) {
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(float((i * 37) % 700 + 10), float((i * 53) % 1260 + 10));
        sprite->setRotation(float(i % 90));
        sprite->setColor({uint8_t(i % 255), 200, 120});
        sprite->setOpacity(200);
        scene->addChild(sprite);
    }
    return scene;
}

// The quads the engine draws, precomputed once: the cost of submitting them and nothing else.
struct RawQuads {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

RawQuads collectQuads(engine::Scene* scene, const engine::View& view) {
    RawQuads raw;
    for (engine::Node* child : scene->getChildren()) {
        auto* sprite = static_cast<engine::Sprite*>(child);
        engine::Vec2 corners[4], uvs[4];
        sprite->computeQuad(corners, uvs);
        const engine::AffineTransform world = sprite->getNodeToWorldTransform();
        const int base = int(raw.vertices.size());
        const engine::Color3B& c = sprite->getColor();
        for (int k = 0; k < 4; ++k) {
            const engine::Vec2 p = view.designToFrame(world.apply(corners[k]));
            raw.vertices.push_back({{p.x, p.y}, {c.r, c.g, c.b, sprite->getOpacity()}, {uvs[k].x, uvs[k].y}});
        }
        for (int index : {0, 1, 2, 2, 1, 3}) {
            raw.indices.push_back(base + index);
        }
    }
    return raw;
}

double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the engine drawing the running scene against raw SDL drawing the same quads, each frame
// finished by `finish` (a flush, or a present in a window).
void compareWithRaw(benchmark::State& state, engine::View& view, engine::Scene* scene,
                    engine::Texture* texture, void (*finish)(SDL_Renderer*)) {
    const RawQuads raw = collectQuads(scene, view);
    SDL_Renderer* sdl = view.getRenderer().getSDLRenderer();
    SDL_Texture* device = texture->getDeviceTexture(view.getRenderer());

    double engineSeconds = 0.0, rawSeconds = 0.0;
    for (auto _ : state) {
        engineSeconds += secondsOf([&] {
            engine::Director::getInstance()->drawScene();
            finish(sdl);
        });
        rawSeconds += secondsOf([&] {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(sdl, device, raw.vertices.data(), int(raw.vertices.size()), raw.indices.data(),
                               int(raw.indices.size()));
            finish(sdl);
        });
    }
    const double n = double(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1000.0;
    state.counters["raw_ms"] = rawSeconds / n * 1000.0;
    state.counters["ratio"] = engineSeconds / rawSeconds;
    state.counters["geometry_calls"] = view.getRenderer().getStats().geometryCalls;
}

void flushOnly(SDL_Renderer* sdl) {
    SDL_RenderFlush(sdl);
}

void present(SDL_Renderer* sdl) {
    SDL_RenderPresent(sdl);
}

// Software rendering into memory; the argument is the frame's width (height 16:9 to it).
void BM_SpritesEngineVersusRawGeometry(benchmark::State& state) {
    const int width = int(state.range(0));
    engine::testing::HeadlessHarness harness(width, width * 16 / 9);
    engine::Texture* texture = makeTexture();
    engine::Scene* scene = makeScene(texture);
    harness.run(scene);
    harness.step();
    harness.render(); // uploads the texture
    compareWithRaw(state, harness.view(), scene, texture, flushOnly);
}

// SDL's opengl renderer in a 450 x 800 window; needs a display (run under xvfb-run).
void BM_SpritesEngineVersusRawGeometryGL(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    engine::Director* director = engine::Director::getInstance();
    director->purge();
    engine::WindowView* view = engine::WindowView::create("sprite bench", 450, 800);
    if (!view) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(view->getRenderer().getSDLRenderer(), &info);
    if (std::string(info.name) != "opengl") {
        state.SkipWithError("SDL's opengl renderer is not available");
        director->purge();
        return;
    }
    view->setDesignResolutionSize(720.0f, 1280.0f, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    engine::Texture* texture = makeTexture();
    engine::Scene* scene = makeScene(texture);
    director->runWithScene(scene);
    director->mainLoop();
    compareWithRaw(state, *view, scene, texture, present);
    director->purge();
}

} // namespace

BENCHMARK(BM_SpritesEngineVersusRawGeometry)
    ->ArgName("frame_width")
    ->Arg(720) // filling dominates
    ->Arg(90)  // filling is cheap: the engine's own cost shows
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_SpritesEngineVersusRawGeometryGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);
