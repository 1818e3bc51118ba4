// Help pages in both modes.
#include "menus/HelpLayer.h"

#include "app/Game.h"
#include "app/SceneFlow.h"
#include "menus/DescNode.h"
#include "menus/MainMenu.h"
#include "menus/MenuCommon.h"
#include "menus/PageBacking.h"
#include "menus/SettingLayer.h"
#include "platform/CrossUtil.h"
#include "resources/Res.h"
#include "toolkit/GetTexture2D.h"
#include "toolkit/KxButton.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerKeyboard.h"
#include "engine/scene/BandMirror.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

namespace {
// The mode decides the backdrop, the button, the back key and which atlases are released on exit.
constexpr int kModeGeneral = 0;
constexpr int kModeBeforeLevel = 1;
constexpr int kBackButtonTag = 3;
} // namespace

HelpLayer* HelpLayer::createHelpLayer(GameType type, int level) {
    return make(kModeBeforeLevel, type, level);
}

HelpLayer* HelpLayer::createHelpLayer() {
    return make(kModeGeneral, World1, 0);
}

HelpLayer* HelpLayer::make(int mode, GameType type, int level) {
    auto* layer = new HelpLayer(mode, type, level);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

HelpLayer::HelpLayer(int mode, GameType type, int level) : mMode(mode), mGameType(type), mLevel(level) {}

HelpLayer::~HelpLayer() = default;

bool HelpLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // Has to come before the title and the description list, which are built from the help frames;
    // onExit releases them again.
    CrossUtil::loadHelpRes();

    if (mMode == kModeBeforeLevel) {
        engine::Sprite* background = engine::Sprite::createWithTexture(GetTexture2D("loading.png"));
        if (background != nullptr) {
            background->setAnchorPoint({0.0f, 0.0f});
            background->setPosition(0.0f, 0.0f);
            addChild(background);
            // Placed at -1 so that it is drawn behind the background it is made from.
            addChild(engine::BandMirror::create(background), -1);
        }
    } else {
        addPageBacking(this);
    }

    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(HELP.help_title)) {
        title->setAnchorPoint({0.5f, 1.0f});
        title->setPosition(360.0f, 1280.0f);
        addChild(title);
    }

    // The list is optional: if it cannot be built, the page still opens with its title and its
    // button, so the player can leave it.
    DescNode* desc = DescNode::createDescNode();
    if (desc != nullptr) {
        desc->setPosition(0.0f, 0.0f);
        engine::ScrollView* view = engine::ScrollView::create({720.0f, 950.0f}, nullptr);
        // The view covers heights 100 to 1050, which leaves the strip below it for the play button
        // at 50.
        view->setPosition(0.0f, 100.0f);
        view->setDirection(engine::ScrollView::Direction::Vertical);
        addChild(view);
        view->addChild(desc);
    } else {
        engine::log("help: the description list could not be built");
    }

    // General help lies over the menu and needs a way back to the settings. Before a level, the
    // play button and the back key are the two ways out, and both replace the scene.
    if (mMode == kModeGeneral) {
        addBackButton();
    } else {
        addPlayButton();
        addBackKeyListener();
        CrossUtil::hideBanner();
    }

    // A page that slides out leaves menu input switched off, so it is switched on here once the
    // buttons exist.
    setMenuInputEnabled(true);
    return true;
}

// The menu atlases are dropped only when the player goes on into the level. General help keeps
// them, because the menu beneath is still using them.
void HelpLayer::onExit() {
    CrossUtil::releaseHelpRes();
    // Back to the level list, the menu that follows has loaded the menu atlases again for itself.
    if (mMode == kModeBeforeLevel && !mBackToMenu) {
        CrossUtil::releaseOutGamesRes();
    }
    engine::Layer::onExit();
}

void HelpLayer::addBackButton() {
    KxButton* back = KxButton::createKxButton(OUTGAMES.test_back);
    if (back == nullptr) {
        return;
    }
    back->setPosition(83.0f, 1168.0f);
    back->setTag(kBackButtonTag);
    back->_callback = [this](KxButton*) { backToSettings(); };
    addChild(back);
}

void HelpLayer::addPlayButton() {
    KxButton* play = KxButton::createKxButton(GetTexture2D("play.png"));
    if (play == nullptr) {
        return;
    }
    play->setPosition(570.0f, 50.0f);
    play->_callback = [this](KxButton*) { startLevel(); };
    addChild(play);
}

void HelpLayer::backToSettings() {
    playMenuClick();
    // The parent is read before the layer is removed below. Under any other parent the page simply
    // closes.
    auto* menu = dynamic_cast<MainMenu*>(getParent());
    if (menu != nullptr) {
        menu->setCurLayer(2);
        if (auto* settings = menu->getSettingLayer()) {
            settings->playEnterAnimation();
        }
    }
    // Pressed from our own button: keep this layer alive until the frame ends.
    retain();
    // Balances the retain() above: removing the layer drops the parent's hold, while the pool's
    // pending release keeps the object alive until the running button callback has returned.
    autorelease();
    removeFromParent();
}

void HelpLayer::startLevel() {
    // Play and the back key share this flag, so whichever comes first wins and a second press
    // cannot replace the scene again. mBackToMenu stays false here, which lets onExit release the
    // menu atlases.
    if (mLeaving) {
        return;
    }
    mLeaving = true;
    engine::Director::getInstance()->replaceScene(Game::createGame(mGameType, mLevel));
}

// Before a level the back key goes back where the player came from: the world's level list.
void HelpLayer::addBackKeyListener() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Back) {
            backToLevelList();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void HelpLayer::backToLevelList() {
    if (mLeaving) {
        return;
    }
    mLeaving = true;
    // Set before the scene is replaced, because onExit reads it while the layer leaves and would
    // otherwise release atlases that the next menu needs.
    mBackToMenu = true;
    playMenuClick();
    engine::Director::getInstance()->replaceScene(SceneFlow::createLevelListScene(mGameType));
}
