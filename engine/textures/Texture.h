// Texture: RGBA pixels that sprites draw from, uploaded to the renderer when first drawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/base/Size.h"

namespace engine {

class Renderer;

// A texture keeps its pixels in memory (rows top to bottom, R G B A bytes, straight alpha) and makes
// its SDL texture lazily, on the main thread, the first time a renderer draws it (Renderer calls
// getDeviceTexture). Creating one never touches SDL, so decoding threads may prepare the pixels;
// creation itself belongs to the main thread. One texel is one point: content size = pixel size.
class Texture : public RefCounted {
public:
    // Copies `w * h * 4` bytes. Returns null (and logs) for an empty size. Autoreleased.
    static Texture* createWithRGBA(const uint8_t* rgba, int w, int h);
    // An empty texture that a Renderer can draw into (see Renderer::pushRenderTarget). Autoreleased.
    static Texture* createRenderTarget(int w, int h);

    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return {float(mWidth), float(mHeight)}; }
    bool isRenderTarget() const { return mRenderTarget; }
    const std::vector<uint8_t>& getPixels() const { return mPixels; }

    // The cache key (the file name it was loaded from); empty for textures made in code.
    const std::string& getKey() const { return mKey; }
    void setKey(const std::string& key) { mKey = key; }

    // Replaces the pixels (same size); the device copy is refreshed on the next draw.
    void updateRGBA(const uint8_t* rgba);

    // The SDL texture for `renderer`, created or refreshed as needed; null when SDL refuses.
    SDL_Texture* getDeviceTexture(Renderer& renderer);
    // Drops the device copy (the renderer calls this before it goes away).
    void releaseDeviceTexture();
    bool hasDeviceTexture() const { return mDevice != nullptr; }

private:
    Texture(int w, int h, bool renderTarget);
    ~Texture() override;

    int mWidth;
    int mHeight;
    bool mRenderTarget;
    bool mDirty = true;
    std::vector<uint8_t> mPixels;
    std::string mKey;
    SDL_Texture* mDevice = nullptr;
    Renderer* mDeviceOwner = nullptr;
};

} // namespace engine
