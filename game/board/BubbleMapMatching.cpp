// Match and drop: the group of a landed bubble, what no longer hangs, the bursts and the falls.
#include "board/BubbleMap.h"

#include <cstdlib>
#include <string>

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleManager.h"
#include "board/CollisionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/CharMapLabel.h"
#include "matching/Combo.h"
#include "matching/SameBubbles.h"
#include "overlays/RunningInfoBar.h"
#include "resources/Catalogues.h"
#include "storage/KxConfig.h"
#include "toolkit/KxAnimationSprite.h"
#include "toolkit/KxPhysicsNode.h"

namespace {

// Settles what a landed bubble does to the board: it bursts a group, sets off a magic neighbour,
// starts a fill or just sticks. The landing code collects the burst cells, getHangPos frees them
// in the occupancy grid and finds what has lost its link to the top row, and
// eliminatSameAndHangBubbles then scores, bursts and drops. Grid and index change at different
// times: cells are freed during the search, while the bubbles stay in the index until they are
// eliminated. Bubbles off the index that still have to be freed wait in mDetachedBubbles, where
// tear-down can reach them.
constexpr int kNeighbourCount = 6;
constexpr size_t kMinGroup = 3;
constexpr float kBurstStagger = 0.08f;
constexpr float kBurstInterval = 0.1f;
constexpr int kSmallPointsZ = 1;
constexpr int kLargePointsZ = 2;
constexpr int kSmallPointsTag = 0x501;
constexpr int kLargePointsTag = 0x502;
constexpr float kPointsRise = 100.0f;
constexpr float kSmallPointsScale = 0.9f;
// A large label grows to this, then settles a little smaller.
constexpr float kLargePointsScale = 1.44f;
constexpr int kPointsPlacements = 8;
constexpr float kPointsGap = 2.0f;
constexpr int kFallingZ = 6;
constexpr float kFallFadeHeight = 150.0f;

bool isPointsLabel(const engine::Node* node) {
    return node->getTag() == kSmallPointsTag || node->getTag() == kLargePointsTag;
}

// What a points label covers at its largest with its centre at `centre`.
engine::Rect footprint(const engine::Node* label, const engine::Vec2& centre) {
    // The scale comes from the tag, not from the label, because a large label starts tiny and
    // would otherwise seem to cover almost nothing.
    const float scale = label->getTag() == kSmallPointsTag ? kSmallPointsScale : kLargePointsScale;
    const engine::Size size = label->getContentSize() * scale;
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

// Where a new points label starts: at its bubble, low enough that the whole rise stays under the top
// bar, and moved below each earlier label of the board it would cover. All rise alike, so one that
// starts clear of the others stays clear.
engine::Vec2 pointsStart(const engine::Node* board, const engine::Node* label, engine::Vec2 at) {
    at.y = std::min(at.y, kBoardTop - kPointsRise - footprint(label, at).size.height / 2);
    // Moving below one label can cover another, so the search starts over after each move. After
    // eight moves the last place is taken even if it still covers something.
    for (int tries = 0; tries < kPointsPlacements; ++tries) {
        const engine::Rect mine = footprint(label, at);
        const engine::Node* covered = nullptr;
        for (const engine::Node* child : board->getChildren()) {
            if (isPointsLabel(child) && footprint(child, child->getPosition()).intersectsRect(mine)) {
                covered = child;
                break;
            }
        }
        if (covered == nullptr) {
            break;
        }
        at.y = footprint(covered, covered->getPosition()).getMinY() - kPointsGap - mine.size.height / 2;
    }
    return at;
}

} // namespace

bool BubbleMap::isActive(const Pos& pos) const {
    return pos.row >= mMinRowIndex;
}

bool BubbleMap::isOccupied(const Pos& pos) const {
    return mCollisionManager->get(pos) == CollisionManager::kOccupied;
}

void BubbleMap::freeCells(const std::vector<Pos>& cells) {
    for (const Pos& pos : cells) {
        mCollisionManager->remove(pos);
    }
}

void BubbleMap::occupyCells(const std::vector<Pos>& cells) {
    for (const Pos& pos : cells) {
        mCollisionManager->add(pos);
    }
}

// Expects the cells of the group to be off the grid already, as walkColorful leaves them. A group
// below three is marked occupied again, or its bubbles would stay on the board in cells that count
// as empty.
bool BubbleMap::burstGroupOrKeep(std::vector<Pos>& burst) {
    if (burst.size() < kMinGroup) {
        occupyCells(burst);
        return false;
    }
    std::vector<Pos> hang;
    getHangPos(hang, burst);
    mCombo->_burstThisShot = true;
    eliminatSameAndHangBubbles(burst, hang, false);
    return true;
}

void BubbleMap::stickBesideFill(Bubble* fill, EProcessType* type) {
    KxConfig::getConfig()->playSound(kSoundStick);
    if (fill != nullptr) {
        fillBubbles(fill);
        *type = ProcessHandled;
    }
}

void BubbleMap::getSamePos(std::vector<Pos>& list, int row, int col) {
    SameBubbles().getSameBubbles(list, row, col);
}

void BubbleMap::getSameAndColorfulPos(std::vector<Pos>& list, const Pos& pos) {
    SameBubbles().getSameAndColorfulBubbles(list, pos.row, pos.col);
}

// The cases are tried in a fixed order: a magic bubble touched in flight, colourful neighbours, a
// magic neighbour, a group of three or more, and last sticking. The first that applies ends the
// method; walkColorful falls back on magic and fill itself.
void BubbleMap::processNormal(Bubble* landed, Bubble** around, EProcessType* type) {
    if (mTouchedBubble != nullptr && mTouchedBubble->getType() == Magic) {
        strikeFromMagic(mTouchedBubble, landed, false);
        return;
    }
    std::vector<Bubble*> colorful;
    Bubble* magic = nullptr;
    Bubble* fill = nullptr;
    // All active colourful neighbours are kept, but of several magic or fill neighbours the last
    // in the array wins.
    for (int i = 0; i < kNeighbourCount; ++i) {
        Bubble* neighbour = around[i];
        if (neighbour == nullptr || !isActive(neighbour->getPos())) {
            continue;
        }
        if (neighbour->getType() == Colorful) {
            colorful.push_back(neighbour);
        } else if (neighbour->getType() == Magic) {
            magic = neighbour;
        } else if (isFillType(neighbour->getType())) {
            fill = neighbour;
        }
    }
    if (!colorful.empty()) {
        walkColorful(landed, around, colorful, magic, fill, type);
        return;
    }
    if (magic != nullptr) {
        strikeFromMagic(magic, landed, true);
        return;
    }
    std::vector<Pos> burst;
    getSameAndColorfulPos(burst, landed->getPos());
    // A pair is dropped from the list before the hang search, so getHangPos gets an empty list and
    // frees nothing.
    if (burst.size() < kMinGroup) {
        burst.clear();
    }
    std::vector<Pos> hang;
    getHangPos(hang, burst);
    if (burst.size() >= kMinGroup) {
        mCombo->_burstThisShot = true;
        eliminatSameAndHangBubbles(burst, hang, false);
        return;
    }
    KxConfig::getConfig()->playSound(kSoundStick);
    if (fill != nullptr) {
        mCombo->_burstThisShot = false;
        fillBubbles(fill);
        *type = ProcessHandled;
    } else {
        mCombo->clear();
    }
}

// A magic bubble beside the landing (or touched by the flight) bursts every visible bubble of the
// landed bubble's colour.
void BubbleMap::strikeFromMagic(Bubble* magic, Bubble* source, bool atOnce) {
    std::vector<Pos> burst{magic->getPos()};
    collectVisibleBubblesByType(burst, source);
    std::vector<Pos> hang;
    getHangPos(hang, burst);
    if (burst.size() >= kMinGroup) {
        mCombo->_burstThisShot = true;
    }
    eliminatSameAndHangBubbles(burst, hang, atOnce);
}

// Spreads from the colourful neighbours through further colourful ones. A bubble of the landed
// colour beside them joins the burst, but the walk does not go on from it. Taking a cell off the
// grid marks it as visited.
void BubbleMap::walkColorful(Bubble* landed, Bubble** around, std::vector<Bubble*>& colorful, Bubble* magic,
                             Bubble* fill, EProcessType* type) {
    const int kind = landed->getType();
    std::vector<Pos> burst{landed->getPos()};
    mCollisionManager->remove(landed->getPos());
    // The list grows while it is walked, so the loop uses an index and asks the size anew; an
    // iterator would break when push_back moves the storage. A colourful bubble may be queued
    // twice, and the occupancy test adds it to the burst just once.
    for (size_t i = 0; i < colorful.size(); ++i) {
        const Pos cell = colorful[i]->getPos();
        if (isOccupied(cell)) {
            burst.push_back(cell);
            mCollisionManager->remove(cell);
        }
        Bubble* next[kNeighbourCount];
        getAroundBubbles(next, cell);
        for (Bubble* m : next) {
            if (m == nullptr || !isActive(m->getPos()) || !isOccupied(m->getPos())) {
                continue;
            }
            if (m->getType() == kind) {
                burst.push_back(m->getPos());
                mCollisionManager->remove(m->getPos());
            } else if (m->getType() == Colorful) {
                colorful.push_back(m);
            }
        }
    }
    for (int i = 0; i < kNeighbourCount; ++i) {
        if (around[i] != nullptr && around[i]->getType() == kind && isOccupied(around[i]->getPos())) {
            getSamePos(burst, around[i]->getPos().row, around[i]->getPos().col);
        }
    }
    // The landed bubble plus one colourful makes two cells, which go back on the grid; one more of
    // the landed colour makes three and bursts. The cells must be back before the magic strike
    // below, which runs its own hang search.
    if (burstGroupOrKeep(burst)) {
        return;
    }
    if (magic != nullptr) {
        strikeFromMagic(magic, landed, true);
        return;
    }
    stickBesideFill(fill, type);
}

// Both lists are written: hang receives the cells that are cut off, and burst can grow by a moving
// partner. The burst cells are freed first, since a group must not be found linked through a
// bubble that is about to go.
void BubbleMap::getHangPos(std::vector<Pos>& hang, std::vector<Pos>& burst) {
    freeCells(burst);
    SameBubbles same;
    // Components already found linked to the top; a neighbour inside one needs no second search.
    std::vector<std::vector<Pos>> linked;
    auto inLinked = [&linked](const Pos& pos) {
        for (const std::vector<Pos>& component : linked) {
            if (std::find(component.begin(), component.end(), pos) != component.end()) {
                return true;
            }
        }
        return false;
    };
    // An index loop, because takeMovingPartners appends to burst and the neighbours of the
    // appended cells need the same search.
    for (size_t i = 0; i < burst.size(); ++i) {
        Pos around[kNeighbourCount];
        getAroundPos(around, burst[i].row, burst[i].col);
        for (const Pos& pos : around) {
            if (!isOccupied(pos) || !isActive(pos) || inLinked(pos) ||
                std::find(hang.begin(), hang.end(), pos) != hang.end()) {
                continue;
            }
            std::vector<Pos> component;
            same.getConnectBall(component, pos.row, pos.col);
            // A group holds when at least one of its cells lies in row mMinRowIndex; with that at
            // 4, a group reaching up only to row 5 falls.
            const bool toTop = std::any_of(component.begin(), component.end(),
                                           [this](const Pos& cell) { return cell.row == mMinRowIndex; });
            if (toTop) {
                linked.push_back(std::move(component));
                continue;
            }
            same.addToHang(hang, component);
            if (takeMovingPartners(component, burst)) {
                // Freed partner cells may cut what was linked: search again from here on.
                linked.clear();
            }
        }
    }
    freeCells(hang);
}

// When one bubble of the moving pair falls, its partner bursts.
bool BubbleMap::takeMovingPartners(const std::vector<Pos>& component, std::vector<Pos>& burst) {
    if (mMovingBubbles.size() < 2) {
        return false;
    }
    for (const Pos& cell : component) {
        Bubble* bubble = findBubble(cell);
        if (bubble == nullptr || bubble->getType() != Move) {
            continue;
        }
        for (Bubble* partner : mMovingBubbles) {
            if (partner != bubble) {
                burst.push_back(partner->getPos());
                // The burst cells were freed at the start of getHangPos, so a partner added later
                // has to be taken off the grid here.
                mCollisionManager->remove(partner->getPos());
            }
        }
        mMovingBubbles.clear();
        return true;
    }
    return false;
}

void BubbleMap::eliminatSameAndHangBubbles(const std::vector<Pos>& burst, const std::vector<Pos>& hang,
                                           bool atOnce) {
    // Board bubbles are placed in layer coordinates, while labels and burst sprites are children
    // of the board, so the layer's height is added.
    const float layerY = mBubbleLayer->getPositionY();
    KxConfig::getConfig()->increaseDestoryedBubble(static_cast<int>(burst.size()));
    int burstOrder = 0;
    for (size_t k = 0; k < burst.size(); ++k) {
        Bubble* bubble = findBubble(burst[k]);
        if (bubble == nullptr) {
            continue;
        }
        if (bubble->isVisible()) {
            showPoints(bubble, static_cast<int>(k), burstOrder, layerY);
        }
        if (bubble->isConsumed()) {
            removeFromBubbles(bubble);
            mBubbleManager->freeBubble(bubble);
            continue;
        }
        burstBubble(bubble, burstOrder, atOnce, layerY);
        if (!atOnce) {
            ++burstOrder;
        }
    }
    for (const Pos& cell : hang) {
        // When both moving bubbles hang in one group, the partner's cell is in burst and in hang.
        // The burst loop has taken it off the index by then, so nothing is dropped for it.
        if (Bubble* bubble = findBubble(cell)) {
            dropBubble(bubble, layerY);
        }
    }
}

void BubbleMap::showPoints(const Bubble* bubble, int order, int burstOrder, float layerY) {
    // Points depend on the place in the burst list: places 0 to 2 give 100 each, place 3 gives 200
    // and place 4 gives 300, so five visible bubbles bring 800.
    int points = 100 * order - 100;
    const bool small = points <= 100;
    if (small) {
        points = 100;
    }
    addPoints(points);
    engine::CharMapLabel* label =
        engine::CharMapLabel::create(std::to_string(points), LBL.score_number, 20, 25, '/');
    if (label == nullptr) {
        return;
    }
    label->setScale(kSmallPointsScale);
    label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    label->setTag(small ? kSmallPointsTag : kLargePointsTag);
    // The tag must be set by now because footprint reads it, and the label is not yet a child of
    // the board, so it is not compared with itself.
    label->setPosition(pointsStart(this, label, {bubble->getPositionX(), bubble->getPositionY() + layerY}));
    addChild(label, small ? kSmallPointsZ : kLargePointsZ);
    engine::MoveBy* rise = engine::MoveBy::create(1.2f, engine::Vec2{0.0f, kPointsRise});
    engine::DelayTime* wait = engine::DelayTime::create(burstOrder * kBurstStagger);
    if (small) {
        label->runAction(engine::Sequence::create(wait, rise, engine::RemoveSelf::create()));
        return;
    }
    label->setScale(0.009f);
    label->runAction(engine::Sequence::create(
        wait, engine::DelayTime::create(0.4f),
        engine::Spawn::create(rise, engine::Sequence::create(engine::ScaleTo::create(0.4f, kLargePointsScale),
                                                             engine::ScaleTo::create(0.4f, 1.08f))),
        engine::RemoveSelf::create()));
}

void BubbleMap::burstBubble(Bubble* bubble, int burstOrder, bool atOnce, float layerY) {
    engine::SpriteFrame* frame = getAnimationFrame(bubble->getType());
    KxAnimationSprite* sprite =
        frame != nullptr ? KxAnimationSprite::createKxAnimationSprite(frame, 4, 2) : nullptr;
    removeFromBubbles(bubble);
    if (sprite == nullptr) {
        mBubbleManager->freeBubble(bubble);
        return;
    }
    sprite->setPosition(bubble->getPositionX(), bubble->getPositionY() + layerY);
    addChild(sprite, 0);
    const auto removeSprite = [](KxAnimationSprite* finished) { finished->removeFromParent(); };
    if (atOnce) {
        sprite->animationOnce(kBurstInterval, removeSprite);
        mBubbleManager->freeBubble(bubble);
        return;
    }
    // The bubble stays on the board, off the index, until its turn to burst.
    sprite->setVisible(false);
    sprite->setUserData(bubble);
    // Until the delay ends the bubble is off the index, so this set is how onExit finds and frees
    // it.
    mDetachedBubbles.insert(bubble);
    sprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(burstOrder * kBurstStagger),
        engine::CallFunc::create([]() { KxConfig::getConfig()->playSound(kSoundDestroyBubble); }),
        engine::CallFunc::create([this, sprite, bubble, removeSprite]() {
            freeDetachedBubble(bubble);
            sprite->setVisible(true);
            sprite->animationOnce(kBurstInterval, removeSprite);
        })));
}

void BubbleMap::dropBubble(Bubble* bubble, float layerY) {
    // The fall is played by a new bubble of the same type on the board itself; the indexed one is
    // freed at the end, after its type and position have been read.
    Bubble* falling = mBubbleManager->createBubble(bubble->getType());
    falling->setPosition(bubble->getPositionX(), bubble->getPositionY() + layerY);
    addChild(falling, kFallingZ);
    mDetachedBubbles.insert(falling);
    KxPhysicsNode* physics = KxPhysicsNode::createKxPhysicsNode(falling);
    // Two statements fix the order of the random draws. The start speed is 250 to 349 upward and
    // -80 to 79 sideways.
    const long up = lrand48();
    const long side = lrand48();
    physics->setVelocityY(static_cast<float>(up % 100 + 250));
    physics->setVelocityX(static_cast<float>(side % 160 - 80));
    physics->setAcceleY(-800.0f);
    physics->_fadeY = falling->getPositionY();
    physics->_floorY = falling->getPositionY() - kFallFadeHeight;
    physics->registUpdate([this, falling](KxPhysicsNode* node) {
        const double y = falling->getPositionY();
        if (y < node->_fadeY) {
            // Opacity is left alone until the bubble sinks below its start, then falls evenly: 75
            // points below gives half, 127.
            const double opacity = 255.0 * (1.0 - (node->_fadeY - y) / kFallFadeHeight);
            falling->setOpacity(static_cast<uint8_t>(static_cast<int>(opacity) & 0xff));
        }
        if (y < node->_floorY) {
            // Freed from an action of its own, never from inside the physics node's step.
            node->unRegistUpdate();
            // Past the floor the formula turns negative and the mask makes it large again, 231 at
            // 165 points below, so the bubble is hidden in the same step.
            falling->setVisible(false);
            falling->runAction(engine::CallFunc::create([this, falling]() { freeDetachedBubble(falling); }));
        }
    });
    removeFromBubbles(bubble);
    mBubbleManager->freeBubble(bubble);
}

void BubbleMap::freeDetachedBubble(Bubble* bubble) {
    // The set decides who frees: whoever erases the bubble does, so a callback that comes after
    // tear-down finds nothing to erase. The manager is null once onExit has run.
    if (mDetachedBubbles.erase(bubble) != 0 && mBubbleManager != nullptr) {
        mBubbleManager->freeBubble(bubble);
    }
}
