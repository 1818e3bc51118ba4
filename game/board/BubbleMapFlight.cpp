// Flight and landing: the contact tests of a flying bubble, the snap into its cell and the hand-over
// to the rule of its kind.
#include "board/BubbleMap.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "app/Constants.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/CollisionManager.h"
#include "engine/base/Log.h"
#include "matching/Combo.h"
#include "storage/KxConfig.h"
#include "storage/KxException.h"
#include "toolkit/KxAnimationSprite.h"

namespace {

constexpr int kNeighbourCount = 6;
// Multiplied by the velocity to get the look-ahead distance: at a velocity of 1000 the probe lies
// 20 units in front of the bubble.
constexpr float kFlightStep = 0.02f;
constexpr float kHitDistance = 53.0f;
constexpr float kLeftmostCentre = 45.0f;
constexpr float kRightmostCentre = 675.0f;
constexpr float kBombBurstInterval = 0.06f;
constexpr float kBombBurstScale = 3.0f;

// Relies on the liquid kinds having consecutive values from Liquid1 to Liquid7. A kind inserted
// between them would count as liquid too.
bool isLiquidType(int type) {
    return type >= Liquid1 && type <= Liquid7;
}

float clampToWalls(float x) {
    return std::clamp(x, kLeftmostCentre, kRightmostCentre);
}

// Compares squared distances, which avoids a square root. Offsets of 30 and 40 give 2500, within
// the limit of 2809, while 40 and 40 give 3200 and miss.
bool withinContact(const Bubble* bubble, float x, float y) {
    const float dx = bubble->getPositionX() - x;
    const float dy = bubble->getPositionY() - y;
    return dx * dx + dy * dy <= kHitDistance * kHitDistance;
}

} // namespace

// For a shot that leaves the board without landing. It was never entered in the index or the
// collision grid, so freeing it is enough before the next shot is made ready.
void BubbleMap::discardFlyingBubble(Bubble* flying) {
    mCombo->_burstThisShot = false;
    flying->unscheduleUpdate();
    mBubbleManager->freeBubble(flying);
    shooting2ReadyShoot();
}

void BubbleMap::checkEntermaintCollision(Bubble* flying) {
    // The cell under the bubble's present position. It narrows the arrow's search by column, and
    // for other kinds it is the cell they land in.
    Pos cell = computeFitPos(flying->getPositionX(), flying->getPositionY());
    if (flying->getType() == Arrow) {
        // An arrow takes no cell, so it is tested against the indexed bubbles themselves. At most
        // one hit is handled per call: the return also ends the walk over mBubbles, which handling
        // a hit may change.
        for (const BubbleIndex::Entry& entry : mBubbles) {
            Bubble* hit = entry.bubble;
            if (entry.pos.row < mMinRowIndex || entry.pos.row > mMaxRowIndex ||
                std::abs(entry.pos.col - cell.col) > 1 ||
                !withinContact(hit, flying->getPositionX(), flying->getPositionY())) {
                continue;
            }
            if (hit->getType() == Air) {
                processAir(hit);
            } else if (hit->getType() == Coin) {
                processCoin(hit);
            } else if (hit->getType() == Key) {
                engine::log("在这里处理的 钥匙球......");
                // The arrow is stopped and freed before the win starts, because it is not in the
                // index and the win's clearing of mBubbles would not reach it.
                flying->unscheduleUpdate();
                mBubbleManager->freeBubble(flying);
                entermainGameWin(hit);
            } else {
                mCombo->_burstThisShot = false;
                processArrow(flying, hit);
                shooting2ReadyShoot();
            }
            return;
        }
        return;
    }

    // Cleared on each check so that a bubble touched earlier cannot be taken for the one that
    // stops this shot.
    mTouchedBubble = nullptr;
    EProcessType type = ProcessLand;
    // Contact is tested first, and the look-ahead runs just when contact did not stop the bubble.
    // Both leave type at ProcessLand for an ordinary landing and set ProcessHandled when another
    // rule has taken the shot over, in which case nothing more is done here.
    if (!motionCollisionWithAround(cell, flying, &type) && !stopsAhead(flying, &type)) {
        // The layer's position turns the bubble's height into board space. The shot is given up
        // once its lower edge has reached the board's top, when it is wholly outside.
        const float bottom = flying->getPositionY() + mBubbleLayer->getPositionY() - kBubbleRadius;
        if (bottom >= kBoardTop) {
            discardFlyingBubble(flying);
        }
        return;
    }
    if (type == ProcessLand) {
        flying->unscheduleUpdate();
        preProcss(flying, cell);
    } else if (type == ProcessEnd) {
        shooting2ReadyShoot();
    }
}

// The look-ahead one step on: true when the bubble stops where it is.
bool BubbleMap::stopsAhead(Bubble* flying, EProcessType* type) {
    // Clamped because the step may carry the centre past a side wall, where there is no column:
    // 670 plus a step of 20 becomes 675, not 690.
    const float x = clampToWalls(flying->getPositionX() + flying->getVelocityX() * kFlightStep);
    const float y = flying->getPositionY() + flying->getVelocityY() * kFlightStep;
    // Looks at the single cell the probe falls in, with no distance test. A bubble that stops the
    // shot here makes it land in its current cell, not in the probed one.
    Bubble* ahead = findBubble(computeFitPos(x, y));
    if (ahead == nullptr) {
        return false;
    }
    const int kind = ahead->getType();
    if (kind == Air) {
        processAir(ahead);
        return false;
    }
    if (kind == Coin) {
        processCoin(ahead);
        return false;
    }
    // A bomb stops at liquid and goes off from its landing cell. Other shots apply the liquid's
    // rule and fly on.
    if (isLiquidType(kind)) {
        if (flying->getType() == Bomb) {
            mTouchedBubble = ahead;
            return true;
        }
        processLiquid(ahead, flying);
        return false;
    }
    // The flight is stopped before the moving bubble's rule runs, and ProcessHandled keeps the
    // caller from also landing the shot.
    if (kind == Move) {
        flying->unscheduleUpdate();
        processOtherWithMove(ahead, flying);
        *type = ProcessHandled;
        return true;
    }
    // Three outcomes: Colorful and Magic act on the trap and fly on, a coloured shot is handed to
    // the trap's rule, and other kinds such as a bomb stop and land normally.
    if (kind == Trap) {
        if (flying->getType() == Colorful || flying->getType() == Magic) {
            processColorOrMaigcWithTrap(ahead);
            return false;
        }
        if (isColorType(flying->getType())) {
            mCombo->_burstThisShot = false;
            flying->unscheduleUpdate();
            processNormalWithTrap(ahead, flying);
            *type = ProcessHandled;
        }
        return true;
    }
    return true;
}

bool BubbleMap::motionCollisionWithAround(Pos& cell, Bubble* flying, EProcessType* type) {
    // Row 0 is the ceiling, where a shot sticks without needing a neighbour, so no touched bubble
    // is recorded.
    if (cell.row == 0) {
        mTouchedBubble = nullptr;
        return true;
    }
    Pos around[kNeighbourCount];
    getAroundPos(around, cell.row, cell.col);
    for (const Pos& at : around) {
        // Looked up only now: a pop earlier in this loop may have burst or dropped this neighbour.
        Bubble* near = findBubble(at);
        // Neighbours in rows before mMinRowIndex are ignored, and being in an adjacent cell is not
        // enough: the centres must also be within contact distance.
        if (near == nullptr || at.row < mMinRowIndex ||
            !withinContact(near, flying->getPositionX(), flying->getPositionY())) {
            continue;
        }
        const int kind = near->getType();
        // Air, coins and liquid do not end the loop, so a single call can pop several neighbours
        // before one of them stops the shot.
        if (kind == Air) {
            processAir(near);
        } else if (kind == Coin) {
            processCoin(near);
        } else if (isLiquidType(kind)) {
            if (flying->getType() == Bomb) {
                mTouchedBubble = near;
                return true;
            }
            processLiquid(near, flying);
        } else if (kind == Move) {
            flying->unscheduleUpdate();
            processOtherWithMove(near, flying);
            *type = ProcessHandled;
            return true;
        } else if (kind == Trap) {
            if (flying->getType() == Colorful || flying->getType() == Magic) {
                processColorOrMaigcWithTrap(near);
                continue;
            }
            if (isColorType(flying->getType())) {
                mCombo->_burstThisShot = false;
                flying->unscheduleUpdate();
                processNormalWithTrap(near, flying);
                *type = ProcessHandled;
                return true;
            }
            mTouchedBubble = near;
            return true;
        } else {
            mTouchedBubble = near;
            return true;
        }
    }
    return false;
}

// The free cell closest to the launcher, searching outward from an occupied cell.
Pos BubbleMap::freeCellNear(const Pos& cell) const {
    // The launcher is moved into the layer's space to compare with cell centres. With the layer at
    // height 500, a launcher at height 200 becomes -300.
    const engine::Vec2 launcher{kLauncherPos.x, kLauncherPos.y - mBubbleLayer->getPositionY()};
    std::deque<Pos> queue{cell};
    std::vector<Pos> seen{cell};
    while (!queue.empty()) {
        // Fixed before new cells are queued, so each pass covers exactly one ring. A free cell in
        // a nearer ring wins even if one further out lies closer to the launcher.
        const size_t ringSize = queue.size();
        bool found = false;
        Pos best;
        float bestDistance = 0.0f;
        for (size_t i = 0; i < ringSize; ++i) {
            const Pos from = queue.front();
            queue.pop_front();
            Pos around[kNeighbourCount];
            getAroundPos(around, from.row, from.col);
            for (const Pos& next : around) {
                if (!isValidPos(next) || posInVector(seen, next)) {
                    continue;
                }
                seen.push_back(next);
                // Occupied cells are queued too, which lets the search pass through a solid
                // cluster to the free cells beyond it.
                queue.push_back(next);
                // The index and the collision grid must both call the cell free, the same two
                // tests preProcss makes before it lands a bubble.
                if (findBubble(next) != nullptr ||
                    mCollisionManager->get(next) == CollisionManager::kOccupied) {
                    continue;
                }
                const engine::Vec2 centre = mBubbleLayer->getRowColumnPosition(next.row, next.col);
                const float distance = (centre.x - launcher.x) * (centre.x - launcher.x) +
                                       (centre.y - launcher.y) * (centre.y - launcher.y);
                if (!found || distance < bestDistance) {
                    found = true;
                    best = next;
                    bestDistance = distance;
                }
            }
        }
        if (found) {
            return best;
        }
    }
    // Reached when no free cell can be found on the board. The caller then gets back the occupied
    // cell it started from.
    return cell;
}

void BubbleMap::preProcss(Bubble* flying, Pos& cell) {
    if (findBubble(cell) != nullptr || mCollisionManager->get(cell) == CollisionManager::kOccupied) {
        // The exception object is built but not thrown, so control goes on and the shot is moved
        // to a free cell. As cell is a reference, the caller's copy changes as well.
        KxException("BubbleMap::preProcss: the landing cell already holds a bubble");
        cell = freeCellNear(cell);
    }
    addBubbleToIndex(cell, flying);
    // From here the shot counts as a board bubble: extendMap no longer finds it by the flying tag
    // and places it by its row and column through mBubbles.
    flying->setTag(kLandedBubbleTag);
    flying->setPos(cell);
    mCollisionManager->add(cell);
    flying->setPosition(mBubbleLayer->getRowColumnPosition(cell.row, cell.col));
    showAroundBallAnimation(flying, 0.0f, cell);

    Bubble* around[kNeighbourCount];
    getAroundBubbles(around, cell);
    for (Bubble* near : around) {
        // A key beside the landing cell wins at once, before the shot's own rule. A bomb's burst
        // is therefore played here, since processBomb is skipped. The landed shot is already
        // indexed, so the win clears it with the rest.
        if (near != nullptr && near->getType() == Key && near->getPos().row >= mMinRowIndex) {
            if (flying->getType() == Bomb) {
                playBombBurst(flying);
            }
            entermainGameWin(near);
            return;
        }
    }

    EProcessType type = ProcessLand;
    // The next shot is made ready here for Bomb and Arrow, and for Colorful and the default kinds
    // if their rule leaves type at ProcessLand. Any other value means that the rule has taken over
    // the rest of the turn. Magic gets no hand-over at this point.
    switch (flying->getType()) {
    case Bomb:
        processBomb(flying);
        shooting2ReadyShoot();
        break;
    case Colorful:
        processColorful(flying, around, &type);
        if (type == ProcessLand) {
            shooting2ReadyShoot();
        }
        break;
    case Magic:
        processMagic(flying, around);
        break;
    case Arrow:
        engine::log("i am arrow bubble,please check....");
        shooting2ReadyShoot();
        break;
    default:
        processNormal(flying, around, &type);
        // The sticking sound belongs to a shot that simply stayed where it landed, so it is
        // skipped when processNormal changed the type.
        if (type == ProcessLand) {
            KxConfig::getConfig()->playSound(kSoundStick);
            shooting2ReadyShoot();
        }
        break;
    }
}

// Purely visual: without the picture the bomb's effect on the board is unchanged. The burst hangs
// on the layer, so it survives the bomb being freed, and removes itself after one run.
void BubbleMap::playBombBurst(Bubble* bomb) {
    KxAnimationSprite* burst = KxAnimationSprite::createKxAnimationSprite("bomb_ball_animation.png", 3, 3, 9);
    if (burst == nullptr) {
        return;
    }
    burst->setPosition(bomb->getPosition());
    burst->setScale(kBombBurstScale);
    mBubbleLayer->addChild(burst);
    burst->animationOnce(kBombBurstInterval,
                         [](KxAnimationSprite* finished) { finished->removeFromParent(); });
}
