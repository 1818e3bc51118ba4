// PngLayout: a walk over the chunks, reading lengths and types only.
#include "engine/textures/PngLayout.h"

#include <cstring>

namespace engine {

namespace {

// Walks a PNG from chunk to chunk without decompressing anything or verifying a CRC. Each step
// proves that the whole chunk lies in the buffer before its type or header fields are read, and
// the first problem found is returned as text.
constexpr size_t kSignatureSize = 8;
constexpr size_t kChunkFrame = 12; // length, type, CRC
constexpr uint32_t kHeaderLength = 13;
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

bool isType(const uint8_t* chunk, const char* type) {
    return std::memcmp(chunk + 4, type, 4) == 0;
}

std::string checkHeader(const uint8_t* chunk, uint32_t length) {
    if (!isType(chunk, "IHDR") || length != kHeaderLength)
        return "the first chunk is not a header";
    // The fields start after the 4-byte length and 4-byte type; the length of 13 tested above
    // covers both.
    const uint32_t width = bigEndian32(chunk + 8);
    const uint32_t height = bigEndian32(chunk + 12);
    if (width == 0 || height == 0 || width > PngLayout::kMaxSide || height > PngLayout::kMaxSide)
        return "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    return {};
}

} // namespace

std::string PngLayout::check(const uint8_t* data, size_t size) {
    if (size < kSignatureSize)
        return "the file is shorter than a signature";
    size_t offset = kSignatureSize;
    bool sawData = false;
    for (int index = 0;; ++index) {
        // The subtraction cannot wrap: offset starts within the buffer and moves only over chunks
        // that fit.
        if (size - offset < kChunkFrame)
            return "the chunks end before IEND";
        const uint8_t* chunk = data + offset;
        const uint32_t length = bigEndian32(chunk);
        if (length > kMaxChunkLength || length > size - offset - kChunkFrame)
            return "a chunk of " + std::to_string(length) + " bytes at offset " + std::to_string(offset) +
                   " runs past the end of the file";
        if (index == 0) {
            if (std::string header = checkHeader(chunk, length); !header.empty())
                return header;
        }
        if (isType(chunk, "IEND"))
            return sawData ? std::string() : "no image data before IEND";
        sawData = sawData || isType(chunk, "IDAT");
        // A 13-byte IHDR at offset 8 takes 12 + 13 bytes, so the next chunk starts at 33.
        offset += kChunkFrame + length;
    }
}

} // namespace engine
