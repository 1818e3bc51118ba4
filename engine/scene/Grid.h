// Grid: a mesh of (columns + 1) x (rows + 1) points over an area, each lifted by a depth.
#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefCounted.h"

namespace engine {

class Texture;

// A GridNode draws what it shows into the grid's texture and then draws that texture through the
// mesh. Depth (points toward the viewer) is seen through a perspective with a 60-degree vertical
// field of view centred on the area, so a lifted point moves away from the centre.
class Grid : public RefCounted {
public:
    // `columns` and `rows` at least 1; `area` in world (design) points.
    static Grid* create(int columns, int rows, const Rect& area);

    int getColumns() const { return mColumns; }
    int getRows() const { return mRows; }
    const Rect& getArea() const { return mArea; }
    // The flat position of mesh point (i, j), i from the left, j from the bottom.
    Vec2 getOriginalVertex(int i, int j) const;
    float getDepth(int i, int j) const { return mDepth[index(i, j)]; }
    void setDepth(int i, int j, float depth) { mDepth[index(i, j)] = depth; }
    // Where mesh point (i, j) is drawn.
    Vec2 getProjectedVertex(int i, int j) const;

    // The texture the shown nodes are drawn into, `pixelsWide` x `pixelsHigh` (at least 1 x 1): made
    // on first use and kept while the size stays, remade when the frame's pixels change.
    Texture* getTexture(int pixelsWide, int pixelsHigh);
    // The texture made by the last getTexture(w, h); null before.
    Texture* getTexture() const { return mTexture; }

private:
    Grid(int columns, int rows, const Rect& area);
    ~Grid() override;
    size_t index(int i, int j) const {
        return static_cast<size_t>(j) * static_cast<size_t>(mColumns + 1) + static_cast<size_t>(i);
    }

    int mColumns;
    int mRows;
    Rect mArea;
    float mEyeDistance;
    std::vector<float> mDepth;
    Texture* mTexture = nullptr;
};

} // namespace engine
