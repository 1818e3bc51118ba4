// Image: a picture decoded into 8-bit RGBA pixels, from a PNG or from our .pvr.ccz container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/textures/PixelBuffer.h"

namespace engine {

struct TextureKey;

// Decoding never touches the renderer, so it may run on the texture loader's worker thread.
// Every failure leaves the image empty and logs one line naming the file and the reason.
class Image {
public:
    // Reads the file through Files and decodes it; `key` deciphers enciphered containers (may be null).
    bool initWithFile(const std::string& name, const TextureKey* key);
    // Decodes bytes already in memory; `name` is used only in log lines.
    bool initWithData(const uint8_t* data, size_t size, const std::string& name, const TextureKey* key);

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    bool isEmpty() const { return mPixels.empty(); }
    // Every pixel has full alpha; known for PNGs (a PNG without alpha is opaque), false otherwise.
    bool isOpaque() const { return mOpaque; }
    // Rows top to bottom, 4 bytes per pixel in R, G, B, A order, straight (not premultiplied) alpha.
    const PixelBuffer& getPixels() const { return mPixels; }
    // Hands the pixels over (a texture takes them without a copy); the image is empty afterwards.
    PixelBuffer takePixels();

    static bool isPng(const uint8_t* data, size_t size);

private:
    bool decodePng(const uint8_t* data, size_t size, const std::string& name);
    bool decodeContainer(const uint8_t* data, size_t size, const std::string& name, const TextureKey* key);

    int mWidth = 0;
    int mHeight = 0;
    bool mOpaque = false;
    PixelBuffer mPixels;
};

} // namespace engine
