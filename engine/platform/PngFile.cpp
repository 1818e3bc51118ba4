// PngFile: libpng's simplified interface natively, SDL2_image in the browser.
#include "engine/platform/PngFile.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace engine {
namespace {

// Turns PNG bytes into packed RGBA and writes RGBA rows as PNG, with one of two implementations of
// the same methods chosen at build time. Both decoders size the buffer from the picture, convert
// into it and clear it if that conversion fails; width and height are set only on success. Small
// guard types release the library objects on every return path.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace

bool PngFile::decode(const uint8_t* data, size_t size, PixelBuffer& rgba, int& width, int& height,
                     std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes IMG_LoadTyped_RW close the stream, also when decoding fails, so it is not closed
    // here.
    SurfacePtr loaded(stream ? IMG_LoadTyped_RW(stream, 1, "PNG") : nullptr);
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    // Palettes need a converted surface; every other layout converts straight into the buffer.
    if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) {
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!loaded) {
            error = SDL_GetError();
            return false;
        }
    }
    // Rows have no padding: a 3 by 2 picture takes 3 * 4 * 2 = 24 bytes, 12 to a row.
    rgba.resize(size_t(loaded->w) * 4 * size_t(loaded->h));
    if (SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_RGBA32, rgba.data(), loaded->w * 4) != 0) {
        error = SDL_GetError();
        rgba.clear();
        return false;
    }
    width = loaded->w;
    height = loaded->h;
    return true;
}

bool PngFile::writeRgba(const std::string& file, const uint8_t* rgba, int width, int height, int pitch,
                        std::string& error) {
    // The surface borrows the caller's pixels: freeing it leaves them alone, and saving only reads
    // them, hence the const_cast.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, pitch,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

} // namespace engine

#else

#include <png.h>

namespace engine {
namespace {

struct ImageEnd {
    png_image* image;
    ~ImageEnd() { png_image_free(image); }
};

} // namespace

bool PngFile::decode(const uint8_t* data, size_t size, PixelBuffer& rgba, int& width, int& height,
                     std::string& error) {
    // libpng expects the structure zeroed, with only the version filled in, before a read begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageEnd end{&image};
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        return false;
    }
    // 16-bit samples narrow to 8 as they are, without a gamma conversion.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Must come after the begin call, which stores the file's own format here, and before
    // PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message;
        rgba.clear();
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    return true;
}

bool PngFile::writeRgba(const std::string& file, const uint8_t* rgba, int width, int height, int pitch,
                        std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    const ImageEnd end{&image};
    // The stride counts components, which are single bytes in this format, so `pitch` passes
    // unchanged.
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba, pitch, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

} // namespace engine

#endif
