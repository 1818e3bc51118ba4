// Helpers for the texture, label and view tests: scratch resource folders and pictures made in code.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/platform/Files.h"
#include "engine/scene/Node.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

namespace media_test {

// RGBA pixels of a w x h picture, filled by `colorAt(x, y)` (y from the top).
// A texture's or image's pixels as a plain byte vector, for comparisons.
inline std::vector<uint8_t> asVector(const engine::PixelBuffer& pixels) {
    return {pixels.begin(), pixels.end()};
}

template <typename Fn> std::vector<uint8_t> makePixels(int w, int h, Fn colorAt) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = colorAt(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return rgba;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline void writePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int w, int h) {
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), w, h, 32,
                                                              w * 4, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
}

// For tests that autorelease outside the frame loop: releases what they made when they end.
class AutoreleaseScope {
public:
    AutoreleaseScope() = default;
    ~AutoreleaseScope() { engine::AutoreleasePool::instance().drain(); }
    AutoreleaseScope(const AutoreleaseScope&) = delete;
    AutoreleaseScope& operator=(const AutoreleaseScope&) = delete;
};

// A fresh resource root for one test, with empty texture and frame caches. The folder carries the
// running test's name too: ctest runs tests side by side, each in its own process.
class ScratchResources {
public:
    explicit ScratchResources(const std::string& name)
        : mRoot(std::filesystem::path(POPCOMB_TEST_BINARY_DIR) / "test-scratch" / runningTestName() / name),
          mOldRoot(engine::Files::instance().resourceRoot()),
          mOldPaths(engine::Files::instance().searchPaths()) {
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot);
        engine::Files::instance().setResourceRoot(mRoot.string());
        engine::Files::instance().setSearchPaths({});
        engine::TextureCache::instance().removeAllTextures();
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    }
    ~ScratchResources() {
        engine::AutoreleasePool::instance().drain();
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        engine::Files::instance().setResourceRoot(mOldRoot);
        engine::Files::instance().setSearchPaths(mOldPaths);
    }
    std::filesystem::path path(const std::string& name) const { return mRoot / name; }

private:
    static std::string runningTestName() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
    }

    std::filesystem::path mRoot;
    std::string mOldRoot;
    std::vector<std::string> mOldPaths;
};

// The build's generated resources (its fonts among them) as the resource root while it lives.
class BuiltResources {
public:
    BuiltResources() : mOldRoot(engine::Files::instance().resourceRoot()) {
        engine::Files::instance().setResourceRoot(POPCOMB_TEST_RESOURCES);
    }
    ~BuiltResources() { engine::Files::instance().setResourceRoot(mOldRoot); }
    BuiltResources(const BuiltResources&) = delete;
    BuiltResources& operator=(const BuiltResources&) = delete;

private:
    std::string mOldRoot;
};

inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 8) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

inline std::string describe(const engine::Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

} // namespace media_test
