// Help column layout and touch scrolling.
#include "menus/DescNode.h"

#include "resources/Res.h"
#include "toolkit/KxAnimationSprite.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {
constexpr float kCentreX = 360.0f;
constexpr float kFirstTitleY = 850.0f;
constexpr float kInnerGap = 20.0f;
constexpr float kSectionGap = 70.0f;
constexpr float kRowPitch = 75.0f;
constexpr int kRowBubbles = 7;
constexpr double kAnimationInterval = 0.1;
constexpr float kSpinDegreesPerSecond = 360.0f;
// A full section lists three elements (title, subject, plate) and takes up two inner gaps and one
// section gap: 20 + 20 + 70 = 110, or 110 / 3 for each element. If kInnerGap or kSectionGap
// changes, this has to follow, or the scroll range no longer matches the column.
constexpr float kListedSpacing = 110.0f / 3.0f;
constexpr float kScrollSlack = 920.0f;
// Compared with touch locations, not with positions inside the column. It spans y 100 to 1050, the
// same area HelpLayer gives its ScrollView, so the two have to be changed together.
const engine::Rect kVisibleView{{0.0f, 100.0f}, {720.0f, 950.0f}};
} // namespace

// A node whose init fails is deleted here, so callers get either a fully laid out column or null.
DescNode* DescNode::createDescNode() {
    auto* node = new DescNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

DescNode::DescNode() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    // This reference belongs to the node, so the pointer stays usable before init registers the
    // listener and after onExit removes it. The destructor gives it back.
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    // The callbacks hold a raw this, so the listener must not stay registered longer than the node
    // lives; onExit takes it out of the dispatcher.
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
}

DescNode::~DescNode() {
    if (touchListener != nullptr) {
        touchListener->release();
    }
}

void DescNode::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    engine::Node::onExit();
}

// Builds the column from top to bottom. The layout helpers pass their state through mLast, which
// tells the next title where to go, and mListed, which collects what counts towards the height.
// The order of the layout calls is therefore the order on screen.
bool DescNode::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // One frame stands for the whole help atlas. The check comes before any layout, so a missing
    // atlas ends in a null from createDescNode instead of a column with nothing in it.
    if (!engine::SpriteFrameCache::instance().hasSpriteFrame(HELP.key)) {
        engine::log("help: the help atlas is not loaded");
        return false;
    }
    const Section head[] = {
        {&HELP.key, &PUB.ball_key, &HELP.key_desc, Subject::Animated, 4, 3, true},
        {&HELP.bomb, &PUB.ball_bomb, &HELP.bomb_desc, Subject::Animated, 5, 2, true},
    };
    // Kept apart from head because the row of seven fill bubbles goes between the two groups.
    const Section tail[] = {
        {&HELP.trap, &PUB.ball_trap, &HELP.trap_desc, Subject::Animated, 4, 2, true},
        {&HELP.aim, &PUB.aim_at, &HELP.aim_desc, Subject::Still, 1, 1, true},
        {&HELP.pushup, &PUB.push_up, &HELP.pushup_desc, Subject::Still, 1, 1, false},
        {&HELP.color, &PUB.ball_colorful, &HELP.color_desc, Subject::Spinning, 1, 1, true},
        {&HELP.magic, &PUB.ball_magic, &HELP.magic_desc, Subject::Still, 1, 1, true},
        {&HELP.lighting, &PUB.ball_rocket, &HELP.lighting_desc, Subject::Animated, 5, 1, true},
        {&HELP.stone, &PUB.ball_stone, &HELP.stone_desc, Subject::Still, 1, 1, true},
        {&HELP.move, &PUB.ball_move, &HELP.move_desc, Subject::Spinning, 1, 1, true},
    };
    const std::string* const fills[kRowBubbles] = {&PUB.ball_fill_1, &PUB.ball_fill_2, &PUB.ball_fill_3,
                                                   &PUB.ball_fill_4, &PUB.ball_fill_5, &PUB.ball_fill_6,
                                                   &PUB.ball_fill_7};
    const std::string* const liquids[kRowBubbles] = {
        &PUB.ball_liquid_1, &PUB.ball_liquid_2, &PUB.ball_liquid_3, &PUB.ball_liquid_4,
        &PUB.ball_liquid_5, &PUB.ball_liquid_6, &PUB.ball_liquid_7};
    const Section arrow{&HELP.arrow, &PUB.ball_arrow, &HELP.arrow_des, Subject::Still, 1, 1, true};

    for (const Section& section : head) {
        layOutSingle(section);
    }
    layOutRow(HELP.fill, fills, true, HELP.fill_desc);
    for (const Section& section : tail) {
        layOutSingle(section);
    }
    layOutRow(HELP.liquid, liquids, false, HELP.liquid_desc);
    layOutSingle(arrow);

    // Has to run while mListed is still filled. The list and mLast serve the layout alone and are
    // dropped right after, so no raw child pointers are kept.
    computeContentHeight();
    mListed.clear();
    mLast = nullptr;

    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);
    return true;
}

// Stacks title, subject and plate, each placed under the one before. Without a subject the plate
// moves up to sit directly below the title, and mLast ends at the lowest element that could be
// made.
void DescNode::layOutSingle(const Section& section) {
    engine::Sprite* title = addTitle(*section.title);
    engine::Sprite* subject = makeSubject(section);
    engine::Sprite* desc = addFrameSprite(*section.desc);
    if (subject != nullptr) {
        placeBelow(subject, title, kInnerGap);
        list(subject);
    }
    if (desc != nullptr) {
        placeBelow(desc, subject != nullptr ? static_cast<engine::Node*>(subject) : title, kInnerGap);
        list(desc);
        mLast = desc;
    }
    // The cap copies the subject's position, so it can be added no earlier than placeBelow has
    // run.
    if (section.cap && subject != nullptr) {
        addCap(subject);
    }
}

// Lays seven bubbles side by side under one title. For the height the row counts as one element,
// so just the last bubble made is listed, and the plate hangs below that same bubble.
void DescNode::layOutRow(const std::string& titleFrame, const std::string* const bubbles[7], bool hats,
                         const std::string& descFrame) {
    engine::Sprite* title = addTitle(titleFrame);
    engine::Sprite* last = nullptr;
    for (int i = 0; i < kRowBubbles; ++i) {
        engine::Sprite* bubble = addFrameSprite(*bubbles[i]);
        if (bubble == nullptr) {
            continue;
        }
        placeBelow(bubble, title, kInnerGap);
        // Index 3 sits in the centre: bubble 0 lands at 360 - 3 * 75 = 135 and bubble 6 at 585.
        // Since x depends on i, a missing picture leaves its place empty and the others do not
        // shift.
        bubble->setPositionX(kCentreX + static_cast<float>(i - 3) * kRowPitch);
        if (hats) {
            if (engine::Sprite* hat = addFrameSprite(PUB.fill_ball_hat)) {
                hat->setPosition(bubble->getPosition());
                hat->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::ScaleTo::create(0.8f, 0.8f), engine::ScaleTo::create(0.8f, 1.05f))));
            }
        }
        addCap(bubble);
        last = bubble;
    }
    engine::Sprite* desc = addFrameSprite(descFrame);
    if (desc != nullptr) {
        placeBelow(desc, last != nullptr ? static_cast<engine::Node*>(last) : title, kInnerGap);
        list(desc);
        mLast = desc;
    }
    if (last != nullptr) {
        list(last);
    }
}

// Returns the subject already added and centred in x, or null if its picture is missing; the
// caller sets y. The animated kind does not pass through addFrameSprite, so it is added and
// centred here.
engine::Sprite* DescNode::makeSubject(const Section& section) {
    if (section.kind == Subject::Animated) {
        KxAnimationSprite* sprite =
            KxAnimationSprite::createKxAnimationSprite(*section.subject, section.columns, section.rows);
        if (sprite == nullptr) {
            engine::log("help: no picture %s", section.subject->c_str());
            return nullptr;
        }
        addChild(sprite);
        sprite->setPositionX(kCentreX);
        sprite->animation(kAnimationInterval);
        return sprite;
    }
    engine::Sprite* sprite = addFrameSprite(*section.subject);
    if (sprite != nullptr && section.kind == Subject::Spinning) {
        sprite->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(1.0f, kSpinDegreesPerSecond)));
    }
    return sprite;
}

engine::Sprite* DescNode::addTitle(const std::string& frame) {
    engine::Sprite* title = addFrameSprite(frame);
    if (title == nullptr) {
        return nullptr;
    }
    // With nothing placed yet the title starts the column; later ones go a section gap below the
    // last element.
    if (mLast == nullptr) {
        title->setPositionY(kFirstTitleY);
    } else {
        placeBelow(title, mLast, kSectionGap);
    }
    list(title);
    mLast = title;
    return title;
}

engine::Sprite* DescNode::addFrameSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setPositionX(kCentreX);
    addChild(sprite);
    return sprite;
}

// Positions are taken as centres, so half of both heights is subtracted along with the gap. Below
// an element 40 high at y 850, one 80 high goes to 850 - 20 - 40 - 20 = 770. With no element
// above, y stays as it was.
void DescNode::placeBelow(engine::Node* element, const engine::Node* above, float gap) {
    if (above == nullptr) {
        return;
    }
    element->setPositionY(above->getPositionY() - above->getContentSize().height / 2.0f -
                          element->getContentSize().height / 2.0f - gap);
}

void DescNode::addCap(const engine::Node* subject) {
    if (engine::Sprite* cap = addFrameSprite(HELP.help_cap)) {
        cap->setPosition(subject->getPosition());
    }
}

void DescNode::list(engine::Node* element) {
    mListed.push_back(element);
}

// Sums the listed heights plus one share of spacing per element. Three elements of 40, 80 and 100
// give 220 + 3 * 110 / 3 = 330. Hats and caps are not listed, as they lie over their subjects and
// add no height.
void DescNode::computeContentHeight() {
    float heights = 0.0f;
    for (const engine::Node* element : mListed) {
        heights += element->getContentSize().height;
    }
    contentHeight = heights + static_cast<float>(mListed.size()) * kListedSpacing;
}

bool DescNode::onTouchBegan(engine::Touch* touch, engine::Event*) {
    lastTouch = touch->getLocation();
    return kVisibleView.containsPoint(lastTouch);
}

void DescNode::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    // Moves by the distance since the previous event. An upward drag raises the column and brings
    // its lower sections into view.
    const float target = getPositionY() + (location.y - lastTouch.y);
    // With a contentHeight of 3000 the column can rise to y = 2080; at y = 0 it rests at its first
    // title.
    const float top = contentHeight - kScrollSlack;
    if (target > top) {
        setPositionY(top);
    } else if (target < 0.0f) {
        setPositionY(0.0f);
    } else {
        setPositionY(target);
    }
    // Updated even when the position was clamped, so the column follows at once when the finger
    // turns back at either end.
    lastTouch = location;
}
