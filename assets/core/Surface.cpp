// Cairo surfaces and their conversion to straight RGBA and PNG.
#include "core/Surface.h"

#include <stdexcept>

namespace assets {

// Owns a cairo image surface and reads it back as straight-alpha bytes or as PNG. The constructor
// throws if cairo reports an error, and the unique_ptr then still releases the surface. Both
// conversions see whatever has been drawn through get() up to that moment.
Surface::Surface(int width, int height)
    : mWidth(width), mHeight(height),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    if (cairo_surface_status(mSurface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a cairo surface");
    }
}

std::vector<uint8_t> Surface::toRgba() const {
    // Pending drawing must reach the image memory before the pixels are read directly.
    cairo_surface_flush(mSurface.get());
    const unsigned char* data = cairo_image_surface_get_data(mSurface.get());
    // Counted in bytes, and possibly more than width * 4, so rows are found through it.
    int stride = cairo_image_surface_get_stride(mSurface.get());
    std::vector<uint8_t> out(size_t(mWidth) * mHeight * 4);
    for (int y = 0; y < mHeight; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < mWidth; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint8_t* o = &out[(size_t(y) * mWidth + x) * 4];
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Undoes the premultiplication, rounding to nearest: red 64 at alpha 128 gives (64 *
            // 255 + 64) / 128 = 128.
            o[0] = static_cast<uint8_t>((((p >> 16) & 0xff) * 255 + a / 2) / a);
            o[1] = static_cast<uint8_t>((((p >> 8) & 0xff) * 255 + a / 2) / a);
            o[2] = static_cast<uint8_t>(((p & 0xff) * 255 + a / 2) / a);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

std::vector<uint8_t> Surface::toPng() const {
    std::vector<uint8_t> bytes;
    auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_write_to_png_stream(mSurface.get(), sink, &bytes);
    return bytes;
}

}  // namespace assets
