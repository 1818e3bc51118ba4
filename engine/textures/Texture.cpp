// Texture: RGBA pixels that sprites draw from, uploaded to the renderer when first drawn.
#include "engine/textures/Texture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// Keeps a picture as pixels in memory and as an SDL texture on the device. The factories check the
// size and return autoreleased objects without a device copy; getDeviceTexture or uploadRows makes
// one through createDeviceTexture, which also registers the texture with its renderer. mDirty
// marks a device copy that lags behind mPixels, and mDeviceOwner is the renderer that copy belongs
// to. releaseDeviceTexture undoes the creation, and runs before a change of renderer, before a
// refill from row 0 and on destruction.
Texture::Texture(int w, int h, bool renderTarget) : mWidth(w), mHeight(h), mRenderTarget(renderTarget) {}

Texture::~Texture() {
    releaseDeviceTexture();
}

Texture* Texture::createWithRGBA(const uint8_t* rgba, int w, int h) {
    if (!rgba || w <= 0 || h <= 0) {
        log("Texture::createWithRGBA: no pixels (%d x %d)", w, h);
        return nullptr;
    }
    // Widening to size_t before multiplying keeps the product out of int, where 30000 x 30000 x 4
    // = 3600000000 would overflow.
    return createWithPixels(PixelBuffer(rgba, rgba + size_t(w) * size_t(h) * 4), w, h);
}

Texture* Texture::createWithPixels(PixelBuffer pixels, int w, int h) {
    if (w <= 0 || h <= 0 || pixels.size() != size_t(w) * size_t(h) * 4) {
        log("Texture::createWithPixels: %zu bytes are not %d x %d pixels", pixels.size(), w, h);
        return nullptr;
    }
    Texture* texture = new Texture(w, h, false);
    texture->mPixels = std::move(pixels);
    texture->autorelease();
    return texture;
}

Texture* Texture::createForRows(int w, int h) {
    return createEmpty(w, h, false, "createForRows");
}

Texture* Texture::createRenderTarget(int w, int h) {
    return createEmpty(w, h, true, "createRenderTarget");
}

Texture* Texture::createEmpty(int w, int h, bool renderTarget, const char* factory) {
    if (w <= 0 || h <= 0) {
        log("Texture::%s: empty size (%d x %d)", factory, w, h);
        return nullptr;
    }
    Texture* texture = new Texture(w, h, renderTarget);
    texture->autorelease();
    return texture;
}

void Texture::updateRGBA(const uint8_t* rgba) {
    if (mRenderTarget || !rgba) {
        return;
    }
    mPixels.assign(rgba, rgba + size_t(mWidth) * size_t(mHeight) * 4);
    // The old claim of full alpha need not hold for the new pixels.
    mOpaque = false;
    mDirty = true;
}

SDL_Texture* Texture::getDeviceTexture(Renderer& renderer) {
    if (mDevice && mDeviceOwner != &renderer) {
        releaseDeviceTexture();
    }
    if (!mDevice) {
        // A render target has no pixels by design and passes. A texture from createForRows stops
        // here once its device copy is gone.
        if (!mRenderTarget && mPixels.empty()) {
            log("Texture: \"%s\" has no pixels left to upload", mKey.c_str());
            return nullptr;
        }
        if (!createDeviceTexture(renderer))
            return nullptr;
    }
    // createDeviceTexture sets mDirty, so a new copy is filled here as well as one made stale by
    // updateRGBA.
    if (mDirty && !mRenderTarget) {
        SDL_UpdateTexture(mDevice, nullptr, mPixels.data(), mWidth * 4);
        if (!mKeepsPixels && !renderer.keepsTexturePixels()) {
            PixelBuffer().swap(mPixels);
        }
    }
    mDirty = false;
    return mDevice;
}

bool Texture::createDeviceTexture(Renderer& renderer) {
    const int access = mRenderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
    mDevice = SDL_CreateTexture(renderer.getSDLRenderer(), SDL_PIXELFORMAT_RGBA32, access, mWidth, mHeight);
    if (!mDevice) {
        log("Texture: cannot create a %d x %d texture: %s", mWidth, mHeight, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(mDevice, SDL_BLENDMODE_BLEND);
    mDeviceOwner = &renderer;
    renderer.registerTexture(this);
    mDirty = true;
    return true;
}

bool Texture::uploadRows(Renderer& renderer, int top, int count, const uint8_t* rgba) {
    if (mRenderTarget || !rgba || top < 0 || count <= 0 || top + count > mHeight)
        return false;
    // Row 0 starts over with a new device copy; later bands must find that same copy under the
    // same renderer.
    if (top == 0) {
        releaseDeviceTexture();
        if (!createDeviceTexture(renderer))
            return false;
    } else if (!mDevice || mDeviceOwner != &renderer) {
        return false;
    }
    const SDL_Rect rows{0, top, mWidth, count};
    if (SDL_UpdateTexture(mDevice, &rows, rgba, mWidth * 4) != 0) {
        log("Texture: cannot fill rows of \"%s\": %s", mKey.c_str(), SDL_GetError());
        return false;
    }
    // Clearing the flag that createDeviceTexture set stops getDeviceTexture from uploading the
    // empty mPixels over these rows.
    mDirty = false;
    return true;
}

void Texture::releaseDeviceTexture() {
    if (!mDevice) {
        return;
    }
    SDL_DestroyTexture(mDevice);
    mDevice = nullptr;
    if (mDeviceOwner) {
        mDeviceOwner->unregisterTexture(this);
        mDeviceOwner = nullptr;
    }
    mDirty = true;
}

} // namespace engine
