// libFuzzer target: the picture decoder must fail fast on any bytes, never read on for ever. Odd
// first bytes build a valid PNG from the input (a picture, an ancillary chunk before or after the
// image data) and then make one chunk's length lie, flip a byte or cut the file, so the fuzzer
// reaches the decoder behind the layout check without a seed corpus.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/textures/Image.h"
#include "engine/textures/PngLayout.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(Bytes& out, const char* type, const Bytes& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(body.size() + 4))));
}

// Input: mode, width, height, chunk to damage, new length (4 bytes), flipped position (2 bytes),
// flip mask, kept length (2 bytes), pixel bytes.
constexpr size_t kHeader = 12;

Bytes buildPng(const uint8_t* data, size_t size, std::vector<size_t>* chunkStarts) {
    const uint32_t width = 1 + data[1] % 24;
    const uint32_t height = 1 + data[2] % 24;
    Bytes rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0); // no filter
        for (uint32_t x = 0; x < width * 4; ++x)
            rows.push_back(size > kHeader ? data[kHeader + (y * width * 4 + x) % (size - kHeader)] : 0);
    }
    Bytes packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size())) != Z_OK)
        std::abort();
    packed.resize(packedSize);

    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    const Bytes text{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto chunk = [&](const char* type, const Bytes& body) {
        chunkStarts->push_back(png.size());
        putChunk(png, type, body);
    };
    chunk("IHDR", header);
    if (data[0] & 2)
        chunk("tEXt", text);
    chunk("IDAT", packed);
    if (data[0] & 4)
        chunk("tEXt", text);
    chunk("IEND", {});
    return png;
}

void damage(const uint8_t* data, Bytes& png, const std::vector<size_t>& chunkStarts) {
    if (data[0] & 8) {
        const size_t at = chunkStarts[data[3] % chunkStarts.size()];
        for (int i = 0; i < 4; ++i)
            png[at + i] = data[4 + i];
    }
    const size_t position = (size_t{data[8]} << 8 | data[9]) % png.size();
    png[position] ^= data[10];
    if (data[0] & 16)
        png.resize((size_t{data[11]} << 4) % (png.size() + 1));
}

void decode(const uint8_t* data, size_t size) {
    engine::Image image;
    if (!image.initWithData(data, size, "fuzz.png", nullptr))
        return;
    const size_t pixels = size_t(image.getWidth()) * size_t(image.getHeight());
    if (image.getPixels().size() != pixels * 4 || image.getWidth() > int(engine::PngLayout::kMaxSide) ||
        image.getHeight() > int(engine::PngLayout::kMaxSide))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = (engine::setLogSink([](const std::string&) {}), true);
    (void)silenced;
    if (size < kHeader || !(data[0] & 1)) {
        decode(data, size);
        return 0;
    }
    std::vector<size_t> chunkStarts;
    Bytes png = buildPng(data, size, &chunkStarts);
    damage(data, png, chunkStarts);
    decode(png.data(), png.size());
    return 0;
}
