// Image: PNG through PngFile, .pvr.ccz through TextureContainer.
#include "engine/textures/Image.h"

#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PngFile.h"
#include "engine/textures/PngLayout.h"
#include "engine/textures/TextureContainer.h"
#include "engine/textures/TextureKey.h"

namespace engine {

namespace {

// Turns file bytes into RGBA pixels. Both init methods meet in initWithData, which first empties
// the image and then picks a decoder by the leading eight bytes: a PNG signature goes to
// decodePng, anything else to decodeContainer. Width and height are set after the chosen decoder
// succeeds, so a refused input leaves them at zero.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool allAlphaFull(const PixelBuffer& rgba) {
    // Alpha is the fourth byte of each pixel, so the scan visits 3, 7, 11 and so on, and stops at
    // the first value below 255.
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0xff)
            return false;
    }
    return true;
}

} // namespace

bool Image::isPng(const uint8_t* data, size_t size) {
    // The size test comes first, so memcmp never reads past a buffer shorter than the signature.
    return size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

PixelBuffer Image::takePixels() {
    mWidth = mHeight = 0;
    mOpaque = false;
    // Moving out leaves mPixels empty, which agrees with the size zeroed above.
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
    // The key matters to containers alone; a PNG is decoded without it.
    return isPng(data, size) ? decodePng(data, size, name) : decodeContainer(data, size, name, key);
}

bool Image::decodePng(const uint8_t* data, size_t size, const std::string& name) {
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        log("Image: PNG \"%s\" is too large", name.c_str());
        return false;
    }
    // Must run before PngFile::decode, which relies on chunk lengths that stay inside the buffer.
    if (const std::string fault = PngLayout::check(data, size); !fault.empty()) {
        log("Image: cannot decode PNG \"%s\": %s", name.c_str(), fault.c_str());
        return false;
    }
    int width = 0;
    int height = 0;
    std::string error;
    if (!PngFile::decode(data, size, mPixels, width, height, error)) {
        log("Image: cannot decode PNG \"%s\": %s", name.c_str(), error.c_str());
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
    // mOpaque keeps the false set by initWithData, because container pixels are not scanned for
    // alpha.
    mWidth = decoded->width;
    mHeight = decoded->height;
    mPixels = std::move(decoded->rgba);
    return true;
}

} // namespace engine
