// An RGBA picture drawn with cairo (premultiplied ARGB32 inside), with the conversions the
// resource writers need.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace assets {

class Surface {
public:
    Surface(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    cairo_surface_t* get() const { return mSurface.get(); }

    // Straight-alpha RGBA8888, row 0 at the top.
    std::vector<uint8_t> toRgba() const;
    // The picture as PNG bytes.
    std::vector<uint8_t> toPng() const;

private:
    struct Deleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    int mWidth;
    int mHeight;
    std::unique_ptr<cairo_surface_t, Deleter> mSurface;
};

}  // namespace assets
