// Special bubbles: the colourful wildcard, the magic strikes, the bomb, the rocket, the arrow and the
// fill bubble's repaint.
#include "board/BubbleMap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/Constants.h"
#include "app/Game.h"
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
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/base/StableMath.h"
#include "engine/scene/CharMapLabel.h"
#include "matching/Combo.h"
#include "matching/SameBubbles.h"
#include "overlays/RunningInfoBar.h"
#include "resources/Catalogues.h"
#include "storage/KxConfig.h"
#include "toolkit/KxAnimationSprite.h"
#include "toolkit/PointInQuad.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kNeighbourCount = 6;
// Six direct neighbours plus the twelve cells of the second ring. getBombAroundBubbles fills
// exactly this many entries, so an array passed to it needs at least this size.
constexpr int kBombRange = 18;
// The special bubble counts when its own cell is in the burst list: a bomb needs two more bubbles
// to reach three, while a rocket is never listed and needs three others.
constexpr size_t kMinGroup = 3;
constexpr float kGrowTime = 0.2f;
constexpr int kMagicMarkerZ = 6;
constexpr int kMagicStrikeZ = 100;
constexpr float kMagicMarkerInterval = 0.1f;
// Seconds per place in the burst list. Strikes begin at place 2, so the first leaves after 0.32 s
// and the next after 0.48 s.
constexpr float kMagicStrikeDelay = 0.16f;
constexpr float kMagicStrikeSpeed = 700.0f;
constexpr float kMagicStrikeInterval = 0.08f;
constexpr float kBurstInterval = 0.1f;
constexpr int kStrikePoints = 100;
constexpr int kStrikePointsZ = 1;
constexpr float kBombBlastScale = 3.0f;
constexpr float kBombBlastInterval = 0.06f;
constexpr float kRocketFlameScale = 2.5f;
constexpr float kRocketFlameInterval = 0.08f;

// Kinds a fill bubble does not repaint: stones, and air to move.
bool keepsItsKind(int type) {
    // The range test relies on the order of the enum: a kind inserted between Air and Move would
    // be spared from repainting too.
    return type == Stone || (type >= Air && type <= Move);
}

// Call this before changeBubble: the hat is looked for only while the bubble still has a fill
// type, so after the repaint it would stay on.
void removeHat(Bubble* bubble) {
    if (isFillType(bubble->getType())) {
        bubble->removeChildByTag(Bubble::kHatTag);
    }
}

float degrees(float radians) {
    return radians * 180.0f / kPi;
}

// Turns the point about the origin, so a shape must be given relative to its pivot and shifted
// afterwards. For example (0, 1) turned by 90 degrees becomes (-1, 0).
engine::Vec2 rotated(const engine::Vec2& point, float degreesAnticlockwise) {
    const float a = degreesAnticlockwise * kPi / 180.0f;
    return {point.x * engine::stable::cos(a) - point.y * engine::stable::sin(a),
            point.x * engine::stable::sin(a) + point.y * engine::stable::cos(a)};
}

// Passed to animationOnce by the one-shot effects, so that each sprite leaves its parent once it
// has played and nobody has to keep track of it.
const auto kRemoveWhenDone = [](KxAnimationSprite* finished) { finished->removeFromParent(); };

} // namespace

// Sorts the active neighbours and picks one of two paths. A single colourful neighbour is enough
// for burstThroughColorful, and then a fill bubble beside it plays no part; otherwise the fill
// bubble is handed on for the case where nothing bursts.
void BubbleMap::processColorful(Bubble* colorful, Bubble** around, EProcessType* type) {
    // The spin is stopped before the rotation is reset, as a running action would turn the bubble
    // away from zero again.
    colorful->stopActionByTag(Bubble::kSpinActionTag);
    colorful->setRotation(0.0f);
    std::vector<Bubble*> others;
    Bubble* fill = nullptr;
    for (int i = 0; i < kNeighbourCount; ++i) {
        Bubble* neighbour = around[i];
        if (neighbour == nullptr || !isActive(neighbour->getPos())) {
            continue;
        }
        if (neighbour->getType() == Colorful) {
            others.push_back(neighbour);
        } else if (isFillType(neighbour->getType())) {
            fill = neighbour;
        }
    }
    if (!others.empty()) {
        burstThroughColorful(colorful, around, others);
    } else {
        joinNeighbourGroups(colorful, around, fill, type);
    }
}

// A colourful bubble landed beside other colourful ones: it takes their coloured neighbours and the
// groups around itself.
void BubbleMap::burstThroughColorful(Bubble* colorful, Bubble** around, const std::vector<Bubble*>& others) {
    std::vector<Pos> burst{colorful->getPos()};
    mCollisionManager->remove(colorful->getPos());
    for (Bubble* other : others) {
        // Two colourful bubbles can share neighbours, so a cell already taken is skipped here, but
        // the neighbours of this bubble are still looked at.
        if (isOccupied(other->getPos())) {
            burst.push_back(other->getPos());
            mCollisionManager->remove(other->getPos());
        }
        Bubble* next[kNeighbourCount];
        getAroundBubbles(next, other->getPos());
        for (Bubble* m : next) {
            if (m != nullptr && isOccupied(m->getPos()) && isColorType(m->getType()) &&
                isActive(m->getPos())) {
                burst.push_back(m->getPos());
                mCollisionManager->remove(m->getPos());
            }
        }
    }
    for (int i = 0; i < kNeighbourCount; ++i) {
        Bubble* n = around[i];
        if (n == nullptr || !isOccupied(n->getPos()) || !isActive(n->getPos()) ||
            !isColorType(n->getType())) {
            continue;
        }
        // Here the whole same-colour group is taken, not just the touching bubble. Freeing its
        // cells at once makes a second neighbour from the same group fail the isOccupied check
        // above.
        std::vector<Pos> same;
        getSamePos(same, n->getPos().row, n->getPos().col);
        freeCells(same);
        burst.insert(burst.end(), same.begin(), same.end());
    }
    // The cells are already free for the collision manager, but findBubble must still return their
    // bubbles, so the bubbles may not leave the index before this test.
    const bool withColour = std::any_of(burst.begin(), burst.end(), [this](const Pos& cell) {
        Bubble* bubble = findBubble(cell);
        return bubble != nullptr && bubble->getType() != Colorful;
    });
    if (withColour) {
        burstGroupOrKeep(burst);
    } else {
        // Only colourful bubbles were found, so nothing bursts and the cells removed during the
        // search are given back. Without this the bubbles would still be on the board while their
        // cells counted as empty.
        occupyCells(burst);
    }
}

// A colourful bubble without colourful neighbours joins every neighbouring group of two or more, or
// two or more single neighbours of one colour.
void BubbleMap::joinNeighbourGroups(Bubble* colorful, Bubble** around, Bubble* fill, EProcessType* type) {
    std::vector<Pos> burst{colorful->getPos()};
    mCollisionManager->remove(colorful->getPos());
    for (int i = 0; i < kNeighbourCount; ++i) {
        Bubble* n = around[i];
        if (n == nullptr || !isOccupied(n->getPos()) || !isColorType(n->getType())) {
            continue;
        }
        std::vector<Pos> group;
        getSameAndColorfulPos(group, n->getPos());
        // A lone neighbour is left out here. It can still join below, through a colour it shares
        // with the burst or with another neighbour.
        if (group.size() < 2) {
            continue;
        }
        for (const Pos& cell : group) {
            // Two neighbours may belong to the same group, which is then found twice; the check
            // keeps its cells single in the list.
            if (!posInVector(burst, cell)) {
                burst.push_back(cell);
            }
        }
    }
    // No neighbouring group was joined, so the cells are restored and the list is built anew from
    // colours that repeat around the bubble. Two reds on opposite sides, not touching each other,
    // give two cells, and the colourful one makes three.
    if (burst.size() < kMinGroup) {
        occupyCells(burst);
        burst.clear();
        appendRepeatedColours(burst, around);
        burst.push_back(colorful->getPos());
    } else {
        const auto first = std::find_if(burst.begin(), burst.end(), [this](const Pos& cell) {
            Bubble* bubble = findBubble(cell);
            return bubble != nullptr && isColorType(bubble->getType());
        });
        // The first coloured bubble in the list sets the kind whose lone neighbours are added.
        // With the colourful bubble and a red pair listed, a single red on the other side joins as
        // the fourth cell.
        const int kind = first != burst.end() ? findBubble(*first)->getType() : None;
        for (int i = 0; i < kNeighbourCount; ++i) {
            Bubble* n = around[i];
            if (n != nullptr && isActive(n->getPos()) && n->getType() == kind &&
                !posInVector(burst, n->getPos())) {
                burst.push_back(n->getPos());
            }
        }
    }
    if (burstGroupOrKeep(burst)) {
        return;
    }
    stickBesideFill(fill, type);
}

// Appends the cells of the neighbours whose colour kind appears more than once among them.
void BubbleMap::appendRepeatedColours(std::vector<Pos>& list, Bubble** around) {
    std::vector<std::pair<int, int>> counts;
    for (int i = 0; i < kNeighbourCount; ++i) {
        if (around[i] == nullptr || !isColorType(around[i]->getType())) {
            continue;
        }
        const int kind = around[i]->getType();
        auto found =
            std::find_if(counts.begin(), counts.end(), [kind](const auto& c) { return c.first == kind; });
        if (found == counts.end()) {
            counts.emplace_back(kind, 1);
        } else {
            ++found->second;
        }
    }
    for (const auto& [kind, count] : counts) {
        if (count < 2) {
            continue;
        }
        for (int i = 0; i < kNeighbourCount; ++i) {
            if (around[i] != nullptr && around[i]->getType() == kind) {
                list.push_back(around[i]->getPos());
            }
        }
    }
}

// The bubble touched in flight decides the colour when it has one. Otherwise checkAroundOfMagic
// looks for a source among the neighbours.
void BubbleMap::processMagic(Bubble* magic, Bubble** around) {
    if (mTouchedBubble != nullptr && isColorType(mTouchedBubble->getType())) {
        // The order matters: playMagicAnimation reads place 0 as the magic bubble and place 1 as
        // the source, and sends strikes only to the places from 2 on.
        std::vector<Pos> burst{magic->getPos(), mTouchedBubble->getPos()};
        collectVisibleBubblesByType(burst, mTouchedBubble);
        std::vector<Pos> hang;
        getHangPos(hang, burst);
        if (burst.size() >= kMinGroup) {
            mCombo->_burstThisShot = true;
        }
        playMagicAnimation(mTouchedBubble, burst, hang);
        return;
    }
    checkAroundOfMagic(magic, around);
}

// The first active coloured neighbour in array order becomes the source, and the return in the
// loop ignores the others. With no such neighbour the bubble just sticks: the shot counts as no
// burst and the next one is made ready.
void BubbleMap::checkAroundOfMagic(Bubble* magic, Bubble** around) {
    engine::log("checkAroundOfMagic.......");
    for (int i = 0; i < kNeighbourCount; ++i) {
        Bubble* source = around[i];
        if (source == nullptr || !isActive(source->getPos()) || !isColorType(source->getType())) {
            continue;
        }
        std::vector<Pos> burst{magic->getPos(), source->getPos()};
        collectVisibleBubblesByType(burst, source);
        std::vector<Pos> hang;
        getHangPos(hang, burst);
        playMagicAnimation(source, burst, hang);
        return;
    }
    mCombo->_burstThisShot = false;
    KxConfig::getConfig()->playSound(kSoundStick);
    shooting2ReadyShoot();
}

// Goes through the whole index instead of following neighbours, so matching bubbles need not touch
// each other. The source is skipped because the callers have already listed it.
void BubbleMap::collectVisibleBubblesByType(std::vector<Pos>& list, Bubble* source) {
    for (const BubbleIndex::Entry& entry : mBubbles) {
        if (entry.bubble != source && isActive(entry.pos) &&
            SameBubbles::isLinkedSame(source, entry.bubble)) {
            list.push_back(entry.pos);
        }
    }
}

// Sends one strike to each target found and leaves the real removal to magicCallbackDone. The
// board therefore keeps its bubbles until the last strike has landed, and the next shot is made
// ready only after that.
void BubbleMap::playMagicAnimation(Bubble* source, const std::vector<Pos>& burst,
                                   const std::vector<Pos>& hang) {
    setState(MagicRunning);
    const engine::Vec2 origin = source->getPosition();
    _strikesPending = 0;
    // Only the magic bubble and its source are listed, so there is no target to fly to and the two
    // burst at once.
    if (burst.size() <= 2) {
        eliminatSameAndHangBubbles(burst, hang, true);
        shooting2ReadyShoot();
        return;
    }
    Bubble* magic = findBubble(burst[0]);
    Bubble* struckSource = findBubble(burst[1]);
    if (magic != nullptr) {
        magic->setVisible(false);
    }
    if (struckSource != nullptr) {
        struckSource->setVisible(false);
        showMagicMarker(struckSource->getPosition());
    }
    for (size_t i = 2; i < burst.size(); ++i) {
        Bubble* target = findBubble(burst[i]);
        if (target != nullptr) {
            launchStrike(origin, target, static_cast<int>(i), burst, hang);
        }
    }
    // If findBubble gave no target, no callback will ever arrive, so the end is called directly;
    // otherwise the game would stay in MagicRunning.
    if (_strikesPending == 0) {
        magicCallbackDone(burst, hang);
    }
}

// The marker carries a tag because magicCallbackDone removes it by that tag. Without its picture
// no marker is shown and the strikes run as usual.
void BubbleMap::showMagicMarker(const engine::Vec2& position) {
    KxAnimationSprite* marker = KxAnimationSprite::createKxAnimationSprite(INGAMES.magic_position, 4, 2);
    if (marker == nullptr) {
        return;
    }
    marker->setPosition(position);
    mBubbleLayer->addChild(marker, kMagicMarkerZ, kMagicMarkerTag);
    marker->animation(kMagicMarkerInterval);
}

// Counts the strike as pending, then lets it wait, show itself, fly and report back. The target is
// held as a plain pointer, so it must live until the strike lands; the two lists are copied into
// the callback, since the caller's own are gone by then.
void BubbleMap::launchStrike(const engine::Vec2& origin, Bubble* target, int order,
                             const std::vector<Pos>& burst, const std::vector<Pos>& hang) {
    const engine::Vec2 v = target->getPosition() - origin;
    ++_strikesPending;
    KxAnimationSprite* strip = KxAnimationSprite::createKxAnimationSprite(INGAMES.magic_animation, 3, 1);
    // Without its picture a strike still flies, unseen, and lands on time.
    engine::Node* strike = strip != nullptr ? strip : engine::Node::create();
    strike->setPosition(origin);
    strike->setVisible(false);
    mBubbleLayer->addChild(strike, kMagicStrikeZ);
    if (strip != nullptr) {
        strip->animation(kMagicStrikeInterval);
    }
    // The picture points up when unrotated, and the node turns the opposite way to atan2. A target
    // straight above gives 90 - 90 = 0, one to the right gives 90 - 0 = 90.
    strike->setRotation(90.0f - degrees(engine::stable::atan2(v.y, v.x)));
    // Dividing the distance by the speed gives the flight time, so strikes fly equally fast: 350
    // units take 0.5 s, 700 take 1 s.
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // One call: hiding removes the strike, and with it the rest of its sequence.
    strike->runAction(
        engine::Sequence::create(engine::DelayTime::create(order * kMagicStrikeDelay), engine::Show::create(),
                                 engine::MoveBy::create(length / kMagicStrikeSpeed, v),
                                 engine::CallFunc::create([this, strike, target, burst, hang]() {
                                     hideBubble(strike, target);
                                     magicCallback(burst, hang);
                                 })));
}

// The landing of one strike. The target is only hidden and marked here; its cell is dealt with
// when magicCallbackDone passes the whole list on.
void BubbleMap::hideBubble(engine::Node* strike, Bubble* target) {
    engine::log("hideBubble.............");
    KxConfig::getConfig()->playSound(kSoundStick);
    if (strike != nullptr) {
        strike->removeFromParent();
    }
    target->setVisible(false);
    target->setConsumed(true);
    const engine::Vec2 layerPosition = mBubbleLayer->getPosition();
    engine::SpriteFrame* frame = getAnimationFrame(target->getType());
    if (KxAnimationSprite* burst =
            frame != nullptr ? KxAnimationSprite::createKxAnimationSprite(frame, 4, 2) : nullptr) {
        // The effect is added to the map, not to the bubble layer, so the layer's offset has to be
        // added to the target's position.
        burst->setPosition(target->getPosition() + layerPosition);
        addChild(burst);
        burst->animationOnce(kBurstInterval, kRemoveWhenDone);
    }
    if (engine::CharMapLabel* label =
            engine::CharMapLabel::create(std::to_string(kStrikePoints), LBL.score_number, 20, 25, '/')) {
        label->setScale(0.9f);
        label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
        label->setPosition(target->getPositionX(), target->getPositionY() + layerPosition.y);
        addChild(label, kStrikePointsZ);
        label->runAction(engine::Sequence::create(engine::MoveBy::create(1.2f, engine::Vec2{0.0f, 100.0f}),
                                                  engine::RemoveSelf::create()));
    }
    addPoints(kStrikePoints);
}

void BubbleMap::magicCallback(const std::vector<Pos>& burst, const std::vector<Pos>& hang) {
    // Strikes land one after another, and only the one that brings the count to zero goes on to
    // the removal.
    if (--_strikesPending > 0) {
        return;
    }
    magicCallbackDone(burst, hang);
}

void BubbleMap::magicCallbackDone(const std::vector<Pos>& burst, const std::vector<Pos>& hang) {
    mBubbleLayer->removeChildByTag(kMagicMarkerTag);
    eliminatSameAndHangBubbles(burst, hang, true);
    shooting2ReadyShoot();
}

// The bomb's own cell opens the burst list, so it is removed with the bubbles it reaches. The
// blast is placed before the elimination, while the bomb's position can still be read, and a key
// found is played last, once the board is settled.
void BubbleMap::processBomb(Bubble* bomb) {
    Bubble* inRange[kBombRange];
    getBombAroundBubbles(inRange, bomb->getPos().row, bomb->getPos().col);
    std::vector<Bubble*> reached;
    for (Bubble* bubble : inRange) {
        if (bubble != nullptr && isActive(bubble->getPos())) {
            reached.push_back(bubble);
        }
    }
    std::vector<Pos> burst{bomb->getPos()};
    std::vector<Pos> hang;
    Bubble* key = takeBlast(reached, burst, hang);
    if (KxAnimationSprite* blast =
            KxAnimationSprite::createKxAnimationSprite(INGAMES.bomb_ball_animation, 3, 3, 9)) {
        blast->setPosition(bomb->getPosition());
        blast->setScale(kBombBlastScale);
        mBubbleLayer->addChild(blast);
        blast->animationOnce(kBombBlastInterval, kRemoveWhenDone);
    }
    if (burst.size() >= kMinGroup) {
        mCombo->_burstThisShot = true;
    }
    KxConfig::getConfig()->playSound(kSoundBomb);
    eliminatSameAndHangBubbles(burst, hang, true);
    if (key != nullptr) {
        entermainGameWin(key);
    }
}

// Shared by bomb and rocket. It adds to the burst list without clearing it, which lets the bomb
// list itself beforehand, and returns the key reached, or null.
Bubble* BubbleMap::takeBlast(const std::vector<Bubble*>& reached, std::vector<Pos>& burst,
                             std::vector<Pos>& hang) {
    bool pairHit = false;
    Bubble* key = nullptr;
    for (Bubble* bubble : reached) {
        takeIntoBlast(bubble, burst, pairHit, key);
    }
    // The pair is added once after the loop, so its cells are not listed twice when the blast
    // reaches both moving bubbles.
    if (pairHit) {
        takeMovingPair(burst);
    }
    // Hanging bubbles depend on the complete burst list, so this must follow the loop and the
    // pair. A key is not in the burst list but can lose its hold, which is why it is taken out of
    // the hanging list next.
    getHangPos(hang, burst);
    keepKeyForWin(hang, key);
    return key;
}

// What a bomb or rocket does to one bubble it reaches: keys are kept for the win, a moving bubble
// brings its pair, coins fly to the counter, everything else bursts.
void BubbleMap::takeIntoBlast(Bubble* bubble, std::vector<Pos>& burst, bool& pairHit, Bubble*& key) {
    switch (bubble->getType()) {
    case Key:
        key = bubble;
        break;
    case Move:
        pairHit = true;
        break;
    case Coin:
        playCoinMoveAnimation(bubble);
        burst.push_back(bubble->getPos());
        break;
    default:
        burst.push_back(bubble->getPos());
        break;
    }
}

// A key that wins the level stays on the board for its flight to the centre, even when the blast
// has cut its hold.
void BubbleMap::keepKeyForWin(std::vector<Pos>& hang, Bubble* key) {
    // std::erase returns how many entries it removed, so the cell is entered in the collision
    // manager again only if the key was really listed as hanging.
    if (key != nullptr && std::erase(hang, key->getPos()) != 0) {
        mCollisionManager->add(key->getPos());
    }
}

void BubbleMap::takeMovingPair(std::vector<Pos>& burst) {
    for (Bubble* moving : mMovingBubbles) {
        burst.push_back(moving->getPos());
    }
    // Emptied together with the listing, so the list keeps no pointers to bubbles that are about
    // to be eliminated.
    mMovingBubbles.clear();
}

// Zero means straight up and anticlockwise is positive: an aim to the right gives -90, to the
// upper left 135 - 90 = 45.
float BubbleMap::rocketAngle() const {
    const engine::Vec2 aim = mAimPoint - mLauncherPosition;
    return degrees(engine::stable::atan2(aim.y, aim.x)) - 90.0f;
}

// mRocketQuad is laid out around the launcher for an upward shot, so it is turned first and
// shifted afterwards. In the other order it would swing around the map's origin.
std::array<engine::Vec2, 4> BubbleMap::rocketLane(float angle) const {
    std::array<engine::Vec2, 4> lane{};
    for (size_t i = 0; i < lane.size(); ++i) {
        lane[i] = rotated(mRocketQuad[i], angle) + mLauncherPosition;
    }
    return lane;
}

void BubbleMap::processRoctket(Bubble* rocket) {
    const float theta = rocketAngle();
    const std::array<engine::Vec2, 4> lane = rocketLane(theta);
    const engine::Vec2 layerPosition = mBubbleLayer->getPosition();
    std::vector<Bubble*> reached;
    for (const BubbleIndex::Entry& entry : mBubbles) {
        // The lane is in map coordinates while bubbles are placed within the layer, so the layer's
        // offset is added before the test.
        const engine::Vec2 p = entry.bubble->getPosition() + layerPosition;
        if (isActive(entry.pos) && PointInQuad(p, lane[0], lane[1], lane[2], lane[3])) {
            reached.push_back(entry.bubble);
        }
    }
    std::vector<Pos> burst;
    std::vector<Pos> hang;
    Bubble* key = takeBlast(reached, burst, hang);
    if (burst.size() >= kMinGroup) {
        engine::log("rocket ...... samePos.size : %d", static_cast<int>(burst.size()));
        mCombo->_burstThisShot = true;
    } else {
        mCombo->_burstThisShot = false;
    }
    eliminatSameAndHangBubbles(burst, hang, true);
    if (KxAnimationSprite* flame =
            KxAnimationSprite::createKxAnimationSprite(INGAMES.rocket_animation, 6, 1)) {
        flame->setAnchorPoint(engine::Vec2{0.5f, 0.0f});
        flame->setPosition(mLauncherPosition);
        flame->setScale(kRocketFlameScale);
        // theta counts anticlockwise and setRotation the other way, hence the minus. The anchor at
        // the bottom centre keeps the flame's foot on the launcher.
        flame->setRotation(-theta);
        addChild(flame);
        flame->animationOnce(kRocketFlameInterval, kRemoveWhenDone);
    }
    // The rocket is not in the burst list, so the elimination does not cover it and it is freed
    // here.
    mBubbleManager->freeBubble(rocket);
    if (key != nullptr) {
        entermainGameWin(key);
    }
}

// An arrow takes just the bubble it hits and whatever then hangs loose, with no minimum group. A
// moving bubble goes its own way and receives the arrow too, so the arrow must not be freed before
// that branch.
void BubbleMap::processArrow(Bubble* arrow, Bubble* hit) {
    arrow->unscheduleUpdate();
    if (hit->getType() == Move) {
        processArrowWithMove(hit, arrow);
        return;
    }
    mBubbleManager->freeBubble(arrow);
    std::vector<Pos> burst{hit->getPos()};
    std::vector<Pos> hang;
    getHangPos(hang, burst);
    eliminatSameAndHangBubbles(burst, hang, false);
}

// The first six entries are the direct neighbours and the other twelve the second ring;
// showAroundBallAnimation relies on this order. Entries can be null, so callers check them.
void BubbleMap::getBombAroundBubbles(Bubble** out, int row, int col) const {
    getAroundBubbles(out, row, col);
    // Rows next to this one are shifted by half a cell, so their columns depend on whether the row
    // is even. Row 4, column 5 gives x = 4 and the outer cells 3 and 6 in rows 3 and 5; row 5,
    // column 5 gives x = 5 and the outer cells 4 and 7.
    const int x = col - (row % 2 == 0 ? 1 : 0);
    const Pos ring[] = {Pos(row - 2, col - 1), Pos(row - 2, col),   Pos(row - 2, col + 1),
                        Pos(row + 2, col - 1), Pos(row + 2, col),   Pos(row + 2, col + 1),
                        Pos(row, col - 2),     Pos(row, col + 2),   Pos(row - 1, x - 1),
                        Pos(row - 1, x + 2),   Pos(row + 1, x - 1), Pos(row + 1, x + 2)};
    for (int i = 0; i < kBombRange - kNeighbourCount; ++i) {
        out[kNeighbourCount + i] = findBubble(ring[i]);
    }
}

// Repaints the neighbours, puts new bubbles into the empty valid cells and lets them grow. The
// match is checked in onFillGrown, after the last one has finished.
void BubbleMap::fillBubbles(Bubble* fill) {
    // Each fill type lies 8 above the colour it paints. The value is read now because the fill
    // bubble itself changes type below.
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
            // A new bubble must be entered in both the index and the collision manager: findBubble
            // needs the first, the occupied check the second.
            addBubbleToIndex(cell, bubble);
            mCollisionManager->add(cell);
            bubble->setScale(0.3f);
        } else {
            continue;
        }
        ++_fillPending;
        bubble->runAction(engine::Sequence::create(
            engine::ScaleTo::create(kGrowTime, 1.0f),
            engine::CallFunc::create([this, fillCell]() { onFillGrown(fillCell); })));
    }
    removeHat(fill);
    mBubbleManager->changeBubble(color, fill);
    // With nothing growing, onFillGrown will never be called, so the next shot is made ready here.
    if (_fillPending == 0) {
        shooting2ReadyShoot();
    }
}

// Called once per grown bubble, and only the last call goes on. The group around the fill cell
// bursts only if it holds a colourful bubble; otherwise the repainted bubbles stay. In both cases
// the next shot is made ready.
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
