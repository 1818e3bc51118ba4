// PngFile: decoding PNG pictures to straight RGBA and writing RGBA frames as PNG files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/textures/PixelBuffer.h"

namespace engine {

// Natively through libpng, which loads before main() with a handful of libraries fewer than
// SDL2_image (whose TIFF, JPEG and WebP decoders the program never uses); the browser build goes
// through SDL2_image. A decoded picture has 4 bytes a pixel, row after row: palettes and
// transparency become straight alpha, a picture without alpha is opaque.
class PngFile {
public:
    // False, with the reason in `error`, when the data is not a picture libpng can read.
    static bool decode(const uint8_t* data, size_t size, PixelBuffer& rgba, int& width, int& height,
                       std::string& error);
    // Writes `height` rows of `width` RGBA pixels, `pitch` bytes apart; false, with the reason in
    // `error`, when the file cannot be written.
    static bool writeRgba(const std::string& file, const uint8_t* rgba, int width, int height, int pitch,
                          std::string& error);
};

} // namespace engine
