// PauseLayer: the pause dialog's panel, switches, buttons and its touch swallowing.
#include "overlays/PauseLayer.h"

#include "app/Constants.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/BubbleMap.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxChangeableButton.h"

namespace {

// Builds the pause dialog as a shade, a panel with two switches and three buttons, and a listener
// that keeps touches from what lies below. The switches change KxConfig at once and leave the
// dialog open; home, resume and replay leave it, and each of them has to resume the director,
// which stays paused while the dialog is up. Replay takes its level from the running game, as the
// dialog keeps no game state. The touch listener is retained when made, unregistered in onExit and
// released in the destructor.
engine::Director* director() {
    return engine::Director::getInstance();
}

// The switches show "on.png" in their first state and "off.png" in their second.
KxChangeableButton* createSwitch(bool on, const engine::Vec2& position) {
    // The last argument picks the second state, hence the negation: a setting that is on passes
    // false and starts with the "on" picture.
    KxChangeableButton* button =
        KxChangeableButton::createKxChangableButton(INGAMES.on, INGAMES.on, INGAMES.off, INGAMES.off, !on);
    if (button != nullptr) {
        button->setPosition(position);
    }
    return button;
}

} // namespace

PauseLayer* PauseLayer::create() {
    auto* layer = new PauseLayer();
    // init can fail before the listener exists, which is why the destructor checks it for null.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PauseLayer::~PauseLayer() {
    if (mTouchListener != nullptr) {
        mTouchListener->release();
    }
}

void PauseLayer::onExit() {
    if (mTouchListener != nullptr) {
        director()->getEventDispatcher()->removeEventListener(mTouchListener);
    }
    engine::Layer::onExit();
}

bool PauseLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    addChild(engine::ColorLayer::createOverFrame(engine::Color4B{0, 0, 0, 150}));
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(INGAMES.pausebg);
    if (panel != nullptr) {
        panel->setPosition(360.0f, 690.0f);
        addChild(panel);
        addSwitches(panel);
        addButtons(panel);
    }
    // Registered on the layer itself, so listeners on the panel's buttons, drawn above it, come
    // first and still get their touches.
    swallowTouches();
    return true;
}

void PauseLayer::addSwitches(engine::Node* panel) {
    KxConfig* config = KxConfig::getConfig();
    if (KxChangeableButton* music = createSwitch(config->getMusic(), {410.0f, 249.0f})) {
        music->_callback = [](KxChangeableButton*) {
            KxConfig::getConfig()->playSound(kSoundClick);
            KxConfig::getConfig()->switchMusic();
        };
        panel->addChild(music);
    }
    if (KxChangeableButton* sound = createSwitch(config->getSound(), {211.0f, 249.0f})) {
        sound->_callback = [](KxChangeableButton*) {
            // The click is asked for before the switch, so it is requested under the old sound
            // setting.
            KxConfig::getConfig()->playSound(kSoundClick);
            KxConfig::getConfig()->switchSound();
        };
        panel->addChild(sound);
    }
}

void PauseLayer::addButtons(engine::Node* panel) {
    struct ButtonLayout {
        // A reference, so an entry must name a string that outlives the table.
        const std::string& frame;
        engine::Vec2 position;
        void (PauseLayer::*action)();
    };
    const ButtonLayout buttons[] = {
        {INGAMES.btn_home, {115.0f, 113.0f}, &PauseLayer::goHome},
        {INGAMES.btn_resume, {280.0f, 113.0f}, &PauseLayer::resumeGame},
        {INGAMES.btn_replay, {445.0f, 113.0f}, &PauseLayer::replayLevel},
    };
    for (const ButtonLayout& entry : buttons) {
        KxButton* button = KxButton::createKxButton(entry.frame);
        if (button == nullptr) {
            continue;
        }
        button->setPosition(entry.position);
        // The member pointer is copied into the callback because the table is gone once this
        // method returns; capturing the entry by reference would leave it dangling.
        button->_callback = [this, action = entry.action](KxButton*) { (this->*action)(); };
        panel->addChild(button);
    }
}

void PauseLayer::swallowTouches() {
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    mTouchListener->retain();
    mTouchListener->setSwallowTouches(true);
    // Swallowing applies to touches a listener claims, so this must return true; with false they
    // would pass on to the board.
    mTouchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener, this);
}

// Removing the dialog may destroy it: nothing here touches the layer afterwards.
void PauseLayer::resumeGame() {
    KxConfig::getConfig()->playSound(kSoundClick);
    removeFromParent();
    director()->resume();
}

void PauseLayer::replayLevel() {
    KxConfig::getConfig()->playSound(kSoundClick);
    // The pause belongs to the director and not to the scene, so it would carry over into the new
    // game if it were not lifted here.
    director()->resume();
    Game* game = Game::_globalGame;
    if (game == nullptr) {
        return;
    }
    if (BubbleMap* board = game->getBubbleMap()) {
        // With the director resumed the old board could tick again before the new scene takes
        // over, so its update is stopped first.
        board->unscheduleUpdate();
    }
    if (Game* replay = Game::createGame(game->getGameType(), game->getLevel())) {
        director()->replaceScene(replay);
    }
}

void PauseLayer::goHome() {
    // Lifted before the change of scene for the same reason as in replayLevel: the menu would
    // otherwise come up under a paused director.
    director()->resume();
    KxConfig::getConfig()->playSound(kSoundClick);
    if (engine::Scene* menu = SceneFlow::createMenuScene()) {
        director()->replaceScene(menu);
    }
}
