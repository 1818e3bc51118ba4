// Main menu: node tree, enter and exit animations, floating bubbles and the back key.
#include "menus/MainMenu.h"

#include "app/Constants.h"
#include "menus/AchieveLayer.h"
#include "menus/LevelLayer.h"
#include "menus/MenuCommon.h"
#include "menus/SettingLayer.h"
#include "platform/CrossUtil.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"
#include "toolkit/GetTexture2D.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxChangeableButton.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Waves.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/BandMirror.h"
#include "engine/scene/GridNode.h"
#include "engine/textures/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
// A tag is looked up under one particular parent: the wave node, background, achievements and help
// hang directly on the menu, the buttons and title on mMenuLayer, the level list on
// mLevelContainer and the settings page on mSettingContainer. A new tag must stay distinct among
// the children of its parent.
enum Tag {
    kWaveTag = 0,
    kWorld1ButtonTag = 1,
    kWorld2ButtonTag = 2,
    kSoundTag = 3,
    kSettingsTag = 4,
    kBackgroundTag = 5,
    kTitleTag = 6,
    kLevelListTag = 7,
    kSettingLayerTag = 99,
    kAchieveLayerTag = 100,
    kHelpLayerTag = 101,
    kRankTag = 102,
    kShareTag = 103,
    kRatingTag = 105,
};
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr int kBubPoolExpand = 32;
// Checked once per spawn batch, not per bubble, so 59 alive plus a batch of three can briefly give
// 62.
constexpr std::size_t kMaxSpawnAlive = 60;
constexpr float kSpawnInterval = 0.8f;
constexpr float kBubRiseSpeed = 250.0f;
constexpr float kBubTopY = 1280.0f;
constexpr float kBubGrowLimitY = 640.0f;
constexpr float kBubSpawnScale = 0.2f;
constexpr float kElasticPeriod = 0.9f;
constexpr float kEnterTime = 1.2f;
constexpr float kExitTime = 0.35f;
constexpr int kRatingPromptOpens = 7;
// genBub draws an index from 0 to 19, so this table must keep at least 20 entries. The heights run
// from 5 to 352; the opacity formula there counts on y staying well below 400.
const engine::Vec2 kBubPositions[] = {
    {75, 332},  {289, 342}, {705, 352}, {43, 241},  {168, 233}, {562, 251}, {23, 111},
    {225, 166}, {364, 188}, {498, 138}, {711, 155}, {205, 80},  {337, 98},  {405, 48},
    {589, 88},  {607, 12},  {43, 13},   {103, 5},   {202, 10},  {312, 21},
};

engine::ActionInterval* elastic(engine::ActionInterval* inner, float period) {
    return engine::EaseElasticOut::create(inner, period);
}
} // namespace

// Returns an autoreleased menu, or null when init fails. The failed object can be deleted at any
// stage of init, since the pool and the three containers start as null and the destructor allows
// for that.
MainMenu* MainMenu::create() {
    auto* menu = new MainMenu();
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

// Bubbles live in pool blocks, not on the ordinary heap, so they have to leave the node tree
// before the pool is deleted and before the base class gives up its children. After onExit the
// pool is already null and the first two steps do nothing.
MainMenu::~MainMenu() {
    // A menu that never entered a scene still holds its bubbles.
    freeAllBubbles();
    delete mBubPool;
    // Pairs with the retain calls in buildBackground. The containers are null if init stopped
    // before building them.
    for (engine::Layer* layer : {mMenuLayer, mLevelContainer, mSettingContainer}) {
        if (layer != nullptr) {
            layer->release();
        }
    }
}

bool MainMenu::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    mBubPool = new BubPool(kBubPoolExpand);

    CrossUtil::releaseGameRes();
    CrossUtil::loadOutGamesRes();

    KxConfig* config = KxConfig::getConfig();
    // With a limit of 7, the prompt can first appear at an open count of 8, and it stops once a
    // rating is recorded.
    if (!config->getIOSRating() && config->getIOSOpenCount() > kRatingPromptOpens) {
        CrossUtil::alertRatingDialog();
    }

    // The order matters: the background creates mMenuLayer, which the menu page fills, and the
    // waves take the finished background as their target.
    engine::Sprite* background = buildBackground();
    buildMenuPage();
    addWaves(background);
    schedule([this](float dt) { checkAnim(dt); }, 0.0f, "checkAnim");

    // Input goes off before the animation starts because playEnterAnimation turns it on again, at
    // once if there is no settings button. The other way round, input could stay off for good.
    setMenuInputEnabled(false);
    playEnterAnimation();

    // Music that is already playing is left alone, so coming back to the menu does not restart the
    // track.
    if (config->getMusic() && !config->isMusicPlaying()) {
        config->playMusic(kSoundMainBgMusic);
    }
    addKeyListener();

    // Filled before genBub is scheduled, which indexes into it without a size check.
    mBubPositions.assign(std::begin(kBubPositions), std::end(kBubPositions));
    scheduleUpdate();
    schedule([this](float dt) { genBub(dt); }, kSpawnInterval, "genBub");

    CrossUtil::showBannerAtBottom();
    return true;
}

engine::Sprite* MainMenu::buildBackground() {
    engine::Texture* texture = GetTexture2D("loading.png");
    engine::Sprite* background =
        texture != nullptr ? engine::Sprite::createWithTexture(texture) : engine::Sprite::create();
    // Anchored at the bottom left so that scaling stretches the picture up and to the right from
    // the origin. A 360 by 640 texture, for example, gets a scale of 2 on both axes and fills 720
    // by 1280.
    background->setAnchorPoint({0.0f, 0.0f});
    const engine::Size size = background->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        background->setScale(kDesignWidth / size.width, kDesignHeight / size.height);
    } else {
        // Without a texture the empty sprite has no size to scale from, so it is given the design
        // size directly and still serves as parent for the menu, the settings and the bubbles.
        background->setContentSize({kDesignWidth, kDesignHeight});
    }
    addChild(background, 0, kBackgroundTag);
    addChild(engine::BandMirror::create(background), -1);

    mMenuLayer = engine::Layer::create();
    // The extra reference keeps the raw member pointer valid whatever happens to the node tree;
    // the destructor gives it back. The same holds for the two containers below.
    mMenuLayer->retain();
    background->addChild(mMenuLayer, 1);

    mLevelContainer = engine::Layer::create();
    mLevelContainer->retain();
    mLevelContainer->setVisible(false);
    addChild(mLevelContainer, 2);

    mSettingContainer = engine::Layer::create();
    mSettingContainer->retain();
    mSettingContainer->setVisible(false);
    background->addChild(mSettingContainer, 3);
    return background;
}

void MainMenu::buildMenuPage() {
    // A node that could not be created is skipped, so any control may be missing from the page.
    // That is why later code looks controls up by tag and tests for null.
    auto place = [this](engine::Node* node, int tag, float x, float y) {
        if (node != nullptr) {
            node->setPosition(x, y);
            mMenuLayer->addChild(node, 0, tag);
        }
    };

    // Controls start at their parked positions and the enter animation moves them by fixed
    // offsets. The title goes from y 1500 to 1100, the second card from x 832 to 612, the sound
    // switch from x -107 to 123 and the settings button from y -11 to 469. Change a position here
    // and its offsets in the enter, exit and openLevelListOf code must follow.
    place(engine::Sprite::createWithSpriteFrameName(OUTGAMES.bubble_title), kTitleTag, 360.0f, 1500.0f);

    // The first card opens the second world and the second card the first, as the cards are drawn.
    if (KxButton* world1 = KxButton::createKxButton(OUTGAMES.world_1, OUTGAMES.world_1_clicked)) {
        // The first card grows into place instead of sliding, so it starts small at its final
        // position.
        world1->setScale(0.1f);
        world1->_callback = [this](KxButton*) { openLevelList(World2, "world 1"); };
        place(world1, kWorld1ButtonTag, 387.0f, 760.0f);
    }
    if (KxButton* world2 = KxButton::createKxButton(OUTGAMES.world_2, OUTGAMES.world_2_clicked)) {
        world2->_callback = [this](KxButton*) { openLevelList(World1, "world 2"); };
        place(world2, kWorld2ButtonTag, 832.0f, 535.0f);
    }
    // The button's state is the inverse of the stored setting: true means sound is off.
    // playEnterAnimation refreshes it by the same rule.
    if (KxChangeableButton* sound = KxChangeableButton::createKxChangableButton(
            OUTGAMES.sound_enable, OUTGAMES.sound_enable, OUTGAMES.sound_disable, OUTGAMES.sound_disable,
            !KxConfig::getConfig()->getSound())) {
        sound->_callback = [](KxChangeableButton*) {
            // The click is requested before the switch, so it is handled under the setting that
            // held when the button was pressed.
            playMenuClick();
            KxConfig::getConfig()->switchSound();
        };
        place(sound, kSoundTag, -107.0f, 609.0f);
    }
    if (KxButton* settings = KxButton::createKxButton(OUTGAMES.setings, OUTGAMES.setings_clicked)) {
        settings->_callback = [this](KxButton*) {
            playMenuClick();
            playExitAnimation([this] { gotoSettingLayer(); });
        };
        place(settings, kSettingsTag, 344.0f, -11.0f);
    }
    if (KxButton* rank = KxButton::createKxButton(OUTGAMES.btn_game_center)) {
        rank->_callback = [](KxButton*) {
            engine::log("rank btn clicked...");
            CrossUtil::rank();
        };
        place(rank, kRankTag, 98.0f, 331.0f);
    }
    if (KxButton* share = KxButton::createKxButton(OUTGAMES.btn_share)) {
        share->_callback = [](KxButton*) {
            engine::log("share btn clicked...");
            CrossUtil::shareFacebook();
        };
        place(share, kShareTag, 312.0f, 213.0f);
    }
    // A host with no page to rate on has no rating button.
    KxButton* rating = CrossUtil::canRate() ? KxButton::createKxButton(OUTGAMES.btn_rating) : nullptr;
    if (rating != nullptr) {
        rating->_callback = [](KxButton*) {
            engine::log("rating btn clicked...");
            CrossUtil::rating();
        };
        place(rating, kRatingTag, 581.0f, 248.0f);
    }
}

void MainMenu::addWaves(engine::Sprite* background) {
    engine::GridNode* waves = engine::GridNode::create();
    addChild(waves, 0, kWaveTag);
    // The action repeats without end, so checkAnim finds no running action until something else
    // stops it.
    waves->runAction(engine::RepeatForever::create(engine::Waves::create(5.0f, {30.0f, 15.0f}, 2, 10.0f)));
    waves->setTarget(background);
}

void MainMenu::addKeyListener() {
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void MainMenu::onExit() {
    // Bubbles go first because their memory belongs to the pool. Setting the pointer to null then
    // tells genBub, freeAllBubbles and the destructor that there is no pool left.
    freeAllBubbles();
    delete mBubPool;
    mBubPool = nullptr;
    engine::Layer::onExit();
}

void MainMenu::playEnterAnimation() {
    mCurLayer = MenuPage;
    // Undoes the listener removal of the last exit. General input is a separate switch and stays
    // off until the settings button arrives.
    setLeavingButtonsTouchable(true);
    // The settings page has its own sound switch: show what the store holds now.
    if (auto* sound = dynamic_cast<KxChangeableButton*>(mMenuLayer->getChildByTag(kSoundTag))) {
        sound->setState(!KxConfig::getConfig()->getSound());
    }
    if (engine::Node* world1 = mMenuLayer->getChildByTag(kWorld1ButtonTag)) {
        // ScaleTo has an absolute target, so the card ends at full size whether it starts from 0.1
        // on the first entry or from 0.01 after an exit.
        world1->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.5f, 1.0f)));
    }
    if (engine::Node* sound = mMenuLayer->getChildByTag(kSoundTag)) {
        sound->runAction(elastic(engine::MoveBy::create(kEnterTime, {230.0f, 0.0f}), kElasticPeriod));
    }
    if (engine::Node* world2 = mMenuLayer->getChildByTag(kWorld2ButtonTag)) {
        world2->runAction(elastic(engine::MoveBy::create(kEnterTime, {-220.0f, 0.0f}), kElasticPeriod));
    }
    if (engine::Node* settings = mMenuLayer->getChildByTag(kSettingsTag)) {
        // The settings button acts as the clock for the whole entrance: input returns when its 1.2
        // second move ends, while the first card is still settling for another 0.3 seconds.
        settings->runAction(engine::Sequence::create(
            elastic(engine::MoveBy::create(kEnterTime, {0.0f, 480.0f}), kElasticPeriod),
            engine::CallFunc::create([] { setMenuInputEnabled(true); })));
    } else {
        setMenuInputEnabled(true);
    }
    if (engine::Node* title = mMenuLayer->getChildByTag(kTitleTag)) {
        title->runAction(elastic(engine::MoveBy::create(kEnterTime, {0.0f, -400.0f}), kElasticPeriod));
    }
}

void MainMenu::playExitAnimation(std::function<void()> callback) {
    // From here until done runs, onKeyReleased ignores the back key through isTransitionRunning.
    mLeaving = true;
    setLeavingButtonsTouchable(false);
    if (engine::Node* world1 = mMenuLayer->getChildByTag(kWorld1ButtonTag)) {
        world1->runAction(engine::ScaleTo::create(0.3f, 0.01f));
    }
    if (engine::Node* sound = mMenuLayer->getChildByTag(kSoundTag)) {
        // Each exit offset is the exact opposite of the enter offset, so repeated trips between
        // pages bring the controls back to the same places without drift.
        sound->runAction(engine::MoveBy::create(kExitTime, {-230.0f, 0.0f}));
    }
    if (engine::Node* world2 = mMenuLayer->getChildByTag(kWorld2ButtonTag)) {
        world2->runAction(engine::MoveBy::create(kExitTime, {220.0f, 0.0f}));
    }
    if (engine::Node* title = mMenuLayer->getChildByTag(kTitleTag)) {
        title->runAction(engine::MoveBy::create(kExitTime, {0.0f, 400.0f}));
    }
    // The flag is cleared before the callback, so the callback already sees the transition as
    // finished and may start another page or bring the menu back.
    auto done = [this, callback] {
        mLeaving = false;
        if (callback) {
            callback();
        }
    };
    engine::Node* settings = mMenuLayer->getChildByTag(kSettingsTag);
    // With no settings button to time the exit, the callback runs at once, before
    // playExitAnimation returns.
    if (settings == nullptr) {
        done();
        return;
    }
    settings->runAction(engine::Sequence::create(engine::MoveBy::create(kExitTime, {0.0f, -480.0f}),
                                                 engine::CallFunc::create(done)));
}

// Parked off the page, the settings button still shows its top edge at the bottom of the screen and
// the world card stays at its place, shrunk: pressed from another page, or twice while leaving, they
// would open a second page over the first.
void MainMenu::setLeavingButtonsTouchable(bool touchable) {
    for (int tag : {kWorld1ButtonTag, kWorld2ButtonTag, kSettingsTag}) {
        // The cast gives null both for a missing control and for one of another type; either is
        // passed over.
        auto* button = dynamic_cast<KxButton*>(mMenuLayer->getChildByTag(tag));
        if (button == nullptr) {
            continue;
        }
        if (touchable) {
            button->resumeTouchListener();
        } else {
            button->removeTouchListener();
        }
    }
}

void MainMenu::openLevelList(GameType type, const char* viewName) {
    setMenuInputEnabled(false);
    // Copied into a string because the lambda runs after the exit animation, when the caller's
    // pointer need not be valid any more.
    const std::string view = viewName;
    playExitAnimation([this, type, view] {
        CrossUtil::trackAnalyticsView(view);
        playMenuClick();
        LevelLayer* list = LevelLayer::createLevelLayer(type);
        // The controls have already left and input is off, so a failed list has to bring the menu
        // back or the player would face an empty page.
        if (list == nullptr) {
            playEnterAnimation();
            return;
        }
        // closeLevelList and isTransitionRunning find the list by this tag inside mLevelContainer.
        list->setTag(kLevelListTag);
        mLevelContainer->setVisible(true);
        mLevelContainer->addChild(list);
        mCurLayer = LevelPage;
    });
}

// Expects the controls at their parked positions, as they are right after init: the full enter
// offset is added to wherever each one stands, so settings goes from y -11 to 469. Called on a
// page that has already arrived, it would push them too far.
void MainMenu::openLevelListOf(GameType type) {
    // The controls stand where the enter animation leaves them, then leave as for a card's press.
    for (auto [tag, delta] : {std::pair{kSoundTag, engine::Vec2{230.0f, 0.0f}},
                              {kWorld2ButtonTag, {-220.0f, 0.0f}},
                              {kSettingsTag, {0.0f, 480.0f}},
                              {kTitleTag, {0.0f, -400.0f}},
                              {kWorld1ButtonTag, {}}}) {
        if (engine::Node* control = mMenuLayer->getChildByTag(tag)) {
            // This also drops the pending callback that would turn input on, so it cannot fire
            // while the level list is opening.
            control->stopAllActions();
            control->setPosition(control->getPosition() + delta);
            control->setScale(1.0f);
        }
    }
    // The first card opens the second world and the second card the first.
    openLevelList(type, type == World2 ? "world 1" : "world 2");
}

void MainMenu::gotoSettingLayer() {
    // Runs as the exit callback, with the controls already gone; if the page cannot be created,
    // the menu returns.
    SettingLayer* settings = SettingLayer::createSettingLayer();
    if (settings == nullptr) {
        playEnterAnimation();
        return;
    }
    settings->setTag(kSettingLayerTag);
    mSettingContainer->setVisible(true);
    mSettingContainer->addChild(settings);
    mCurLayer = SettingPage;
}

SettingLayer* MainMenu::getSettingLayer() const {
    return dynamic_cast<SettingLayer*>(mSettingContainer->getChildByTag(kSettingLayerTag));
}

engine::Node* MainMenu::getBackground() const {
    return getChildByTag(kBackgroundTag);
}

// Builds bubbles in place inside pool blocks, so no bubble is ever deleted in the usual way: each
// must go back through freeBubble. The null test covers the time after onExit.
void MainMenu::genBub(float) {
    if (mBubSprites.size() >= kMaxSpawnAlive || mBubPool == nullptr) {
        return;
    }
    engine::Node* background = getBackground();
    const long count = lrand48() % 3 + 1;
    for (long i = 0; i < count; ++i) {
        // The pool must be grown before a block is taken from an empty free list; the test is
        // repeated for each bubble since a batch can use up the last block midway.
        if (mBubPool->isEmpty()) {
            mBubPool->expandFreeList(kBubPoolExpand);
        }
        void* block = mBubPool->takeBlock();
        auto* bubble = new (block) PooledSprite();
        if (!bubble->initWithSpriteFrameName(OUTGAMES.pp)) {
            // The object was built with placement new, so its destructor is called by hand before
            // the block is returned. The rest of the batch is dropped.
            bubble->~PooledSprite();
            mBubPool->giveBack(block);
            return;
        }
        const engine::Vec2 spawn = mBubPositions[static_cast<std::size_t>(lrand48() % 20)];
        // Lower spawn points give more solid bubbles. At y 5 the result is (0.49375 + 0.3) * 255,
        // stored as 202; at y 352 it is (0.06 + 0.3) * 255, stored as 91. Both fit a byte.
        const double opacity = ((400.0 - spawn.y) * 0.5 / 400.0 + 0.3) * 255.0;
        bubble->setOpacity(static_cast<uint8_t>(opacity));
        bubble->setPosition(spawn);
        bubble->setScale(kBubSpawnScale);
        background->addChild(bubble);
        // The list holds the same bubbles as the background's children and is what update and the
        // cleanup walk, so the two must change together.
        mBubSprites.push_back(bubble);
    }
}

void MainMenu::update(float dt) {
    // Splits off the bubbles at or above the top edge while the rest keep their order. The test
    // uses last frame's position, so a bubble crossing 1280 in this update is freed in the next
    // one.
    const auto risen =
        std::stable_partition(mBubSprites.begin(), mBubSprites.end(),
                              [](engine::Sprite* bubble) { return bubble->getPositionY() < kBubTopY; });
    std::vector<engine::Sprite*> gone(risen, mBubSprites.end());
    // Removed from the list before they are destroyed, so mBubSprites never holds a pointer to a
    // freed block.
    mBubSprites.erase(risen, mBubSprites.end());
    for (engine::Sprite* bubble : gone) {
        freeBubble(bubble);
    }

    for (engine::Sprite* bubble : mBubSprites) {
        // lrand48 yields 0 up to, but not including, 2 to the power of 31, which maps to a
        // sideways step from -1 to just under 1 per frame, whatever dt is.
        const double jitter = 2.0 * static_cast<double>(lrand48()) / 2147483648.0 - 1.0;
        const float x = bubble->getPositionX() + static_cast<float>(jitter);
        // The rise does depend on dt: at 60 frames a second it is about 4.2 units per frame.
        const float y = bubble->getPositionY() + kBubRiseSpeed * dt;
        bubble->setPosition(x, y);
        if (y <= kBubGrowLimitY) {
            // The factor is 1/640, so growth runs from 0.2 to 0.2 plus the opacity fraction at
            // mid-screen. A fully opaque bubble would be 0.7 at y 320, while one with opacity 91
            // ends near 0.56. Above 640 the last size is kept.
            const double scale = 0.2 + (static_cast<double>(y) * 0.0015625) * bubble->getOpacity() / 255.0;
            bubble->setScale(static_cast<float>(scale));
        }
    }
}

void MainMenu::checkAnim(float) {
    auto* waves = dynamic_cast<engine::GridNode*>(getChildByTag(kWaveTag));
    if (waves != nullptr && waves->getNumberOfRunningActions() == 0 && waves->getGrid() != nullptr) {
        waves->setGrid(nullptr);
    }
}

std::size_t MainMenu::getBubPoolBlockCount() const {
    return mBubPool != nullptr ? mBubPool->getBlockCount() : 0;
}

void MainMenu::freeBubble(engine::Sprite* bubble) {
    // The pool's reference keeps the count above zero through the removal; the block is ours.
    bubble->removeFromParent();
    // Valid because genBub, which makes only PooledSprite objects, is the one place that adds to
    // mBubSprites. Callers must make sure the pool exists and must drop the pointer from the list
    // themselves.
    auto* pooled = static_cast<PooledSprite*>(bubble);
    pooled->~PooledSprite();
    mBubPool->giveBack(pooled);
}

void MainMenu::freeAllBubbles() {
    if (mBubPool == nullptr) {
        return;
    }
    // freeBubble leaves the list untouched, so the loop can run over it directly; the stale
    // pointers are cleared straight after.
    for (engine::Sprite* bubble : mBubSprites) {
        freeBubble(bubble);
    }
    mBubSprites.clear();
}

void MainMenu::onKeyReleased(engine::KeyCode keyCode, engine::Event*) {
    engine::log("keyCode : %d", static_cast<int>(keyCode));
    if (keyCode != engine::KeyCode::Back) {
        return;
    }
    engine::log("back clicked.....");
    // Input stays on while the settings button leaves and while a touched level starts; the page
    // the back key would act on is already on its way out.
    if (isTransitionRunning()) {
        engine::log("back key ignored: a page transition is running");
        return;
    }
    switch (mCurLayer) {
    case MenuPage:
        // Settings are saved before the director is told to end, since this is the way out of the
        // game from the menu page.
        KxConfig::getConfig()->save();
        engine::Director::getInstance()->end();
        break;
    case LevelPage:
        closeLevelList();
        break;
    case SettingPage:
        closeSettings();
        break;
    case HelpPage:
        closeHelp();
        break;
    case AchievePage:
        closeAchievements();
        break;
    default:
        engine::log("no handler keypad..........");
        break;
    }
}

bool MainMenu::isTransitionRunning() const {
    auto* list = dynamic_cast<LevelLayer*>(mLevelContainer->getChildByTag(kLevelListTag));
    // The list needs its own test because mLeaving is already false by the time a level list is
    // showing.
    return mLeaving || (list != nullptr && list->isLaunching());
}

void MainMenu::closeLevelList() {
    playMenuClick();
    auto* list = dynamic_cast<LevelLayer*>(mLevelContainer->getChildByTag(kLevelListTag));
    if (list == nullptr) {
        return;
    }
    // The page stays LevelPage until the rows have left; playEnterAnimation then sets MenuPage and
    // later restores input. The list is removed last because it was handed this callback, and
    // nothing may use it afterwards.
    list->playExitAnimation([this, list] {
        playEnterAnimation();
        list->removeFromParent();
    });
}

void MainMenu::closeSettings() {
    engine::log("cur layer: setting");
    playMenuClick();
    SettingLayer* settings = getSettingLayer();
    if (settings == nullptr) {
        return;
    }
    settings->playExitAnimation([this, settings] {
        playEnterAnimation();
        settings->removeFromParent();
    });
}

void MainMenu::closeHelp() {
    // Help has no exit animation, so the page changes at once and the settings page comes back in
    // the same call. Help hangs on the menu itself, not on a container.
    mCurLayer = SettingPage;
    playMenuClick();
    if (SettingLayer* settings = getSettingLayer()) {
        settings->playEnterAnimation();
    }
    removeChildByTag(kHelpLayerTag);
}

void MainMenu::closeAchievements() {
    engine::log("cur layer: achieve");
    playMenuClick();
    auto* achieve = dynamic_cast<AchieveLayer*>(getChildByTag(kAchieveLayerTag));
    if (achieve == nullptr) {
        return;
    }
    achieve->playExitAnimation([this, achieve] {
        // Unlike help, achievements animate out first, so the back key's page changes only when
        // that has finished.
        mCurLayer = SettingPage;
        SettingLayer* settings = getSettingLayer();
        if (settings == nullptr) {
            engine::log("can not found settingLayer");
            return;
        }
        settings->playEnterAnimation();
        achieve->removeFromParent();
    });
}
