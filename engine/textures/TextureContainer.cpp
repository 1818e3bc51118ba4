// Writing and reading of the .pvr.ccz texture container.
#include "engine/textures/TextureContainer.h"

#include <webp/decode.h>
#include <zlib.h>

#include <cstring>
#include <utility>

#include "engine/textures/InflateStream.h"
#include "engine/textures/TextureRows.h"

namespace engine {

namespace {

// Builds texture containers from raw pixels or a finished WebP stream, and reads them back whole
// or as rows. Writing puts a pixel header before the body, and seal then deflates both, adds the
// outer header and enciphers if a key is given. Reading goes the other way: openPayload checks the
// outer header and deciphers, then one InflateStream yields first the pixel header and then the
// body, so readPixelHeader must run before any pixels are read. Faults travel as empty results,
// with their text in the caller's optional error string.
constexpr char kPlainMagic[4] = {'P', 'C', 'Z', '!'};
constexpr char kKeyedMagic[4] = {'P', 'C', 'Z', 'k'};
constexpr char kPixelMagic[4] = {'P', 'C', 'T', 'X'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kFormatRgba8888 = 1;
constexpr uint32_t kFormatWebpLossless = 2;
constexpr size_t kOuterHeaderSize = 16;
constexpr size_t kPixelHeaderSize = 16;
// Enciphering adds this once per round and deciphering subtracts it once per round, so both must
// share one value.
constexpr uint32_t kDelta = 0x9E3779B9u;

// The highest byte goes first, so 1024 is written as 00 00 04 00. The shift is signed so that the
// loop can end at -8.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
// would reach the sign bit.
uint32_t getU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t getU16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Mixes a word's two neighbours, the round sum and one key part, wrapping modulo 2^32. With e in
// 0..3 the key index stays in 0..3: p = 5 and e = 2 give 1 ^ 2 = 3.
uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const TextureKey& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k.parts[(p & 3) ^ e] ^ z));
}

// XXTEA (corrected block TEA) over n >= 2 words.
void xxteaEncipher(std::vector<uint32_t>& v, const TextureKey& key) {
    const size_t n = v.size();
    // Short inputs get more rounds: 2 words give 32, 13 give 10, and anything above 52 gives 6.
    // The decipherer must compute the same count.
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < n; ++p) {
            // For the last word the index wraps to word 0, which this round has already changed,
            // while z carries the new value of the word before. The decipherer relies on exactly
            // this order.
            uint32_t y = v[(p + 1) % n];
            z = v[p] += mx(sum, y, z, p, e, key);
        }
    }
}

// Undoes xxteaEncipher by running its rounds and its words backwards, subtracting the same mix
// that was added.
void xxteaDecipher(std::vector<uint32_t>& v, const TextureKey& key) {
    const size_t n = v.size();
    uint32_t rounds = 6 + 52 / static_cast<uint32_t>(n);
    // This is the sum the encipherer ended with, modulo 2^32, so it must be computed before the
    // loop counts rounds down.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (rounds-- > 0) {
        uint32_t e = (sum >> 2) & 3;
        for (size_t p = n; p-- > 0;) {
            // Adding n before subtracting 1 keeps the unsigned index from wrapping at p = 0, where
            // the neighbour is word n - 1.
            uint32_t z = v[(p + n - 1) % n];
            y = v[p] -= mx(sum, y, z, p, e, key);
        }
        sum -= kDelta;
    }
}

// Words are little-endian on every host, unlike the big-endian headers: bytes 01 02 00 00 become
// 513. A tail shorter than 4 bytes would be dropped, so callers pass padded lengths.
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

// Rounds up to whole words, with at least the two the cipher needs: 5 gives 8, 9 gives 12, 12
// stays 12. Writer and reader both use it, so changing it makes existing enciphered files fail the
// length check.
size_t paddedLength(size_t compressed) {
    size_t padded = (compressed + 3) / 4 * 4;
    return padded < 8 ? 8 : padded;
}

// Functions with another result type call this only for the message and return their own nullopt
// or null.
std::optional<DecodedTexture> fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return std::nullopt;
}

std::optional<DecodedTexture> inflateRgba(InflateStream& inflater, uint32_t width, uint32_t height,
                                          uint32_t inflatedLength, const char* noInflate,
                                          std::string* error) {
    // A 2x2 picture must declare 16 + 2 * 2 * 4 = 32 bytes. The check comes before the pixel
    // buffer is allocated.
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
    // openPayload has refused lengths under 16, so this cannot wrap; exactly 16 leaves an empty
    // stream, refused on the next line.
    std::vector<uint8_t> stream(inflatedLength - kPixelHeaderSize);
    if (stream.empty() || !inflater.inflateInto(stream.data(), stream.size(), true))
        return fail(error, noInflate);
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(stream.data(), stream.size(), &features) != VP8_STATUS_OK)
        return fail(error, "texture's WebP stream is corrupt");
    // In libwebp's feature record, 1 means lossy and 2 means lossless.
    if (features.format != 2)
        return fail(error, "texture's WebP stream is not lossless");
    // The output buffer and its stride come from the container's header, so the stream's own size
    // must agree before decoding.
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

struct PixelHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
};

// Returns string literals, so TextureRows can keep the pointer for as long as it lives.
const char* noInflateText(bool keyed) {
    return keyed ? "texture does not inflate (wrong texture key or corrupt file)"
                 : "texture does not inflate (corrupt file)";
}

std::optional<PixelHeader> readPixelHeader(InflateStream& inflater, bool keyed, std::string* error) {
    uint8_t header[kPixelHeaderSize];
    // The false says that more data follows: the stream is left at the first body byte for the
    // next reader.
    if (!inflater.inflateInto(header, kPixelHeaderSize, false)) {
        fail(error, noInflateText(keyed));
        return std::nullopt;
    }
    if (std::memcmp(header, kPixelMagic, 4) != 0) {
        fail(error, "texture payload has an unknown pixel header (wrong key or corrupt file)");
        return std::nullopt;
    }
    // The values fill the struct by position, so its members must stay in the order width, height,
    // format.
    const PixelHeader read{getU32(&header[4]), getU32(&header[8]), getU32(&header[12])};
    if (read.format != kFormatRgba8888 && read.format != kFormatWebpLossless) {
        fail(error, "texture pixel format is neither RGBA8888 nor lossless WebP");
        return std::nullopt;
    }
    if (read.width == 0 || read.height == 0 || read.width > TextureContainer::kMaxSide ||
        read.height > TextureContainer::kMaxSide) {
        fail(error, "texture size " + std::to_string(read.width) + "x" + std::to_string(read.height) +
                        " is out of range");
        return std::nullopt;
    }
    return read;
}

// The zlib stream of a container whose outer header holds up, deciphered when it was enciphered.
struct Payload {
    std::vector<uint8_t> deciphered; // empty for a plain container
    // Moving a Payload keeps this pointer valid because the vector's buffer moves along; a copy
    // would still point into the source's buffer. For a plain container the file bytes must
    // outlive it.
    const uint8_t* stream = nullptr; // into the file or into `deciphered`
    // Excludes the cipher's padding, so it can be less than deciphered.size().
    uint32_t compressedLength = 0;
    uint32_t inflatedLength = 0;
    bool keyed = false;
};

std::optional<Payload> openPayload(const uint8_t* data, size_t size, const TextureKey* key,
                                   std::string* error) {
    if (data == nullptr || size < kOuterHeaderSize) {
        fail(error, "texture file is truncated");
        return std::nullopt;
    }
    Payload payload;
    payload.keyed = std::memcmp(data, kKeyedMagic, 4) == 0;
    if (!payload.keyed && std::memcmp(data, kPlainMagic, 4) != 0) {
        fail(error, "texture file has an unknown magic");
        return std::nullopt;
    }
    if (getU16(data + 4) != kVersion) {
        fail(error, "texture file has an unknown version");
        return std::nullopt;
    }
    payload.inflatedLength = getU32(data + 8);
    payload.compressedLength = getU32(data + 12);
    // With sides of 4096 this is 67,108,880 bytes, and it also bounds the WebP format. By the
    // ratio test below, a claim of 103,200 inflated bytes needs at least 100 compressed ones.
    constexpr size_t kMaxInflated =
        kPixelHeaderSize + size_t{TextureContainer::kMaxSide} * TextureContainer::kMaxSide * 4;
    // Deflate never expands more than about 1032 to 1, so a larger claim is a lie.
    if (payload.inflatedLength < kPixelHeaderSize || payload.inflatedLength > kMaxInflated ||
        payload.inflatedLength / 1032 > payload.compressedLength) {
        fail(error, "texture file declares an impossible size");
        return std::nullopt;
    }
    const size_t storedLength =
        payload.keyed ? paddedLength(payload.compressedLength) : payload.compressedLength;
    // The match is exact, so extra trailing bytes are refused too. An enciphered stream of 21
    // bytes is stored as 24, making a 40-byte file.
    if (size - kOuterHeaderSize != storedLength) {
        fail(error, "texture file length does not match its header (truncated or corrupt)");
        return std::nullopt;
    }
    payload.stream = data + kOuterHeaderSize;
    if (payload.keyed) {
        if (key == nullptr) {
            fail(error, "texture is enciphered and no texture key is set");
            return std::nullopt;
        }
        std::vector<uint32_t> words = toWords(payload.stream, storedLength);
        xxteaDecipher(words, *key);
        appendWords(payload.deciphered, words);
        // Set only after the bytes are appended, since a growing vector may move its buffer.
        payload.stream = payload.deciphered.data();
    }
    return payload;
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
    // compress2 reads this as the buffer's capacity and overwrites it with the real length, to
    // which the buffer is then cut.
    uLongf compressedLength = compressBound(raw.size());
    std::vector<uint8_t> compressed(compressedLength);
    compress2(compressed.data(), &compressedLength, raw.data(), raw.size(), level);
    compressed.resize(compressedLength);

    std::vector<uint8_t> out(key ? kKeyedMagic : kPlainMagic, (key ? kKeyedMagic : kPlainMagic) + 4);
    putU16(out, kVersion);
    putU16(out, 0);
    putU32(out, static_cast<uint32_t>(raw.size()));
    // The length is recorded before padding is added; the reader works out the padding again from
    // it.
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

// Reads width * height * 4 bytes from `rgba` without a check, so the caller must supply that many.
std::vector<uint8_t> TextureContainer::encode(const uint8_t* rgba, int width, int height,
                                              const TextureKey* key) {
    std::vector<uint8_t> raw = pixelHeader(width, height, kFormatRgba8888);
    raw.insert(raw.end(), rgba, rgba + size_t(width) * height * 4);
    return seal(raw, Z_BEST_COMPRESSION, key);
}

// The size is not compared with the stream here; a mismatch only shows when decodeWebp refuses it.
// The unpacked zlib level still adds the zlib wrapping, so both formats are read the same way.
std::vector<uint8_t> TextureContainer::encodeWebp(const std::vector<uint8_t>& webp, int width, int height,
                                                  const TextureKey* key) {
    std::vector<uint8_t> raw = pixelHeader(width, height, kFormatWebpLossless);
    raw.insert(raw.end(), webp.begin(), webp.end());
    return seal(raw, Z_NO_COMPRESSION, key);
}

std::optional<DecodedTexture> TextureContainer::decode(const uint8_t* data, size_t size,
                                                       const TextureKey* key, std::string* error) {
    std::optional<Payload> payload = openPayload(data, size, key, error);
    if (!payload)
        return std::nullopt;
    InflateStream inflater(payload->stream, payload->compressedLength);
    const std::optional<PixelHeader> header = readPixelHeader(inflater, payload->keyed, error);
    if (!header)
        return std::nullopt;
    const char* noInflate = noInflateText(payload->keyed);
    return header->format == kFormatRgba8888 ? inflateRgba(inflater, header->width, header->height,
                                                           payload->inflatedLength, noInflate, error)
                                             : decodeWebp(inflater, header->width, header->height,
                                                          payload->inflatedLength, noInflate, error);
}

std::unique_ptr<TextureRows> TextureContainer::openRows(const uint8_t* data, size_t size,
                                                        const TextureKey* key, std::string* error) {
    // An empty text with a null result means another pixel format, so text left from an earlier
    // call must not remain.
    if (error)
        error->clear();
    std::optional<Payload> payload = openPayload(data, size, key, error);
    if (!payload)
        return nullptr;
    // The rows inflate later, from a copy the reader owns.
    std::vector<uint8_t> stream =
        payload->keyed ? std::move(payload->deciphered)
                       : std::vector<uint8_t>(payload->stream, payload->stream + payload->compressedLength);
    // The inflater points into `stream`'s buffer. Moving the vector into TextureRows below keeps
    // that buffer in place, where a copy would leave the pointer dangling.
    auto inflater = std::make_unique<InflateStream>(stream.data(), payload->compressedLength);
    const std::optional<PixelHeader> header = readPixelHeader(*inflater, payload->keyed, error);
    // A bad header has already set its error; a WebP container leaves it empty.
    if (!header || header->format != kFormatRgba8888)
        return nullptr;
    if (payload->inflatedLength != kPixelHeaderSize + size_t{header->width} * header->height * 4) {
        fail(error, "texture size does not match its pixel data");
        return nullptr;
    }
    return std::make_unique<TextureRows>(std::move(stream), std::move(inflater), int(header->width),
                                         int(header->height), noInflateText(payload->keyed));
}

} // namespace engine
