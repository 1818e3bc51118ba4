// TextureRows: the RGBA rows of a texture container, inflated a band at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/textures/InflateStream.h"

namespace engine {

// Lets a texture be filled without the whole picture ever being in memory at once. Made by
// TextureContainer::openRows, which has checked everything the header declares.
class TextureRows {
public:
    // `stream` has read the pixel header from `payload`, which it points into.
    TextureRows(std::vector<uint8_t> payload, std::unique_ptr<InflateStream> stream, int width, int height,
                const char* corruptText);

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    int getRowsRead() const { return mRowsRead; }
    bool isComplete() const { return mRowsRead == mHeight; }

    // Inflates the next `count` rows (fewer at the bottom) into `out`, width * 4 bytes a row, and
    // returns how many it wrote; the last rows also check the stream's end. 0 and `error` once the
    // data proves corrupt, or when nothing is left.
    int read(uint8_t* out, int count, std::string* error);

    TextureRows(const TextureRows&) = delete;
    TextureRows& operator=(const TextureRows&) = delete;

private:
    std::vector<uint8_t> mPayload;
    std::unique_ptr<InflateStream> mStream;
    int mWidth;
    int mHeight;
    int mRowsRead = 0;
    bool mFailed = false;
    const char* mCorruptText;
};

} // namespace engine
