// The node that holds every bubble of the board and turns a cell into a position. Moving the layer
// moves the whole board, the ceiling bar included.
#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class BubbleLayer : public engine::Node {
public:
    static constexpr int kCeilingBackgroundZ = 0;
    static constexpr int kCeilingBarZ = 5;

    static BubbleLayer* createBubbleLayer(int rowCount);

    bool init() override;
    // Rebuilds the row origins for a layer of the given height.
    void initPositions(float height);
    // Grows (or shrinks) the rows and keeps the ceiling bar on the top edge; neither the layer nor its
    // bubbles move.
    void updateRow(int rowCount);
    // The centre of a cell in layer coordinates; the cell must lie inside the grid.
    engine::Vec2 getRowColumnPosition(int row, int col) const;

    void enableBackAction(float duration, float speed);
    void disableBackAction();
    void stepBackAction(float dt);
    bool isBackActionOn() const { return _backActionOn; }

    int getRowCount() const { return _rowCount; }
    const std::vector<engine::Vec2>& getRowOrigins() const { return _rowOrigins; }
    int getTrapMoveCount() const { return _trapMoveCount; }
    void setTrapMoveCount(int count) { _trapMoveCount = count; }
    float getElapsedTime() const { return _elapsedTime; }
    void setElapsedTime(float time) { _elapsedTime = time; }
    float getTotalTime() const { return _totalTime; }
    void setTotalTime(float time) { _totalTime = time; }

private:
    void addCeilingBar(float height);

    int _trapMoveCount = 0;
    int _rowCount = 0;
    std::vector<engine::Vec2> _rowOrigins;
    // The ceiling bar's sprites, children of the layer.
    std::vector<engine::Node*> _ceiling;
    bool _backActionOn = false;
    float _elapsedTime = 0.0f;
    float _totalTime = 0.0f;
    float _backSpeed = 0.0f;
};
