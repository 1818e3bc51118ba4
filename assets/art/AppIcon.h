// The program's icon: three of the game's bubbles in a honeycomb cluster on the evening sky.
#pragma once

#include <string>
#include <vector>

#include "core/Painter.h"

namespace assets {

class AppIcon {
public:
    // The square sizes written as PNG for desktops (hicolor) and for a web manifest (192, 512).
    static const std::vector<int>& sizes();
    static const std::vector<int>& maskableSizes();

    // A rounded tile with a transparent margin, as desktop icons are drawn.
    static void draw(Painter& p, double size);
    // Opaque to the edges, the bubbles inside the middle circle of 40 % of the side in radius that
    // every mask shape keeps.
    static void drawMaskable(Painter& p, double size);

    // The icon as PNG bytes, and as an SVG document.
    static std::vector<uint8_t> png(int size, bool maskable);
    static std::string svg();

private:
    static void cluster(Painter& p, double cx, double cy, double bubbleRadius);
};

} // namespace assets
