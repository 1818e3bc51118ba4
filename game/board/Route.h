// The dotted preview of a shot's path; its dots come from a pool of its own.
#pragma once

#include <memory>
#include <vector>

#include "board/CircleSprite.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "toolkit/KxFactory.h"

namespace engine {
class SpriteFrame;
}

class Route : public engine::Node {
public:
    // Frames for a dot to move one segment on along the path.
    static constexpr int kFlowFrames = 50;

    static Route* createRoute();

    ~Route() override;
    bool init() override;
    // Gives every dot back to the pool and deletes the pool.
    void onExit() override;

    void clearRoute();
    // Places dot i at (x, y), taking a new dot from the pool when there are fewer than i + 1.
    void showSpriteAtPoint(int index, float x, float y);
    // Hides the dots from index n on and lets the first n flow along the path.
    void hideRestSprite(int count);
    void counter() { ++_frameCounter; }
    void resetTime() { _frameCounter = 0; }

    const std::vector<engine::Vec2>& getPoints() const { return _points; }
    const std::vector<CircleSprite*>& getDots() const { return _dots; }
    int getFrameCounter() const { return _frameCounter; }
    const KxFactory<CircleSprite>* getFactory() const { return _factory.get(); }

private:
    Route();
    void flowDots(int count);
    void releaseDots();

    std::vector<engine::Vec2> _points;
    std::vector<CircleSprite*> _dots;
    std::unique_ptr<KxFactory<CircleSprite>> _factory;
    engine::SpriteFrame* _dotFrame = nullptr;
    int _frameCounter = 0;
};
