// popcomb-gl-reference: the yardsticks the measuring script sets the game against.
//   floor            SDL init, a 450 x 800 window, a renderer and one present; prints the wall
//                    clock (CLOCK_REALTIME seconds) after that present, then exits.
//   quads SECONDS    the leanest way SDL_Renderer draws a busy frame of the game: a full-window
//                    opaque background texture (450 x 800, copied 1:1, unblended, no clear under
//                    it) and 466 blended 63-point quads from one 1024 x 1024 atlas in one geometry
//                    call, at 60 frames a second (sleeping until the next frame is due), for SECONDS.
//   describe         prints one line saying what `quads` draws.
//   pixels           prints the pixels a `quads` frame asks to fill (the background and the quads).
// floor and quads print the SDL render driver in use on stderr.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr float kDesignWidth = 720.0f;
constexpr int kQuads = 466;
constexpr float kQuadPoints = 63.0f;
constexpr int kAtlasSide = 1024;
constexpr int kCellsPerRow = 16;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// Real time rather than steady time, so the printed value can be compared with a clock reading
// taken in another process.
double wallClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The epoch of this clock is arbitrary, so only differences between two readings mean anything.
// Changes to the system clock do not disturb them.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A vertical gradient the size of the window, without alpha: SDL draws it unblended.
TexturePtr makeBackground(SDL_Renderer* renderer) {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels[size_t(y) * kWidth + x] = uint32_t(40 + y * 60 / kHeight) << 16 |
                                             uint32_t(20 + x * 40 / kWidth) << 8 |
                                             uint32_t(90 + y * 100 / kHeight);
        }
    }
    TexturePtr texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight));
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), kWidth * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    return texture;
}

// An atlas of soft-edged discs, one per 64-pixel cell.
TexturePtr makeAtlas(SDL_Renderer* renderer) {
    std::vector<uint8_t> pixels(size_t(kAtlasSide) * kAtlasSide * 4);
    const int cell = kAtlasSide / kCellsPerRow;
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            // Offsets from the middle of the cell, -32 to 31 for a 64-pixel cell. The edge value
            // below is the distance left to a circle of radius 32 and turns negative in the
            // corners.
            const float dx = float(x % cell) - cell / 2.0f, dy = float(y % cell) - cell / 2.0f;
            const float edge = cell / 2.0f - std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &pixels[(size_t(y) * kAtlasSide + x) * 4];
            p[0] = uint8_t(80 + (x / cell) * 10);
            p[1] = uint8_t(80 + (y / cell) * 10);
            p[2] = 200;
            // Opacity climbs by 64 per pixel inward, so an edge of 2 gives 128 and the disc is
            // solid about four pixels in. The clamp must come before the cast, as a negative or
            // too large float has no defined value as a byte.
            p[3] = uint8_t(std::clamp(edge * 64.0f, 0.0f, 255.0f));
        }
    }
    TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         kAtlasSide, kAtlasSide));
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), kAtlasSide * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

// The quads of one frame: a board of bubbles, shifted a pixel every frame so each frame is new.
void buildQuads(long frame, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    const float scale = float(kWidth) / kDesignWidth;
    const float side = kQuadPoints * scale;
    const float cellUv = 1.0f / kCellsPerRow;
    const float sway = float(frame % 4);
    for (int i = 0; i < kQuads; ++i) {
        const int column = i % 11, row = i / 11;
        const float x = (column * 65.0f + (row % 2) * 32.0f + 8.0f) * scale + sway;
        const float y = (row * 29.0f + 10.0f) * scale;
        const float u = float(i % kCellsPerRow) * cellUv,
                    v = float((i / kCellsPerRow) % kCellsPerRow) * cellUv;
        const SDL_Color c{255, 255, 255, 255};
        const int base = int(vertices.size());
        vertices.push_back({{x, y + side}, c, {u, v + cellUv}});
        vertices.push_back({{x + side, y + side}, c, {u + cellUv, v + cellUv}});
        vertices.push_back({{x, y}, c, {u, v}});
        vertices.push_back({{x + side, y}, c, {u + cellUv, v}});
        for (int k : {0, 1, 2, 2, 1, 3})
            indices.push_back(base + k);
    }
}

int runQuads(SDL_Renderer* renderer, double seconds) {
    TexturePtr background = makeBackground(renderer);
    TexturePtr atlas = makeAtlas(renderer);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const double interval = 1.0 / 60.0;
    const double start = steadySeconds();
    double nextFrame = start;
    for (long frame = 0; steadySeconds() - start < seconds; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                return 0;
        }
        SDL_RenderCopy(renderer, background.get(), nullptr, nullptr);
        buildQuads(frame, vertices, indices);
        SDL_RenderGeometry(renderer, atlas.get(), vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        SDL_RenderPresent(renderer);
        nextFrame = std::max(nextFrame + interval, steadySeconds());
        std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame - steadySeconds()));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "pixels") == 0) {
        const double side = kQuadPoints * kWidth / kDesignWidth;
        std::printf("%.0f\n", double(kWidth) * kHeight + kQuads * side * side);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "describe") == 0) {
        std::printf(
            "SDL_Renderer, 450 x 800: an opaque 450 x 800 background copied 1:1 (no clear), %d blended "
            "%.0f-point quads from one %d x %d atlas in one geometry call, 60 fps\n",
            kQuads, double(kQuadPoints), kAtlasSide, kAtlasSide);
        return 0;
    }
    const bool floor = argc >= 2 && std::strcmp(argv[1], "floor") == 0;
    const bool quads = argc >= 3 && std::strcmp(argv[1], "quads") == 0;
    if (!floor && !quads) {
        std::fprintf(stderr, "usage: popcomb-gl-reference floor | quads SECONDS | describe | pixels\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "popcomb-gl-reference: %s\n", SDL_GetError());
        return 1;
    }
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(window ? SDL_CreateRenderer(window.get(), -1, 0)
                                                                   : nullptr);
    if (!renderer) {
        std::fprintf(stderr, "popcomb-gl-reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    std::fprintf(stderr, "render driver: %s\n", info.name);
    int rc = 0;
    if (floor) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        SDL_RenderPresent(renderer.get());
        std::printf("%.6f\n", wallClock());
    } else {
        rc = runQuads(renderer.get(), std::atof(argv[2]));
    }
    renderer.reset();
    window.reset();
    SDL_Quit();
    return rc;
}
