// The program's icon, from the game's bubble and sky art.
#include "art/AppIcon.h"

#include <cairo-svg.h>

#include <cmath>
#include <regex>
#include <stdexcept>

#include "art/BubbleArt.h"

namespace assets {
namespace {

// Draws the icon at a requested size as PNG bytes or as an SVG document. Both go through draw(): a
// path is laid down, skyFill() paints it, and cluster() sets three bubbles on top; the maskable
// form swaps the rounded tile for a full square and is offered only as PNG. Lengths are fractions
// of the side, so each size is drawn afresh rather than scaled from a finished image.
void skyFill(Painter& p, double size) {
    p.fillVertical(0, size, {{0, palette::kSkyTop}, {0.55, palette::kSkyMid}, {1, palette::kSkyBottom}});
}

// Cairo may deliver the document in several pieces, so each is appended to the string behind
// closure.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

const std::vector<int>& AppIcon::sizes() {
    static const std::vector<int> list = {16, 24, 32, 48, 64, 128, 192, 256, 512};
    return list;
}

const std::vector<int>& AppIcon::maskableSizes() {
    static const std::vector<int> list = {192, 512};
    return list;
}

// Red, yellow and blue bubbles touching, the cluster's middle at (cx, cy).
void AppIcon::cluster(Painter& p, double cx, double cy, double bubbleRadius) {
    const double r = bubbleRadius;
    // Centres are 2r apart and 2r / sqrt(3) = 1.155r from the middle; adding one radius gives the
    // 2.155 used by the callers.
    const struct {
        double x, y;
        int colour;
    } bubbles[] = {
        {cx, cy - 2 * r / std::sqrt(3.0), 2},
        {cx - r, cy + r / std::sqrt(3.0), 1},
        {cx + r, cy + r / std::sqrt(3.0), 3},
    };
    for (const auto& b : bubbles) {
        p.save();
        // BubbleArt::plain draws around (kRadius, kRadius), so moving by -r and scaling by r /
        // kRadius puts the bubble's centre on (b.x, b.y).
        p.translate(b.x - r, b.y - r);
        p.scale(r / BubbleArt::kRadius, r / BubbleArt::kRadius);
        BubbleArt::plain(p, b.colour);
        p.restore();
    }
}

void AppIcon::draw(Painter& p, double size) {
    const double margin = size * 0.04;
    p.roundRect(margin, margin, size - 2 * margin, size - 2 * margin, size * 0.2);
    skyFill(p, size);
    // The cluster reaches 2.155 bubble radii from its middle.
    cluster(p, size / 2, size / 2 + size * 0.02, size * 0.4 / 2.155);
}

void AppIcon::drawMaskable(Painter& p, double size) {
    cairo_rectangle(p.cr(), 0, 0, size, size);
    skyFill(p, size);
    cluster(p, size / 2, size / 2, size * 0.36 / 2.155);
}

std::vector<uint8_t> AppIcon::png(int size, bool maskable) {
    Surface surface(size, size);
    Painter p(surface);
    if (maskable)
        drawMaskable(p, size);
    else
        draw(p, size);
    return surface.toPng();
}

std::string AppIcon::svg() {
    constexpr double kSize = 512;
    std::string document;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(&appendToString, &document, kSize, kSize);
    {
        Painter p(surface);
        draw(p, kSize);
    }
    // Finishing sends the rest of the document to appendToString, so it must come before the
    // status and the string are read.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot draw the SVG icon");
    // Cairo numbers its surfaces process-wide; the icon's own number would change from run to run.
    return std::regex_replace(document, std::regex("id=\"surface[0-9]+\""), "id=\"icon\"");
}

} // namespace assets
