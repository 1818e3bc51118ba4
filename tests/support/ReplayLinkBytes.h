// ReplayLinkBytes: a link's value made of record bytes of a test's own choosing (any bytes, with
// their checksum, deflated and base64url-encoded as a link carries a record).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

// Appends the CRC-32 of the given bytes, low byte first, then deflates the whole and spells the
// result in base64url without "=" padding.
inline std::string replayLinkOfBytes(std::string bytes) {
    const uLong check =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<char>((check >> (8 * i)) & 0xff));
    }
    // Window bits of -15 give a raw deflate stream with no zlib header or trailer. deflateBound
    // sizes the output so that the single Z_FINISH call can complete.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : packed) {
        // At most 4 bits wait here, so a new byte makes 12 at most; spent bits drop off the top.
        buffer = (buffer << 8) | static_cast<uint8_t>(c);
        for (bits += 8; bits >= 6; bits -= 6) {
            out.push_back(alphabet[(buffer >> (bits - 6)) & 0x3f]);
        }
    }
    // The last 2 or 4 bits are filled up with zeros on the right.
    if (bits > 0) {
        out.push_back(alphabet[(buffer << (6 - bits)) & 0x3f]);
    }
    return out;
}
