// Small textures and sprite frames made in code, for tests that need pictures without the atlases.
#pragma once

#include "engine/base/Rect.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testframes {

// An opaque texture of one colour; autoreleased like every engine texture.
inline engine::Texture* makeTexture(int width, int height, uint8_t grey = 200) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, grey);
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return engine::Texture::createWithRGBA(pixels.data(), width, height);
}

// Registers a whole-texture frame under `name` and returns it.
inline engine::SpriteFrame* addFrame(const std::string& name, int width, int height, uint8_t grey = 200) {
    engine::Texture* texture = makeTexture(width, height, grey);
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create(texture, engine::Rect{0.0f, 0.0f, float(width), float(height)});
    engine::SpriteFrameCache::instance().addSpriteFrame(frame, name);
    return frame;
}

// Empties the sprite-frame cache when a test ends, so the frames a test made (and their textures)
// do not outlive it.
class FrameCacheCleanup {
public:
    FrameCacheCleanup() = default;
    ~FrameCacheCleanup() { engine::SpriteFrameCache::instance().removeAllSpriteFrames(); }
    FrameCacheCleanup(const FrameCacheCleanup&) = delete;
    FrameCacheCleanup& operator=(const FrameCacheCleanup&) = delete;
};

} // namespace testframes
