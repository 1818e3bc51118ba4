// GridNode: draws its target (and its own children) through a Grid when it has one.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Grid;

// The target is drawn as if it were a child of this node; it may also sit elsewhere in the scene
// (it is then drawn there too). With a grid, the target and the children are drawn into the
// grid's texture and shown through its mesh; with none (setGrid(nullptr)) they draw as usual.
// Grid actions (Waves) make the grid when they start and leave it when they stop.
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
    void drawMesh(Renderer& renderer, Grid& grid);

    Node* mTarget = nullptr;
    Grid* mGrid = nullptr;
};

} // namespace engine
