// Texture: RGBA pixels that sprites draw from, uploaded to the renderer when first drawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/base/RefCounted.h"
#include "engine/base/Size.h"
#include "engine/textures/PixelBuffer.h"

namespace engine {

class Renderer;

// A texture holds its pixels in memory (rows top to bottom, R G B A bytes, straight alpha) until it
// is uploaded: its SDL texture is made on the main thread when a renderer first needs it (Renderer
// calls getDeviceTexture; the texture cache calls it on load when a window draws every frame). After the
// upload the pixels are dropped, unless the renderer keeps them (the headless view does, so that tests with
// several views can upload again) or the texture was asked to with setKeepsPixels(true). A texture whose
// pixels are gone cannot be uploaded to another renderer. Creating one never touches SDL, so decoding threads
// may prepare the pixels; creation itself belongs to the main thread. One texel is one point.
class Texture : public RefCounted {
public:
    // Copies `w * h * 4` bytes. Returns null (and logs) for an empty size. Autoreleased.
    static Texture* createWithRGBA(const uint8_t* rgba, int w, int h);
    // Takes `pixels` (w * h * 4 bytes) without copying them; null (and a log) when the size is wrong.
    static Texture* createWithPixels(PixelBuffer pixels, int w, int h);
    // A texture filled on the device by uploadRows, never holding its pixels in memory. Autoreleased.
    static Texture* createForRows(int w, int h);
    // An empty texture that a Renderer can draw into (see Renderer::pushRenderTarget). Autoreleased.
    static Texture* createRenderTarget(int w, int h);

    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    Size getContentSize() const { return {float(mWidth), float(mHeight)}; }
    bool isRenderTarget() const { return mRenderTarget; }
    // The pixels, while the texture still holds them (empty once dropped after an upload).
    const PixelBuffer& getPixels() const { return mPixels; }
    bool hasPixels() const { return !mPixels.empty(); }
    // Asks the texture to keep its pixels after uploads (for code that reads them back).
    void setKeepsPixels(bool keep) { mKeepsPixels = keep; }
    // Every texel has full alpha (known from its image); false when unknown.
    bool isOpaque() const { return mOpaque; }
    void setOpaque(bool opaque) { mOpaque = opaque; }

    // The cache key (the file name it was loaded from); empty for textures made in code.
    const std::string& getKey() const { return mKey; }
    void setKey(const std::string& key) { mKey = key; }

    // Replaces the pixels (same size; they are no longer taken as opaque); the device copy is refreshed
    // on the next draw.
    void updateRGBA(const uint8_t* rgba);

    // The SDL texture for `renderer`, created or refreshed as needed; null when SDL refuses.
    SDL_Texture* getDeviceTexture(Renderer& renderer);
    // Writes `count` rows from row `top` down (R G B A, w * 4 bytes a row) into the device copy for
    // `renderer`, which the first rows (top 0) create. False when SDL refuses or the device copy
    // went away in between.
    bool uploadRows(Renderer& renderer, int top, int count, const uint8_t* rgba);
    // Drops the device copy (the renderer calls this before it goes away).
    void releaseDeviceTexture();
    bool hasDeviceTexture() const { return mDevice != nullptr; }

private:
    Texture(int w, int h, bool renderTarget);
    ~Texture() override;
    static Texture* createEmpty(int w, int h, bool renderTarget, const char* factory);
    bool createDeviceTexture(Renderer& renderer);

    int mWidth;
    int mHeight;
    bool mRenderTarget;
    bool mDirty = true;
    bool mKeepsPixels = false;
    bool mOpaque = false;
    PixelBuffer mPixels;
    std::string mKey;
    SDL_Texture* mDevice = nullptr;
    Renderer* mDeviceOwner = nullptr;
};

} // namespace engine
