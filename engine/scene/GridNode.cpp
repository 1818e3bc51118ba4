// GridNode: render-target capture and the displaced mesh.
#include "engine/scene/GridNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Grid.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture.h"

namespace engine {

// Draws a subtree into an off-screen texture and then shows that texture on a bent mesh. On each
// visit the grid supplies a texture of matching pixel size, visitContent draws the children and
// the target into it, and drawMesh maps it onto the grid's projected points. Without a grid or a
// texture, the same content goes straight to the current render target. The node holds a reference
// to both target and grid, so either may be swapped or cleared between frames.
GridNode* GridNode::create() {
    auto* node = new GridNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

GridNode::~GridNode() {
    if (mTarget)
        mTarget->release();
    if (mGrid)
        mGrid->release();
}

void GridNode::setTarget(Node* target) {
    // Retaining the new target before releasing the old one keeps it alive when both are the same
    // node.
    if (target)
        target->retain();
    if (mTarget)
        mTarget->release();
    mTarget = target;
}

void GridNode::setGrid(Grid* grid) {
    if (grid)
        grid->retain();
    if (mGrid)
        mGrid->release();
    mGrid = grid;
}

void GridNode::visitContent(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                            bool parentCascades) {
    // The qualified call runs the base traversal; a plain visit() would come back to this class's
    // override and recurse.
    Node::visit(renderer, parentWorld, parentOpacity, parentCascades);
    if (mTarget) {
        // Repeats the world and opacity arithmetic of Node::visit, because the target is not in
        // the child list. It is drawn after the children, so it lies on top of them.
        const AffineTransform world = getNodeToParentTransform().concat(parentWorld);
        const uint8_t opacity =
            parentCascades ? static_cast<uint8_t>(getOpacity() * parentOpacity / 255) : getOpacity();
        mTarget->visit(renderer, world, opacity, isCascadeOpacityEnabled());
    }
}

void GridNode::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                     bool parentCascades) {
    if (!isVisible())
        return;
    // The target texture has the pixels the grid's area covers in the frame: no more is ever shown.
    const Size pixels = mGrid ? renderer.pixelSizeOf(mGrid->getArea().size) : Size();
    Texture* texture = mGrid ? mGrid->getTexture(static_cast<int>(std::lround(pixels.width)),
                                                 static_cast<int>(std::lround(pixels.height)))
                             : nullptr;
    if (!texture) {
        visitContent(renderer, parentWorld, parentOpacity, parentCascades);
        return;
    }
    // Grid's own reference keeps it alive even if a callback drops it mid-visit.
    Grid* grid = mGrid;
    grid->retain();
    const BlendMode blend = targetCoversOpaquely(parentWorld, parentOpacity, parentCascades, grid->getArea())
                                ? BlendMode::Opaque
                                : BlendMode::Alpha;
    renderer.pushRenderTarget(texture, grid->getArea());
    visitContent(renderer, parentWorld, parentOpacity, parentCascades);
    renderer.popRenderTarget();
    drawMesh(renderer, *grid, texture, blend);
    grid->release();
}

// An opaque picture drawn over the cleared texture, unrotated and at full opacity, that reaches
// every edge of the area leaves full alpha everywhere; whatever is drawn on it keeps that.
bool GridNode::targetCoversOpaquely(const AffineTransform& parentWorld, uint8_t parentOpacity,
                                    bool parentCascades, const Rect& area) const {
    const auto* picture = dynamic_cast<const Sprite*>(mTarget);
    if (!picture || !picture->isVisible() || !picture->isOpaque() ||
        picture->getBlendMode() != BlendMode::Alpha)
        return false;
    const uint8_t opacity =
        parentCascades ? static_cast<uint8_t>(getOpacity() * parentOpacity / 255) : getOpacity();
    const uint8_t shown = isCascadeOpacityEnabled()
                              ? static_cast<uint8_t>(picture->getOpacity() * opacity / 255)
                              : picture->getOpacity();
    const AffineTransform world =
        picture->getNodeToParentTransform().concat(getNodeToParentTransform().concat(parentWorld));
    Vec2 corners[4], uvs[4];
    if (shown != 255 || world.b != 0.0f || world.c != 0.0f || !picture->computeQuad(corners, uvs))
        return false;
    // Corners 0 and 3 are opposite: bottom-left and top-right of what the picture fills.
    const Rect covered =
        world.apply(Rect{corners[0], Size{corners[3].x - corners[0].x, corners[3].y - corners[0].y}});
    return covered.containsRect(area);
}

void GridNode::drawMesh(Renderer& renderer, const Grid& grid, Texture* texture, BlendMode blend) {
    const int columns = grid.getColumns();
    const int rows = grid.getRows();
    const size_t points = static_cast<size_t>(columns + 1) * static_cast<size_t>(rows + 1);
    if (mMeshColumns != columns || mMeshRows != rows) {
        buildMeshIndices(columns, rows);
        mMeshVertices.resize(points);
    }
    const Rect& area = grid.getArea();
    // A pixel past the edge, so that no rounding of the edge leaves a row or column unfilled.
    const float left = area.getMinX() - area.size.width / static_cast<float>(texture->getPixelsWide());
    const float right = area.getMaxX() + area.size.width / static_cast<float>(texture->getPixelsWide());
    const float bottom = area.getMinY() - area.size.height / static_cast<float>(texture->getPixelsHigh());
    const float top = area.getMaxY() + area.size.height / static_cast<float>(texture->getPixelsHigh());
    size_t k = 0;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const Vec2 uv(static_cast<float>(i) / static_cast<float>(columns),
                          1.0f - static_cast<float>(j) / static_cast<float>(rows));
            Vec2 point = grid.getProjectedVertex(i, j);
            // An edge point that a ripple pulls inwards stays past the edge: the mesh covers the area.
            if (i == 0)
                point.x = std::min(point.x, left);
            if (i == columns)
                point.x = std::max(point.x, right);
            if (j == 0)
                point.y = std::min(point.y, bottom);
            if (j == rows)
                point.y = std::max(point.y, top);
            mMeshVertices[k++] = Vertex{point, Color4B::WHITE, uv};
        }
    }
    if (blend == BlendMode::Opaque)
        renderer.drawCover(texture, mMeshVertices, mMeshIndices, area);
    else
        renderer.drawTriangles(texture, mMeshVertices, mMeshIndices, blend);
}

void GridNode::buildMeshIndices(int columns, int rows) {
    mMeshColumns = columns;
    mMeshRows = rows;
    mMeshIndices.clear();
    mMeshIndices.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows) * 6);
    // A row's lower triangles, then its upper ones: no two triangles in a row make up a cell. SDL's
    // software renderer draws such a pair as an upright rectangle whenever a few of its corners
    // line up, which the cells along the edges, whose edge points can share one line, would fool.
    const int stride = columns + 1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const int bl = j * stride + i;
            mMeshIndices.insert(mMeshIndices.end(), {bl, bl + 1, bl + stride});
        }
        for (int i = 0; i < columns; ++i) {
            const int bl = j * stride + i;
            mMeshIndices.insert(mMeshIndices.end(), {bl + 1, bl + stride + 1, bl + stride});
        }
    }
}

} // namespace engine
