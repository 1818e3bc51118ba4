// Writing and reading of the .pvr.ccz texture container.
#include "engine/textures/TextureContainer.h"

#include <webp/decode.h>
#include <zlib.h>

#include <cstring>

namespace engine {

namespace {

constexpr char kPlainMagic[4] = {'P', 'C', 'Z', '!'};
constexpr char kKeyedMagic[4] = {'P', 'C', 'Z', 'k'};
constexpr char kPixelMagic[4] = {'P', 'C', 'T', 'X'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kFormatRgba8888 = 1;
constexpr uint32_t kFormatWebpLossless = 2;
constexpr size_t kOuterHeaderSize = 16;
constexpr size_t kPixelHeaderSize = 16;
constexpr uint32_t kDelta = 0x9E3779B9u;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t getU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t getU16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const TextureKey& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k.parts[(p & 3) ^ e] ^ z));
}

// XXTEA (corrected block TEA) over n >= 2 words.
void xxteaEncipher(std::vector<uint32_t>& v, const TextureKey& key) {
    const size_t n = v.size();
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < n; ++p) {
            uint32_t y = v[(p + 1) % n];
            z = v[p] += mx(sum, y, z, p, e, key);
        }
    }
}

void xxteaDecipher(std::vector<uint32_t>& v, const TextureKey& key) {
    const size_t n = v.size();
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (rounds-- > 0) {
        uint32_t e = (sum >> 2) & 3;
        for (size_t p = n; p-- > 0;) {
            uint32_t z = v[(p + n - 1) % n];
            y = v[p] -= mx(sum, y, z, p, e, key);
        }
        sum -= kDelta;
    }
}

std::vector<uint32_t> toWords(const uint8_t* bytes, size_t size) {
    std::vector<uint32_t> words(size / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* b = bytes + 4 * i;
        words[i] = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
    }
    return words;
}

void appendWords(std::vector<uint8_t>& out, const std::vector<uint32_t>& words) {
    for (uint32_t w : words) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(w >> shift));
    }
}

size_t paddedLength(size_t compressed) {
    size_t padded = (compressed + 3) / 4 * 4;
    return padded < 8 ? 8 : padded;
}

std::optional<DecodedTexture> fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return std::nullopt;
}

struct InflateStream {
    z_stream stream{};
    bool ready = false;
    InflateStream(const uint8_t* data, size_t size) {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = static_cast<uInt>(size);
        ready = inflateInit(&stream) == Z_OK;
    }
    ~InflateStream() {
        if (ready)
            inflateEnd(&stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    // Fills `out` exactly; `last` also asks for the stream (and its checksum) to end there.
    bool inflateInto(uint8_t* out, size_t size, bool last) {
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(size);
        const int rc = inflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        return stream.avail_out == 0 && (last ? rc == Z_STREAM_END : rc == Z_OK);
    }
};

std::optional<DecodedTexture> inflateRgba(InflateStream& inflater, uint32_t width, uint32_t height,
                                          uint32_t inflatedLength, const char* noInflate,
                                          std::string* error) {
    if (inflatedLength != kPixelHeaderSize + size_t{width} * height * 4) {
        return fail(error, "texture size does not match its pixel data");
    }
    DecodedTexture texture;
    texture.width = static_cast<int>(width);
    texture.height = static_cast<int>(height);
    texture.rgba.resize(size_t{width} * height * 4);
    if (!inflater.inflateInto(texture.rgba.data(), texture.rgba.size(), true))
        return fail(error, noInflate);
    return texture;
}

std::optional<DecodedTexture> decodeWebp(InflateStream& inflater, uint32_t width, uint32_t height,
                                         uint32_t inflatedLength, const char* noInflate, std::string* error) {
    std::vector<uint8_t> stream(inflatedLength - kPixelHeaderSize);
    if (stream.empty() || !inflater.inflateInto(stream.data(), stream.size(), true))
        return fail(error, noInflate);
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(stream.data(), stream.size(), &features) != VP8_STATUS_OK)
        return fail(error, "texture's WebP stream is corrupt");
    if (features.format != 2)
        return fail(error, "texture's WebP stream is not lossless");
    if (features.width != static_cast<int>(width) || features.height != static_cast<int>(height)) {
        return fail(error, "texture size does not match its pixel data");
    }
    DecodedTexture texture;
    texture.width = static_cast<int>(width);
    texture.height = static_cast<int>(height);
    texture.rgba.resize(size_t{width} * height * 4);
    if (!WebPDecodeRGBAInto(stream.data(), stream.size(), texture.rgba.data(), texture.rgba.size(),
                            static_cast<int>(width) * 4)) {
        return fail(error, "texture's WebP stream is corrupt");
    }
    return texture;
}

// Inflates the pixel header first, then the pixels (or their WebP stream).
std::optional<DecodedTexture> inflatePixels(const uint8_t* payload, size_t compressedLength,
                                            uint32_t inflatedLength, bool keyed, std::string* error) {
    const char* noInflate = keyed ? "texture does not inflate (wrong texture key or corrupt file)"
                                  : "texture does not inflate (corrupt file)";
    InflateStream inflater(payload, compressedLength);
    uint8_t header[kPixelHeaderSize];
    if (!inflater.ready || !inflater.inflateInto(header, kPixelHeaderSize, false))
        return fail(error, noInflate);
    if (std::memcmp(header, kPixelMagic, 4) != 0) {
        return fail(error, "texture payload has an unknown pixel header (wrong key or corrupt file)");
    }
    const uint32_t width = getU32(&header[4]);
    const uint32_t height = getU32(&header[8]);
    const uint32_t format = getU32(&header[12]);
    if (format != kFormatRgba8888 && format != kFormatWebpLossless)
        return fail(error, "texture pixel format is neither RGBA8888 nor lossless WebP");
    if (width == 0 || height == 0 || width > TextureContainer::kMaxSide ||
        height > TextureContainer::kMaxSide) {
        return fail(error, "texture size " + std::to_string(width) + "x" + std::to_string(height) +
                               " is out of range");
    }
    return format == kFormatRgba8888 ? inflateRgba(inflater, width, height, inflatedLength, noInflate, error)
                                     : decodeWebp(inflater, width, height, inflatedLength, noInflate, error);
}

std::vector<uint8_t> pixelHeader(int width, int height, uint32_t format) {
    std::vector<uint8_t> raw(kPixelMagic, kPixelMagic + 4);
    putU32(raw, static_cast<uint32_t>(width));
    putU32(raw, static_cast<uint32_t>(height));
    putU32(raw, format);
    return raw;
}

// Deflates the inflated payload at `level`, adds the outer header and enciphers under `key`.
std::vector<uint8_t> seal(const std::vector<uint8_t>& raw, int level, const TextureKey* key) {
    uLongf compressedLength = compressBound(raw.size());
    std::vector<uint8_t> compressed(compressedLength);
    compress2(compressed.data(), &compressedLength, raw.data(), raw.size(), level);
    compressed.resize(compressedLength);

    std::vector<uint8_t> out(key ? kKeyedMagic : kPlainMagic, (key ? kKeyedMagic : kPlainMagic) + 4);
    putU16(out, kVersion);
    putU16(out, 0);
    putU32(out, static_cast<uint32_t>(raw.size()));
    putU32(out, static_cast<uint32_t>(compressed.size()));
    if (key == nullptr) {
        out.insert(out.end(), compressed.begin(), compressed.end());
        return out;
    }
    compressed.resize(paddedLength(compressed.size()), 0);
    std::vector<uint32_t> words = toWords(compressed.data(), compressed.size());
    xxteaEncipher(words, *key);
    appendWords(out, words);
    return out;
}

} // namespace

std::vector<uint8_t> TextureContainer::encode(const uint8_t* rgba, int width, int height,
                                              const TextureKey* key) {
    std::vector<uint8_t> raw = pixelHeader(width, height, kFormatRgba8888);
    raw.insert(raw.end(), rgba, rgba + size_t(width) * height * 4);
    return seal(raw, Z_BEST_COMPRESSION, key);
}

std::vector<uint8_t> TextureContainer::encodeWebp(const std::vector<uint8_t>& webp, int width, int height,
                                                  const TextureKey* key) {
    std::vector<uint8_t> raw = pixelHeader(width, height, kFormatWebpLossless);
    raw.insert(raw.end(), webp.begin(), webp.end());
    return seal(raw, Z_NO_COMPRESSION, key);
}

std::optional<DecodedTexture> TextureContainer::decode(const uint8_t* data, size_t size,
                                                       const TextureKey* key, std::string* error) {
    if (data == nullptr || size < kOuterHeaderSize)
        return fail(error, "texture file is truncated");
    bool keyed = std::memcmp(data, kKeyedMagic, 4) == 0;
    if (!keyed && std::memcmp(data, kPlainMagic, 4) != 0) {
        return fail(error, "texture file has an unknown magic");
    }
    if (getU16(data + 4) != kVersion)
        return fail(error, "texture file has an unknown version");
    uint32_t inflatedLength = getU32(data + 8);
    uint32_t compressedLength = getU32(data + 12);
    constexpr size_t kMaxInflated = kPixelHeaderSize + size_t{kMaxSide} * kMaxSide * 4;
    if (inflatedLength < kPixelHeaderSize || inflatedLength > kMaxInflated) {
        return fail(error, "texture file declares an impossible size");
    }
    // Deflate never expands more than about 1032 to 1, so a larger claim is a lie.
    if (inflatedLength / 1032 > compressedLength) {
        return fail(error, "texture file declares an impossible size");
    }
    size_t payloadLength = keyed ? paddedLength(compressedLength) : compressedLength;
    if (size - kOuterHeaderSize != payloadLength) {
        return fail(error, "texture file length does not match its header (truncated or corrupt)");
    }
    const uint8_t* payload = data + kOuterHeaderSize;
    std::vector<uint8_t> deciphered;
    if (keyed) {
        if (key == nullptr)
            return fail(error, "texture is enciphered and no texture key is set");
        std::vector<uint32_t> words = toWords(payload, payloadLength);
        xxteaDecipher(words, *key);
        appendWords(deciphered, words);
        payload = deciphered.data();
    }
    return inflatePixels(payload, compressedLength, inflatedLength, keyed, error);
}

} // namespace engine
