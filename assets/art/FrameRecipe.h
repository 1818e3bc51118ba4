// One picture of the game: its name, its cell size and strip grid, and how to draw one cell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Painter.h"
#include "core/Surface.h"

namespace assets {

struct FrameRecipe {
    // Draws cell `index` of `count` into a painter whose origin is the cell's top-left corner and
    // whose drawing is clipped to the cell.
    using Draw = std::function<void(Painter&, int index, int count)>;

    std::string name;
    int cellWidth = 0;
    int cellHeight = 0;
    int columns = 1;
    int rows = 1;
    Draw draw;

    int width() const { return cellWidth * columns; }
    int height() const { return cellHeight * rows; }
    int cellCount() const { return columns * rows; }

    // The whole picture, cells left to right, then top to bottom.
    Surface render() const;
};

// A still picture of one cell.
FrameRecipe still(std::string name, int width, int height, std::function<void(Painter&)> draw);
// A strip of columns x rows cells of one size.
FrameRecipe strip(std::string name, int cellWidth, int cellHeight, int columns, int rows,
                  FrameRecipe::Draw draw);

// A texture atlas: the frames in one sprite sheet, written as <path>.plist and <path>.pvr.ccz.
struct AtlasRecipe {
    std::string path;
    std::vector<FrameRecipe> frames;
};

} // namespace assets
