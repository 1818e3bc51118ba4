// GridNode: draws its target (and its own children) through a Grid when it has one.
#pragma once

#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

class Grid;
class Texture;

// The target is drawn as if it were a child of this node; it may also sit elsewhere in the scene
// (it is then drawn there too). With a grid, the target and the children are drawn into the
// grid's texture and shown through its mesh; with none (setGrid(nullptr)) they draw as usual.
// Grid actions (Waves) make the grid when they start and leave it when they stop. The mesh covers
// the whole grid area: an edge point a ripple pulls inwards stays a pixel past the edge. When the target is
// an opaque picture over the whole grid area, the mesh is drawn without blending, as a cover
// (Renderer::drawCover): what was drawn under it, the target's own place included, is dropped.
class GridNode : public Node {
public:
    static GridNode* create();

    void setTarget(Node* target);
    Node* getTarget() const { return mTarget; }
    void setGrid(Grid* grid);
    Grid* getGrid() const { return mGrid; }

    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
               bool parentCascades) override;

    ~GridNode() override;

private:
    void visitContent(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                      bool parentCascades);
    void drawMesh(Renderer& renderer, const Grid& grid, Texture* texture, BlendMode blend);
    bool targetCoversOpaquely(const AffineTransform& parentWorld, uint8_t parentOpacity, bool parentCascades,
                              const Rect& area) const;
    void buildMeshIndices(int columns, int rows);

    Node* mTarget = nullptr;
    Grid* mGrid = nullptr;
    // The mesh of the last frame, kept so that drawing allocates nothing.
    int mMeshColumns = 0;
    int mMeshRows = 0;
    std::vector<Vertex> mMeshVertices;
    std::vector<int> mMeshIndices;
};

} // namespace engine
