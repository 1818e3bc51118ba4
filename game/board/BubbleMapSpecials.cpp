// Special bubbles: the same-colour collection of the magic and the fill bubble's repaint.
#include "board/BubbleMap.h"

#include <algorithm>

#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/CollisionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "matching/Combo.h"
#include "matching/SameBubbles.h"

namespace {

constexpr int kNeighbourCount = 6;
constexpr float kGrowTime = 0.2f;

// Kinds a fill bubble does not repaint: stones, and air to move.
bool keepsItsKind(int type) {
    return type == Stone || (type >= Air && type <= Move);
}

void removeHat(Bubble* bubble) {
    if (bubble->getType() >= Fill1 && bubble->getType() <= Fill7) {
        bubble->removeChildByTag(Bubble::kHatTag);
    }
}

}  // namespace

void BubbleMap::getBombAroundBubbles(Bubble** out, int row, int col) const {
    getAroundBubbles(out, row, col);
    const int x = col - (row % 2 == 0 ? 1 : 0);
    const Pos ring[] = {Pos(row - 2, col - 1), Pos(row - 2, col), Pos(row - 2, col + 1), Pos(row + 2, col - 1),
                        Pos(row + 2, col),     Pos(row + 2, col + 1), Pos(row, col - 2),   Pos(row, col + 2),
                        Pos(row - 1, x - 1),   Pos(row - 1, x + 2),   Pos(row + 1, x - 1), Pos(row + 1, x + 2)};
    for (int i = 0; i < 12; ++i) {
        out[kNeighbourCount + i] = findBubble(ring[i]);
    }
}

void BubbleMap::collectVisibleBubblesByType(std::vector<Pos>& list, Bubble* source) {
    for (const BubbleIndex::Entry& entry : mBubbles) {
        if (entry.bubble != source && isActive(entry.pos) && SameBubbles::isLinkedSame(source, entry.bubble)) {
            list.push_back(entry.pos);
        }
    }
}

void BubbleMap::fillBubbles(Bubble* fill) {
    const int color = fill->getType() - 8;
    const Pos fillCell = fill->getPos();
    Pos around[kNeighbourCount];
    getAroundPos(around, fillCell.row, fillCell.col);
    for (const Pos& cell : around) {
        Bubble* bubble = findBubble(cell);
        if (bubble != nullptr) {
            if (keepsItsKind(bubble->getType())) {
                continue;
            }
            removeHat(bubble);
            mBubbleManager->changeBubble(color, bubble);
            bubble->setScale(0.2f);
        } else if (isValidPos(cell) && !isOccupied(cell)) {
            bubble = mBubbleManager->createBubble(static_cast<BubbleType>(color));
            bubble->setPos(cell);
            bubble->setPosition(mBubbleLayer->getRowColumnPosition(cell.row, cell.col));
            mBubbleLayer->addChild(bubble, 0);
            addBubbleToIndex(cell, bubble);
            mCollisionManager->add(cell);
            bubble->setScale(0.3f);
        } else {
            continue;
        }
        ++_fillPending;
        bubble->runAction(engine::Sequence::create(engine::ScaleTo::create(kGrowTime, 1.0f),
                                                   engine::CallFunc::create([this, fillCell]() { onFillGrown(fillCell); })));
    }
    removeHat(fill);
    mBubbleManager->changeBubble(color, fill);
    if (_fillPending == 0) {
        shooting2ReadyShoot();
    }
}

void BubbleMap::onFillGrown(Pos fillCell) {
    if (--_fillPending > 0) {
        return;
    }
    std::vector<Pos> group;
    getSameAndColorfulPos(group, fillCell);
    const bool withColorful = std::any_of(group.begin(), group.end(), [this](const Pos& cell) {
        Bubble* bubble = findBubble(cell);
        return bubble != nullptr && bubble->getType() == Colorful;
    });
    if (withColorful) {
        std::vector<Pos> hang;
        getHangPos(hang, group);
        mCombo->_burstThisShot = true;
        eliminatSameAndHangBubbles(group, hang, false);
    }
    shooting2ReadyShoot();
}
