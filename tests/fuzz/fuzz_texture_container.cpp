// libFuzzer target: the texture container reader must survive any bytes, with and without a key.
// Odd first bytes build a valid container from the input and then damage it, so the fuzzer reaches
// the checks behind the magic, the zlib stream and the cipher without a seed corpus; with bit 8 of
// the mode the container holds the pixels as a lossless WebP stream, damaged the same way. Read row
// band by row band, a container must give exactly what the whole decode gives, and fail exactly
// when it fails.
#include <webp/encode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/textures/TextureContainer.h"
#include "engine/textures/TextureRows.h"

namespace {

const engine::TextureKey kKey{{0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u}};

void decodeWholeAndByRows(const uint8_t* data, size_t size, const engine::TextureKey* key) {
    std::string error;
    const auto whole = engine::TextureContainer::decode(data, size, key, &error);
    const auto rows = engine::TextureContainer::openRows(data, size, key, &error);
    if (!rows) {
        // Only another format opens no rows without a fault; the whole decode reads it.
        if (whole && !error.empty())
            __builtin_trap();
        return;
    }
    const size_t rowBytes = size_t(rows->getWidth()) * 4;
    std::vector<uint8_t> read(rowBytes * size_t(rows->getHeight()));
    while (!rows->isComplete() &&
           rows->read(read.data() + rowBytes * size_t(rows->getRowsRead()), 3, &error) > 0) {
    }
    if (rows->isComplete() != whole.has_value())
        __builtin_trap();
    if (whole && !std::equal(read.begin(), read.end(), whole->rgba.begin(), whole->rgba.end()))
        __builtin_trap();
}

void decodeBoth(const uint8_t* data, size_t size) {
    decodeWholeAndByRows(data, size, nullptr);
    decodeWholeAndByRows(data, size, &kKey);
}

// Input: mode, width, height, damage position (2 bytes), damage mask, kept length (2 bytes), pixels.
void decodeDamagedContainer(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 8;
    const int width = 1 + data[1] % 16;
    const int height = 1 + data[2] % 16;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = size > kHeader ? data[kHeader + i % (size - kHeader)] : 0;
    const engine::TextureKey* key = (data[0] & 2) ? &kKey : nullptr;
    std::vector<uint8_t> bytes;
    if (data[0] & 8) {
        uint8_t* webp = nullptr;
        const size_t webpSize = WebPEncodeLosslessRGBA(pixels.data(), width, height, width * 4, &webp);
        bytes = engine::TextureContainer::encodeWebp({webp, webp + webpSize}, width, height, key);
        WebPFree(webp);
    } else {
        bytes = engine::TextureContainer::encode(pixels.data(), width, height, key);
    }
    if (bytes.empty())
        return;
    const size_t position = (static_cast<size_t>(data[3]) << 8 | data[4]) % bytes.size();
    bytes[position] ^= data[5];
    const size_t kept = (static_cast<size_t>(data[6]) << 8 | data[7]) % (bytes.size() + 1);
    if (data[0] & 4)
        bytes.resize(kept);
    decodeBoth(bytes.data(), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 8 && (data[0] & 1))
        decodeDamagedContainer(data, size);
    else
        decodeBoth(data, size);
    return 0;
}
