// Bubbles a flying bubble touches on its way: air, coin and liquid pops, the trap, and the ripple a
// landing sends through its neighbours.
#include "board/BubbleMap.h"

#include <cmath>

#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/StableMath.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kNeighbourCount = 6;
// Must match the number of entries getBombAroundBubbles writes, six direct neighbours and twelve
// around them.
constexpr int kRippleRange = 18;
constexpr float kRippleNear = 12.0f;
constexpr float kRippleFar = 6.0f;
constexpr float kRippleTime = 0.15f;
constexpr float kTrapDrop = 60.0f;
constexpr float kTrapSinkTime = 0.6f;
// The lean has two steps of this length, together 0.6 s, so leaning bubbles arrive along with the
// sinking ones.
constexpr float kTrapLeanTime = 0.3f;
constexpr float kTrapLean = 0.6f;
constexpr int kTrapRings = 7;

// Cube coordinates of a cell on the grid whose odd rows are shifted right.
struct Cube {
    int x;
    int z;
};

// Takes out the half-cell shift of the rows. Row 3, column 4 gives x = 4 - (3 - 1) / 2 = 3 and z =
// 3, and toCell returns 3 + 1 = 4 for the column. Using row & 1 keeps the division exact for
// negative rows too.
Cube toCube(int row, int col) {
    return {col - (row - (row & 1)) / 2, row};
}

Pos toCell(const Cube& cube) {
    return Pos(cube.z, cube.x + (cube.z - (cube.z & 1)) / 2);
}

} // namespace

// The shared end of the air, coin and liquid pops. They start their effects first, while the
// bubble is still on the board, and this then bursts it alone with whatever it held up.
void BubbleMap::popTouchedBubble(Bubble* bubble) {
    bubble->setConsumed(true);
    std::vector<Pos> burst{bubble->getPos()};
    std::vector<Pos> hang;
    getHangPos(hang, burst);
    eliminatSameAndHangBubbles(burst, hang, false);
}

void BubbleMap::processAir(Bubble* air) {
    playAirBubbleExplodeAnimation(air);
    popTouchedBubble(air);
}

void BubbleMap::processCoin(Bubble* coin) {
    playCoinBubbleExplodeAnimation(coin);
    coin->setConsumed(true);
    playCoinMoveAnimation(coin);
    popTouchedBubble(coin);
}

void BubbleMap::processLiquid(Bubble* liquid, Bubble* flying) {
    mBubbleManager->liquidtoNormal(liquid, flying);
    playLiquidBubbleExplodAnimation(liquid);
    popTouchedBubble(liquid);
}

void BubbleMap::processColorOrMaigcWithTrap(Bubble* trap) {
    std::vector<Pos> burst{trap->getPos()};
    std::vector<Pos> hang;
    getHangPos(hang, burst);
    eliminatSameAndHangBubbles(burst, hang, false);
}

// Everything on the board drops by kTrapDrop in the layer while the layer itself sinks by the same
// amount. The trap's cell and position are copied first, as the trap is eliminated before they are
// used.
void BubbleMap::processNormalWithTrap(Bubble* trap, Bubble* flying) {
    const Pos trapCell = trap->getPos();
    const engine::Vec2 trapPosition = trap->getPosition();
    processColorOrMaigcWithTrap(trap);
    playNormalBubbleExplodAnimation(flying);
    mBubbleManager->freeBubble(flying);

    mBubbleLayer->setTrapMoveCount(0);
    // Has to run before the loop: it marks its bubbles busy, and the loop skips those so that they
    // do not drop twice.
    leanTowardsTrap(trapCell, trapPosition);
    for (const BubbleIndex::Entry& entry : mBubbles) {
        Bubble* bubble = entry.bubble;
        if (bubble->isBusy()) {
            continue;
        }
        if (entry.pos.row >= mMinRowIndex - 2) {
            bubble->runAction(engine::Sequence::create(
                engine::MoveBy::create(kTrapSinkTime, engine::Vec2{0.0f, -kTrapDrop}), trapMoveEnd()));
            bubble->setBusy(true);
            mBubbleLayer->setTrapMoveCount(mBubbleLayer->getTrapMoveCount() + 1);
        } else {
            // Bubbles in lower-numbered rows jump without an animation, but they must drop as
            // well, because the final correction lifts every bubble in the index by the same
            // amount.
            bubble->setPositionY(bubble->getPositionY() - kTrapDrop);
        }
    }
    // The layer's own movement is counted too, so the correction waits for it.
    mBubbleLayer->setTrapMoveCount(mBubbleLayer->getTrapMoveCount() + 1);
    mBubbleLayer->runAction(engine::Sequence::create(
        engine::MoveBy::create(kTrapSinkTime, engine::Vec2{0.0f, -kTrapDrop}), trapMoveEnd()));
}

// The rings around the trap lean towards it, nearer rings further, and settle one drop lower.
void BubbleMap::leanTowardsTrap(const Pos& trapCell, const engine::Vec2& trapPosition) {
    // Sized for the largest ring, 6 * 7 = 42 cells; a smaller ring uses only the front part.
    Pos ring[kNeighbourCount * kTrapRings];
    for (int i = 1; i <= kTrapRings; ++i) {
        getBubblesPos(ring, trapCell.row, trapCell.col, i);
        for (int k = 0; k < kNeighbourCount * i; ++k) {
            const Pos& cell = ring[k];
            Bubble* bubble =
                cell.row >= 0 && cell.col >= 0 && cell.row >= mMinRowIndex ? findBubble(cell) : nullptr;
            if (bubble == nullptr) {
                continue;
            }
            // Dividing by the ring number weakens the pull further out. A bubble 120 left of the
            // trap in ring 2 gets dx = 60 and dy = -30, so it moves by (36, -18) and then by (-36,
            // -42), which adds up to exactly one drop of 60.
            const float dx = (trapPosition.x - bubble->getPositionX()) / static_cast<float>(i);
            const float dy = (trapPosition.y - bubble->getPositionY() - kTrapDrop) / static_cast<float>(i);
            bubble->runAction(engine::Sequence::create(
                engine::MoveBy::create(kTrapLeanTime, engine::Vec2{kTrapLean * dx, kTrapLean * dy}),
                engine::MoveBy::create(kTrapLeanTime,
                                       engine::Vec2{-kTrapLean * dx, -kTrapLean * dy - kTrapDrop}),
                trapMoveEnd()));
            bubble->setBusy(true);
            mBubbleLayer->setTrapMoveCount(mBubbleLayer->getTrapMoveCount() + 1);
        }
    }
}

// Closes each trap movement. A sequence that ends with it must be counted in the layer's trap move
// count when it starts, or the count reaches zero at the wrong time.
engine::CallFuncN* BubbleMap::trapMoveEnd() {
    return engine::CallFuncN::create(
        [this](engine::Node* node) { trapAnimationCallback(node, mBubbleLayer, kTrapDrop); });
}

// Runs for bubbles and for the layer, and the cast tells them apart. The last call moves the layer
// down and the bubbles up by the same drop, so nothing shifts on screen while the bubbles return
// to their grid places within the layer.
void BubbleMap::trapAnimationCallback(engine::Node* node, BubbleLayer* layer, float drop) {
    if (auto* bubble = dynamic_cast<Bubble*>(node)) {
        bubble->setBusy(false);
    }
    engine::log("count : %d", layer->getTrapMoveCount());
    layer->setTrapMoveCount(layer->getTrapMoveCount() - 1);
    if (layer->getTrapMoveCount() != 0) {
        return;
    }
    engine::log("动画完毕后,需要恢复位置..");
    layer->setPositionY(layer->getPositionY() - drop);
    for (const BubbleIndex::Entry& entry : mBubbles) {
        entry.bubble->setPositionY(entry.bubble->getPositionY() + drop);
    }
    shooting2ReadyShoot();
}

// Writes 6 * ring cells, so the array must have that much room. Cells are not checked against the
// board and can be negative. Ring 1 around row 2, column 3 starts at row 3, column 2 and goes on
// to row 3, column 3.
void BubbleMap::getBubblesPos(Pos* out, int row, int col, int ring) {
    // Hex directions in cube coordinates (x, z), walked in turn from the cell `ring` steps down-left.
    static constexpr int kDirections[kNeighbourCount][2] = {{1, 0},  {1, -1}, {0, -1},
                                                            {-1, 0}, {-1, 1}, {0, 1}};
    const Cube centre = toCube(row, col);
    Cube cube{centre.x - ring, centre.z + ring};
    int k = 0;
    for (const auto& direction : kDirections) {
        for (int step = 0; step < ring; ++step) {
            out[k++] = toCell(cube);
            cube.x += direction[0];
            cube.z += direction[1];
        }
    }
}

// Pushes the surrounding bubbles away from the landing cell, most strongly those in line with the
// flight.
void BubbleMap::showAroundBallAnimation(Bubble* landed, float angle, const Pos& cell) {
    const engine::Vec2 centre = mBubbleLayer->getRowColumnPosition(cell.row, cell.col);
    const float alpha = angle * kPi / 180.0f;
    Bubble* around[kRippleRange];
    getBombAroundBubbles(around, cell.row, cell.col);
    for (int i = 0; i < kRippleRange; ++i) {
        if (around[i] == nullptr) {
            continue;
        }
        const engine::Vec2 offset = around[i]->getPosition() - centre;
        const float direction = engine::stable::atan2(offset.y, offset.x);
        // The absolute cosine treats bubbles ahead and behind alike and leaves those square to the
        // flight still. At an angle of 90, a direct neighbour at 60 degrees moves 12 * 0.87, about
        // 10.4, and one at 0 degrees does not move.
        const float strength = std::fabs(engine::stable::cos(alpha - direction)) *
                               (i < kNeighbourCount ? kRippleNear : kRippleFar);
        pushAnimation(around[i], strength * engine::stable::cos(direction),
                      strength * engine::stable::sin(direction), kRippleTime);
    }
    // The landed bubble has no offset from the centre, so it follows the flight angle at full
    // strength.
    pushAnimation(landed, kRippleNear * engine::stable::cos(alpha), kRippleNear * engine::stable::sin(alpha),
                  kRippleTime);
}
