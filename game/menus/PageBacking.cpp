/*
 * Stretches one atlas picture over the design screen, puts it and a mirror node made from it under
 * the page's other children, and hangs a touch listener on the picture. The picture has to exist
 * before the other two, as both are made for it, so a missing frame ends the work with nothing
 * added to the page.
 */
#include "menus/PageBacking.h"

#include "resources/Res.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/scene/BandMirror.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
// Below every other child of the page.
constexpr int kBackingZOrder = -100;
} // namespace

engine::Sprite* addPageBacking(engine::Node* page) {
    engine::Sprite* backing = engine::Sprite::createWithSpriteFrameName(OUTGAMES.main_bg);
    if (backing == nullptr) {
        engine::log("menus: the page backing %s is missing", OUTGAMES.main_bg.c_str());
        return nullptr;
    }
    backing->setAnchorPoint({0.0f, 0.0f});
    backing->setPosition(0.0f, 0.0f);
    const engine::Size size = backing->getContentSize();
    // An empty picture size would divide by zero below. Width and height scale separately, so 360
    // x 640 gives 2 and 2, and 720 x 640 gives 1 and 2.
    if (size.width > 0.0f && size.height > 0.0f) {
        backing->setScale(kDesignWidth / size.width, kDesignHeight / size.height);
    }
    page->addChild(backing, kBackingZOrder);
    page->addChild(engine::BandMirror::create(backing), kBackingZOrder - 1);
    // Touches reach it only when no control of the page above it took them; it keeps them from the menu.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow,
                                                                                                  backing);
    return backing;
}
