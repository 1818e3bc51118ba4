// Rendering of frame recipes cell by cell.
#include "art/FrameRecipe.h"

namespace assets {

// Renders a recipe by calling its draw callback once per grid cell on one shared surface; still()
// is the 1 x 1 case whose callback ignores the cell index and count.
Surface FrameRecipe::render() const {
    Surface surface(width(), height());
    Painter p(surface);
    for (int i = 0; i < cellCount(); ++i) {
        // Clips in cairo only ever shrink, so without this save and the matching restore the
        // second cell would have no area left to draw in.
        p.save();
        double x = (i % columns) * cellWidth;
        double y = (i / columns) * cellHeight;
        cairo_rectangle(p.cr(), x, y, cellWidth, cellHeight);
        cairo_clip(p.cr());
        cairo_new_path(p.cr());
        p.translate(x, y);
        draw(p, i, cellCount());
        p.restore();
    }
    return surface;
}

FrameRecipe still(std::string name, int width, int height, std::function<void(Painter&)> draw) {
    return {
        std::move(name), width, height, 1, 1, [draw = std::move(draw)](Painter& p, int, int) { draw(p); }};
}

FrameRecipe strip(std::string name, int cellWidth, int cellHeight, int columns, int rows,
                  FrameRecipe::Draw draw) {
    return {std::move(name), cellWidth, cellHeight, columns, rows, std::move(draw)};
}

} // namespace assets
