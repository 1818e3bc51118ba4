// Grid: mesh geometry and its render target.
#include "engine/scene/Grid.h"

#include <algorithm>
#include <cmath>

#include "engine/textures/Texture.h"

namespace engine {

// Holds a flat lattice of points with one depth per point, and turns each depth into a drawn
// position by perspective about the area's centre. It also owns the render target that the lattice
// is textured with, holding one reference to it until the size changes or the grid dies. Column
// and row counts are raised to at least 1 here, so the vertex divisions have no zero divisor.
Grid* Grid::create(int columns, int rows, const Rect& area) {
    auto* grid = new Grid(std::max(1, columns), std::max(1, rows), area);
    grid->autorelease();
    return grid;
}

Grid::Grid(int columns, int rows, const Rect& area)
    : mColumns(columns), mRows(rows), mArea(area),
      mEyeDistance(area.size.height * 0.5f / std::tan(30.0f * 3.14159265f / 180.0f)),
      mDepth(static_cast<size_t>(columns + 1) * static_cast<size_t>(rows + 1), 0.0f) {}

Grid::~Grid() {
    if (mTexture)
        mTexture->release();
}

Vec2 Grid::getOriginalVertex(int i, int j) const {
    return Vec2(mArea.origin.x + mArea.size.width * static_cast<float>(i) / static_cast<float>(mColumns),
                mArea.origin.y + mArea.size.height * static_cast<float>(j) / static_cast<float>(mRows));
}

Vec2 Grid::getProjectedVertex(int i, int j) const {
    const Vec2 flat = getOriginalVertex(i, j);
    const Vec2 centre(mArea.getMidX(), mArea.getMidY());
    // Keep the eye in front of every point, whatever the amplitude.
    const float distance = std::max(mEyeDistance - getDepth(i, j), mEyeDistance * 0.1f);
    // At depth 0 the factor is 1 and the point stays put; at half the eye distance it is 2, and
    // the floor above limits it to 10.
    return centre + (flat - centre) * (mEyeDistance / distance);
}

Texture* Grid::getTexture(int pixelsWide, int pixelsHigh) {
    pixelsWide = std::max(1, pixelsWide);
    pixelsHigh = std::max(1, pixelsHigh);
    if (mTexture && mTexture->getPixelsWide() == pixelsWide && mTexture->getPixelsHigh() == pixelsHigh)
        return mTexture;
    if (mTexture)
        mTexture->release();
    mTexture = Texture::createRenderTarget(pixelsWide, pixelsHigh);
    if (mTexture)
        mTexture->retain();
    return mTexture;
}

} // namespace engine
