// Image: PNG through SDL2_image, .pvr.ccz through TextureContainer.
#include "engine/textures/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/textures/PngLayout.h"
#include "engine/textures/TextureContainer.h"
#include "engine/textures/TextureKey.h"

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool allAlphaFull(const PixelBuffer& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0xff)
            return false;
    }
    return true;
}

} // namespace

bool Image::isPng(const uint8_t* data, size_t size) {
    return size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

PixelBuffer Image::takePixels() {
    mWidth = mHeight = 0;
    mOpaque = false;
    return std::move(mPixels);
}

bool Image::initWithFile(const std::string& name, const TextureKey* key) {
    auto bytes = Files::instance().readBytes(name);
    if (!bytes) {
        log("Image: cannot read \"%s\"", name.c_str());
        mPixels.clear();
        return false;
    }
    return initWithData(bytes->data(), bytes->size(), name, key);
}

bool Image::initWithData(const uint8_t* data, size_t size, const std::string& name, const TextureKey* key) {
    mWidth = mHeight = 0;
    mOpaque = false;
    mPixels.clear();
    if (data == nullptr || size == 0) {
        log("Image: \"%s\" is empty", name.c_str());
        return false;
    }
    return isPng(data, size) ? decodePng(data, size, name) : decodeContainer(data, size, name, key);
}

bool Image::decodePng(const uint8_t* data, size_t size, const std::string& name) {
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        log("Image: PNG \"%s\" is too large", name.c_str());
        return false;
    }
    if (const std::string fault = PngLayout::check(data, size); !fault.empty()) {
        log("Image: cannot decode PNG \"%s\": %s", name.c_str(), fault.c_str());
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    SurfacePtr loaded(stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr);
    if (!loaded) {
        log("Image: cannot decode PNG \"%s\": %s", name.c_str(), IMG_GetError());
        return false;
    }
    // Palettes need a converted surface; every other layout converts straight into the buffer,
    // so a big picture is held at most twice while it decodes.
    if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!loaded) {
            log("Image: cannot convert \"%s\" to RGBA: %s", name.c_str(), SDL_GetError());
            return false;
        }
    }
    const int width = loaded->w;
    const int height = loaded->h;
    mPixels.resize(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    if (SDL_ConvertPixels(width, height, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_RGBA32, mPixels.data(), width * 4) != 0) {
        log("Image: cannot convert \"%s\" to RGBA: %s", name.c_str(), SDL_GetError());
        mPixels.clear();
        return false;
    }
    mWidth = width;
    mHeight = height;
    mOpaque = allAlphaFull(mPixels);
    return true;
}

bool Image::decodeContainer(const uint8_t* data, size_t size, const std::string& name,
                            const TextureKey* key) {
    std::string error;
    auto decoded = TextureContainer::decode(data, size, key, &error);
    if (!decoded) {
        log("Image: cannot decode texture \"%s\": %s", name.c_str(), error.c_str());
        return false;
    }
    mWidth = decoded->width;
    mHeight = decoded->height;
    mPixels = std::move(decoded->rgba);
    return true;
}

} // namespace engine
