// Waves: ripples a GridNode's grid with travelling sine waves of depth.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Size.h"

namespace engine {

// Runs on a GridNode only (on any other node it does nothing). On start it gives the node a grid
// of gridSize.width columns by gridSize.height rows over the design area, unless the node already
// has one of that size; each step sets every mesh point's depth to
// amplitude * sin(2 pi * waves * t + (x + y) / 100), t the action's progress (0..1), so `waves`
// wave periods pass over the duration. Stopping leaves the grid in place, flat or not; the owner
// may then remove it with setGrid(nullptr).
class Waves : public ActionInterval {
public:
    static Waves* create(float duration, const Size& gridSize, unsigned waves, float amplitude);

    Waves* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    void setAmplitude(float amplitude) { mAmplitude = amplitude; }
    float getAmplitude() const { return mAmplitude; }

private:
    Waves(float duration, const Size& gridSize, unsigned waves, float amplitude);

    Size mGridSize;
    unsigned mWaves;
    float mAmplitude;
};

} // namespace engine
