/*
 * Follows a shot in small time steps to find where it would end, without changing the board. trace
 * moves the shot, bounces it off the walls and asks touchesAround and then stopsAhead whether it
 * stops; both leave it to passesThrough to decide if a bubble gives way. Bubbles that would vanish
 * on the way are kept in mPopped, which the later steps of the same trace treat as holes. Arrows
 * take their own path through traceArrow. The layer height and row limits are read at
 * construction, so a tracer must not outlive a move of the board.
 */
#include "levels/ShotTracer.h"

#include <algorithm>
#include <cmath>

#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "board/CollisionManager.h"

namespace {

constexpr engine::Vec2 kBasePoint{360.0f, 70.0f};
constexpr float kLauncherRadius = 130.0f;
constexpr float kStepTime = 0.02f;
constexpr float kLeftWall = 13.5f;
constexpr float kRightWall = 706.5f;
constexpr float kLeftmostCentre = 45.0f;
constexpr float kRightmostCentre = 675.0f;
// 53 units between centres, squared, so that no root is needed.
constexpr float kHitDistanceSquared = 2809.0f;

float distanceSquared(const Bubble* bubble, const engine::Vec2& at) {
    const float dx = bubble->getPositionX() - at.x;
    const float dy = bubble->getPositionY() - at.y;
    return dx * dx + dy * dy;
}

bool isLiquid(BubbleType type) {
    return type >= Liquid1 && type <= Liquid7;
}

} // namespace

ShotTracer::ShotTracer(BubbleMap* board)
    : mBoard(board), mLayerY(board->getBubbleLayer()->getPositionY()), mMinRow(board->getMinRowIndex()),
      mMaxRow(board->getMaxRowIndex()) {}

ShotTrace ShotTracer::trace(const engine::Vec2& aimPoint, BubbleType shooter) const {
    // The launcher turns toward the aim point; the shot leaves from its tip toward the same point.
    const float theta = std::atan2(aimPoint.y - kBasePoint.y, aimPoint.x - kBasePoint.x);
    const engine::Vec2 tip{kBasePoint.x + kLauncherRadius * std::cos(theta),
                           kBasePoint.y + kLauncherRadius * std::sin(theta)};
    const float flight = std::atan2(aimPoint.y - tip.y, aimPoint.x - tip.x);
    engine::Vec2 step{kShotSpeed * std::cos(flight) * kStepTime, kShotSpeed * std::sin(flight) * kStepTime};
    // Bubbles are placed relative to the layer, so the shot is moved into the same coordinates;
    // only y differs.
    engine::Vec2 at{tip.x, tip.y - mLayerY};
    // Without this, bubbles popped by an earlier candidate would be missing for this one.
    mPopped.clear();
    if (shooter == Arrow) {
        return traceArrow(at, step);
    }
    ShotTrace trace;
    trace.lands = shooter;
    for (int i = 0; i < kMaxSteps; ++i) {
        engine::Vec2 next = at + step;
        // A bounce turns the sideways step and puts the shot at the outermost centre, so it cannot
        // stay in the wall and turn again; the height still advances by a full step.
        if (next.x + kBubbleRadius > kRightWall) {
            step.x = -step.x;
            next.x = kRightmostCentre;
        } else if (next.x - kBubbleRadius < kLeftWall) {
            step.x = -step.x;
            next.x = kLeftmostCentre;
        }
        at = next;
        const Pos cell = mBoard->computeFitPos(at.x, at.y);
        if (touchesAround(cell, at, trace)) {
            return trace;
        }
        // Looks one step on: if that cell is taken, the shot stops in the cell it is in now, not
        // in the taken one.
        const engine::Vec2 ahead{std::clamp(at.x + step.x, kLeftmostCentre, kRightmostCentre), at.y + step.y};
        if (stopsAhead(mBoard->computeFitPos(ahead.x, ahead.y), trace)) {
            trace.cell = cell;
            return trace;
        }
        // Back in screen coordinates, the shot's lower edge has passed the board's top.
        if (at.y + mLayerY - kBubbleRadius >= kBoardTop) {
            break;
        }
    }
    // Running out of kMaxSteps ends here too.
    trace.end = ShotTrace::End::Leaves;
    return trace;
}

bool ShotTracer::touchesAround(const Pos& cell, const engine::Vec2& at, ShotTrace& trace) const {
    // Row 0 holds a shot without any neighbour.
    if (cell.row == 0) {
        trace.end = ShotTrace::End::Sticks;
        trace.cell = cell;
        return true;
    }
    Pos around[6];
    BubbleMap::getAroundPos(around, cell.row, cell.col);
    for (const Pos& p : around) {
        Bubble* bubble = mBoard->isValidPos(p) ? mBoard->findBubble(p) : nullptr;
        // The distance is tested before passesThrough, because that call pops bubbles and must
        // only see those really touched.
        if (bubble == nullptr || p.row < mMinRow || distanceSquared(bubble, at) > kHitDistanceSquared) {
            continue;
        }
        if (passesThrough(p, trace)) {
            continue;
        }
        // passesThrough may just have marked the shot as trapped, and that has to survive.
        trace.end = trace.end == ShotTrace::End::Trapped ? trace.end : ShotTrace::End::Sticks;
        trace.cell = cell;
        return true;
    }
    return false;
}

bool ShotTracer::stopsAhead(const Pos& cell, ShotTrace& trace) const {
    if (!mBoard->isValidPos(cell) || mBoard->findBubble(cell) == nullptr || passesThrough(cell, trace)) {
        return false;
    }
    if (trace.end != ShotTrace::End::Trapped) {
        trace.end = ShotTrace::End::Sticks;
    }
    return true;
}

// Air and coin pop, liquid recolours the shot (and stops a bomb), a trap swallows a colour and is
// popped by a colourful or magic shot.
bool ShotTracer::passesThrough(const Pos& cell, ShotTrace& trace) const {
    // The board still holds bubbles popped during this trace, so the list has to be asked first.
    if (std::find(mPopped.begin(), mPopped.end(), cell) != mPopped.end()) {
        return true;
    }
    const BubbleType kind = mBoard->findBubble(cell)->getType();
    if (kind == Air || kind == Coin) {
        pop(cell);
        // Only air and coins are counted; liquids and traps pop without earning the scorer's
        // bonus.
        ++trace.popped;
        return true;
    }
    if (isLiquid(kind) && trace.lands != Bomb) {
        pop(cell);
        // Colour 3 gives Normal1 + 2. From here on the tests see the new colour, not the kind that
        // was fired.
        trace.lands = static_cast<BubbleType>(Normal1 + colorOf(kind) - 1);
        return true;
    }
    if (kind == Trap && (trace.lands == Colorful || trace.lands == Magic)) {
        pop(cell);
        return true;
    }
    if (kind == Trap && isColorType(trace.lands)) {
        // Only marks the end; the false below is what makes the caller stop the shot.
        trace.end = ShotTrace::End::Trapped;
    }
    return false;
}

// The popped bubble goes, and with it whatever no longer hangs from the top visible row.
void ShotTracer::pop(const Pos& cell) const {
    // Listed before the search, or the popped bubble would still hold up its neighbours.
    mPopped.push_back(cell);
    std::vector<Pos> held;
    for (int col = 0; col < columnsInRow(mMinRow); ++col) {
        if (standsAt(Pos(mMinRow, col))) {
            held.emplace_back(mMinRow, col);
        }
    }
    // held is both the result and the queue, and it grows inside the loop, so it is walked by
    // index.
    for (size_t i = 0; i < held.size(); ++i) {
        Pos around[6];
        BubbleMap::getAroundPos(around, held[i].row, held[i].col);
        for (const Pos& p : around) {
            if (standsAt(p) && std::find(held.begin(), held.end(), p) == held.end()) {
                held.push_back(p);
            }
        }
    }
    for (const BubbleIndex::Entry& entry : mBoard->getBubbleIndex()) {
        if (standsAt(entry.pos) && std::find(held.begin(), held.end(), entry.pos) == held.end()) {
            // Adding to the list while looping is fine because held is already complete; what
            // falls also stops being an obstacle.
            mPopped.push_back(entry.pos);
        }
    }
}

bool ShotTracer::standsAt(const Pos& cell) const {
    return cell.row >= mMinRow && mBoard->getCollisionManager()->get(cell) == CollisionManager::kOccupied &&
           std::find(mPopped.begin(), mPopped.end(), cell) == mPopped.end();
}

// An arrow does not bounce: it flies on past the side walls until it is wholly outside 0 to 720 or
// above the top.
ShotTrace ShotTracer::traceArrow(engine::Vec2 at, const engine::Vec2& step) const {
    ShotTrace trace;
    trace.lands = Arrow;
    for (int i = 0; i < kMaxSteps; ++i) {
        if (at.y + mLayerY - kBubbleRadius >= kBoardTop || at.x + kBubbleRadius <= 0.0f ||
            at.x - kBubbleRadius >= 720.0f) {
            break;
        }
        at = at + step;
        const Pos cell = mBoard->computeFitPos(at.x, at.y);
        for (const BubbleIndex::Entry& entry : mBoard->getBubbleIndex()) {
            const Pos& p = entry.pos;
            // The row and column limits skip most bubbles before the distance is worked out.
            if (p.row < mMinRow || p.row > mMaxRow || std::abs(p.col - cell.col) > 1 ||
                distanceSquared(entry.bubble, at) > kHitDistanceSquared) {
                continue;
            }
            const BubbleType kind = entry.bubble->getType();
            if (kind == Air || kind == Coin) {
                // Air and coins do not stop an arrow, and unlike in trace they are not popped or
                // counted.
                continue;
            }
            trace.end = ShotTrace::End::Hits;
            trace.cell = p;
            return trace;
        }
    }
    trace.end = ShotTrace::End::Leaves;
    return trace;
}
