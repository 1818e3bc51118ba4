// Waves: the depth field of the rippling grid.
#include "engine/actions/Waves.h"

#include "engine/base/StableMath.h"
#include "engine/director/Director.h"
#include "engine/scene/Grid.h"
#include "engine/scene/GridNode.h"

namespace engine {

// Animates the depth of a GridNode's mesh as a sine ripple. startWithTarget makes sure the node
// has a grid of the wanted size, and update then recomputes each depth from the original vertex
// position, so no error builds up between frames.
Waves* Waves::create(float duration, const Size& gridSize, unsigned waves, float amplitude) {
    auto* action = new Waves(duration, gridSize, waves, amplitude);
    action->autorelease();
    return action;
}

Waves::Waves(float duration, const Size& gridSize, unsigned waves, float amplitude)
    : ActionInterval(duration), mGridSize(gridSize), mWaves(waves), mAmplitude(amplitude) {}

Waves* Waves::clone() const {
    return create(getDuration(), mGridSize, mWaves, mAmplitude);
}

void Waves::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* node = dynamic_cast<GridNode*>(target);
    if (!node)
        return;
    const int columns = static_cast<int>(mGridSize.width);
    const int rows = static_cast<int>(mGridSize.height);
    Grid* grid = node->getGrid();
    if (!grid || grid->getColumns() != columns || grid->getRows() != rows) {
        const Size area = Director::getInstance()->getWinSize();
        node->setGrid(Grid::create(columns, rows, Rect(Vec2(), area)));
    }
}

void Waves::update(float t) {
    auto* node = dynamic_cast<GridNode*>(getTarget());
    Grid* grid = node ? node->getGrid() : nullptr;
    if (!grid)
        return;
    const float phase = 2.0f * 3.14159265f * static_cast<float>(mWaves) * t;
    // Both bounds are inclusive because n cells have n + 1 vertices along a side: 4 by 3 cells
    // give 20 vertices.
    for (int j = 0; j <= grid->getRows(); ++j) {
        for (int i = 0; i <= grid->getColumns(); ++i) {
            const Vec2 p = grid->getOriginalVertex(i, j);
            // Points with equal x + y move together, and one full wave spans about 628 units of
            // that sum.
            grid->setDepth(i, j, mAmplitude * stable::sin(phase + (p.x + p.y) * 0.01f));
        }
    }
}

} // namespace engine
