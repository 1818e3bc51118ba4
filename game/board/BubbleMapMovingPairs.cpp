// World 2's moving pairs: the timer, the choice of the two cells, and what a shot or an arrow does
// to one of them.
#include "board/BubbleMap.h"


#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/CollisionManager.h"
#include "board/SharedRandom.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "replay/LevelRecorder.h"
#include "resources/Catalogues.h"
#include "toolkit/KxAnimationSprite.h"
#include "toolkit/KxTimer.h"

namespace {

// Puts pairs of linked moving bubbles on the World2 board and resolves a shot or an arrow that
// meets one. The timer leads to createPairMoveBubbles, which asks getPairEmptyPos for two cells
// and enters both bubbles in the layer, the index, the grid and mMovingBubbles. That list is the
// shared state: while it holds a bubble, checkMovingPairTimer makes no new pair, and a hit updates
// it before bubbles are burst or freed.
constexpr int kNeighbourCount = 6;
constexpr float kMovePairPeriod = 40.0f;
constexpr size_t kMinPairCandidates = 4;
constexpr int kPairDraws = 7;
constexpr float kPairGrowTime = 0.2f;
constexpr float kTransferScale = 0.3f;
constexpr float kTransferScaleTime = 0.2f;
constexpr float kBurstInterval = 0.1f;

} // namespace

void BubbleMap::startMovingPairTimer() {
    if (mGameType != World2 || mMoveTimer != nullptr) {
        return;
    }
    mMoveTimer = KxTimer::createKxTimer(kMovePairPeriod);
    addChild(mMoveTimer);
    mMoveTimer->_callback = [this](KxTimer*) {
        engine::log("创建位移球.....");
        createPairMoveBubbles();
    };
    mMoveTimer->startTimer();
}

void BubbleMap::checkMovingPairTimer() {
    if (mMoveTimer != nullptr && mMovingBubbles.empty() && mMoveTimer->isTimeOut()) {
        mMoveTimer->execute();
    }
}

bool BubbleMap::hasOccupiedNeighbour(const Pos& cell) const {
    Pos around[kNeighbourCount];
    getAroundPos(around, cell.row, cell.col);
    for (const Pos& pos : around) {
        if (mCollisionManager->get(pos) == CollisionManager::kOccupied) {
            return true;
        }
    }
    return false;
}

bool BubbleMap::getPairEmptyPos(Pos* out) {
    // With mMinRowIndex at 5 the search starts in row 6, with 0 in row 2, and row mMaxRowIndex
    // itself is left out.
    const int first = mMinRowIndex > 0 ? mMinRowIndex + 1 : 2;
    std::vector<Pos> candidates;
    for (int row = first; row < mMaxRowIndex; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (mCollisionManager->get(row, col) != CollisionManager::kOccupied) {
                candidates.emplace_back(row, col);
            }
        }
    }
    // Restarts the random sequence before the candidates are counted, so it restarts even when no
    // pair is placed. The lrand48 draws in dropBubble come from the same sequence.
    srand48(static_cast<long>(LevelRecorder::levelClockSeconds()));
    if (candidates.size() < kMinPairCandidates) {
        return false;
    }
    size_t a = 0;
    bool found = false;
    for (int draw = 1; draw <= kPairDraws && !found; ++draw) {
        a = randomIndex(candidates.size());
        // The seventh draw is made but not accepted, so six draws can find a cell. If none of them
        // touches an occupied cell, no pair is placed this time.
        found = draw < kPairDraws && hasOccupiedNeighbour(candidates[a]);
    }
    if (!found) {
        return false;
    }
    size_t b = 0;
    found = false;
    for (int draw = 1; draw <= kPairDraws && !found; ++draw) {
        b = randomIndex(candidates.size());
        found = draw < kPairDraws && b != a && pairPartnerFits(candidates[a], candidates[b]);
    }
    if (!found) {
        return false;
    }
    out[0] = candidates[a];
    out[1] = candidates[b];
    return true;
}

// The second cell keeps away from the first: not beside it, not in its row, and held by a bubble
// outside the first cell's row and column.
bool BubbleMap::pairPartnerFits(const Pos& a, const Pos& b) const {
    Pos around[kNeighbourCount];
    getAroundPos(around, b.row, b.col);
    if (b.row == a.row || posInVector(std::vector<Pos>(around, around + kNeighbourCount), a)) {
        return false;
    }
    for (const Pos& pos : around) {
        // With the first cell at (6, 3), an occupied neighbour at (7, 5) counts, while one at (7,
        // 3) shares the column and does not.
        if (mCollisionManager->get(pos) == CollisionManager::kOccupied && pos.row != a.row &&
            pos.col != a.col) {
            return true;
        }
    }
    return false;
}

void BubbleMap::createPairMoveBubbles() {
    // If no cells are found the list stays empty, which lets checkMovingPairTimer try again.
    mMovingBubbles.clear();
    Pos cells[2];
    if (!getPairEmptyPos(cells)) {
        return;
    }
    for (const Pos& cell : cells) {
        Bubble* bubble = mBubbleManager->createBubble(Move);
        bubble->setPos(cell);
        bubble->setPosition(mBubbleLayer->getRowColumnPosition(cell.row, cell.col));
        bubble->setScale(0.2f);
        mBubbleLayer->addChild(bubble, 0);
        addBubbleToIndex(cell, bubble);
        mCollisionManager->add(cell);
        mMovingBubbles.push_back(bubble);
    }
    for (Bubble* bubble : mMovingBubbles) {
        // This growth is a running action, so isBoardAtRest reports false until it ends.
        bubble->runAction(engine::ScaleTo::create(kPairGrowTime, 1.0f));
    }
}

void BubbleMap::processOtherWithMove(Bubble* moving, Bubble* flying) {
    Bubble* partner = nullptr;
    for (Bubble* bubble : mMovingBubbles) {
        if (bubble != moving) {
            partner = bubble;
            break;
        }
    }
    if (partner == nullptr) {
        landInPartnerlessMove(moving, flying);
        return;
    }
    flying->setPosition(moving->getPosition());
    const engine::Vec2 partnerPosition = partner->getPosition();
    // The shot shrinks on the hit bubble, jumps to the partner and grows there. transferToPartner
    // runs 0.4 seconds later with these raw pointers, so both moving bubbles have to live until
    // then.
    flying->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kTransferScaleTime, kTransferScale),
        engine::CallFunc::create([flying, partnerPosition]() { flying->setPosition(partnerPosition); }),
        engine::ScaleTo::create(kTransferScaleTime, 1.0f),
        engine::CallFunc::create(
            [this, moving, partner, flying]() { transferToPartner(moving, partner, flying); })));
}

void BubbleMap::transferToPartner(Bubble* moving, Bubble* partner, Bubble* flying) {
    Pos partnerCell = partner->getPos();
    const engine::Vec2 partnerPosition = partner->getPosition();
    // Emptied before getHangPos: with the pair still listed, a falling partner would make
    // takeMovingPartners add the hit bubble's cell to the burst a second time.
    mMovingBubbles.clear();
    std::vector<Pos> burst{moving->getPos()};
    std::vector<Pos> hang;
    getHangPos(hang, burst);
    const bool partnerFalls = posInVector(hang, partnerCell);
    eliminatSameAndHangBubbles(burst, hang, false);
    if (KxAnimationSprite* sprite =
            KxAnimationSprite::createKxAnimationSprite(INGAMES.ball_1_dismiss, 4, 2)) {
        sprite->setPosition(partnerPosition + mBubbleLayer->getPosition());
        addChild(sprite);
        sprite->animationOnce(kBurstInterval,
                              [](KxAnimationSprite* finished) { finished->removeFromParent(); });
    }
    // A partner that was cut off has been dropped by the elimination above; one that still hangs
    // is removed here. Either way its cell is free when preProcss gets the shot.
    if (!partnerFalls) {
        // The shot takes the cell over.
        removeFromBubbles(partner);
        mCollisionManager->remove(partnerCell);
        mBubbleManager->freeBubble(partner);
    }
    preProcss(flying, partnerCell);
}

// A moving bubble without a partner bursts like a popped bubble and the shot takes its cell.
void BubbleMap::landInPartnerlessMove(Bubble* moving, Bubble* flying) {
    // The cell is copied and the bubble taken off the pair list before popTouchedBubble, so
    // neither step depends on the bubble once it is popped.
    Pos cell = moving->getPos();
    std::erase(mMovingBubbles, moving);
    playNormalBubbleExplodAnimation(moving);
    popTouchedBubble(moving);
    preProcss(flying, cell);
}

void BubbleMap::processArrowWithMove(Bubble* moving, Bubble* arrow) {
    std::vector<Pos> burst;
    for (Bubble* bubble : mMovingBubbles) {
        burst.push_back(bubble->getPos());
    }
    // The pair's cells are already in burst; an empty list keeps getHangPos from adding them again
    // when another moving bubble falls.
    mMovingBubbles.clear();
    // A moving bubble outside the pair (placed by a level file) goes as well.
    if (!posInVector(burst, moving->getPos())) {
        burst.push_back(moving->getPos());
    }
    std::vector<Pos> hang;
    getHangPos(hang, burst);
    eliminatSameAndHangBubbles(burst, hang, false);
    playArrowBubbleExplodAnimation(arrow);
    // The arrow is used up here: it is freed rather than passed to preProcss, so it takes no cell.
    mBubbleManager->freeBubble(arrow);
}
