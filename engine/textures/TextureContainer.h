// Our compressed texture container (.pvr.ccz): zlib-compressed RGBA8888 pixels, optionally
// enciphered with the 128-bit texture key.
//
// Layout, every integer big-endian:
//   outer header, 16 bytes
//     0  magic        "PCZ!" plain, "PCZk" enciphered
//     4  u16 version  1
//     6  u16 reserved 0
//     8  u32 length of the inflated payload
//    12  u32 length of the zlib stream
//   payload
//     plain:      the zlib stream
//     enciphered: the zlib stream padded with zeros to a multiple of 4 bytes (at least 8), then
//                 enciphered with XXTEA (32-bit little-endian words) under the key
//   inflated payload
//     0  magic        "PCTX"
//     4  u32 width, 8 u32 height, 12 u32 pixel format
//    16  format 1 (RGBA8888): width x height x 4 bytes of straight-alpha RGBA, row 0 at the top
//        format 2 (lossless WebP): a lossless WebP stream of those pixels, exact under zero alpha,
//        stored without deflating it again (the browser build's smaller texture files)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/textures/PixelBuffer.h"
#include "engine/textures/TextureKey.h"

namespace engine {

class TextureRows;

struct DecodedTexture {
    int width = 0;
    int height = 0;
    PixelBuffer rgba;
};

class TextureContainer {
public:
    static constexpr int kMaxSide = 4096;

    // Writes a container of the given pixels; a null key writes it plain.
    static std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height, const TextureKey* key);
    // Writes a container of a lossless WebP stream of width x height pixels (format 2).
    static std::vector<uint8_t> encodeWebp(const std::vector<uint8_t>& webp, int width, int height,
                                           const TextureKey* key);

    // Reads a container. Any fault (unknown magic, truncation, corruption, wrong or missing key,
    // size mismatch, absurd sizes) gives nullopt and, when error is not null, a text saying why.
    // A plain container decodes whatever key is passed.
    static std::optional<DecodedTexture> decode(const uint8_t* data, size_t size, const TextureKey* key,
                                                std::string* error);
    // Opens an RGBA container (format 1) for reading its rows a band at a time. Null with an empty
    // `error` for a container of another format (decode reads those whole); null with the reason
    // for a fault that shows before the rows.
    static std::unique_ptr<TextureRows> openRows(const uint8_t* data, size_t size, const TextureKey* key,
                                                 std::string* error);
};

} // namespace engine
