// InfoLayer: construction of the information bar, its labels, buttons, gauge, award poll and key pause.
#include "overlays/InfoLayer.h"

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BubbleMap.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerKeyboard.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "overlays/PauseLayer.h"
#include "platform/CrossUtil.h"
#include "resources/Res.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"

#include <cstdio>

namespace {

constexpr float kLabelScale = 0.6f;
constexpr int kPauseDialogZOrder = 5;
// Counts from this limit on are shown as a plus sign and kCoinTextShown, so the text stays within
// six characters.
constexpr int kCoinTextLimit = 100000;
constexpr int kCoinTextShown = 99999;
const engine::Vec2 kGaugePosition{645.0f, 54.0f};
constexpr float kGaugeRotation = -29.0f;
constexpr float kAwardPollInterval = 1.0f;

// The counters' slots in the top band, with their rims (design points, origin bottom-left).
constexpr engine::Rect kCounterSlots[] = {
    {{82.0f, 1041.0f}, {132.0f, 38.0f}},  // level
    {{256.0f, 1066.0f}, {208.0f, 42.0f}}, // score
    {{483.0f, 1041.0f}, {184.0f, 38.0f}}, // coins
};

// The part of the play screen's cap (a 720 x 1280 picture laid at the origin) that covers `box`.
engine::Sprite* capPiece(const engine::Rect& box) {
    // The box can be used both to cut the frame and to place the plate, because the cap covers the
    // design screen from its origin: a point of the picture is the same point on the screen.
    engine::SpriteFrame* cap = engine::SpriteFrameCache::instance().getSpriteFrameByName(INGAMES.game_cap);
    engine::SpriteFrame* piece = cap != nullptr ? cap->createPiece(box) : nullptr;
    if (piece == nullptr) {
        return nullptr; // missing, trimmed or not stored there: no piece to cut
    }
    engine::Sprite* plate = engine::Sprite::createWithSpriteFrame(piece);
    if (plate != nullptr) {
        plate->setAnchorPoint({0.0f, 0.0f});
        plate->setPosition(box.origin);
        plate->setTag(InfoLayer::kCounterPlateTag);
    }
    return plate;
}

// `format` must take exactly one int. A plain "%d" needs at most 11 characters, so it fits the
// buffer; snprintf would cut longer text at 31.
std::string formatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Centred on `position`, so a growing number spreads to both sides. At scale 0.6 a cell of 32 x 40
// becomes 19.2 x 24 points, and the longest coin text, "+99999", is about 115 points wide in a
// slot of 184.
engine::CharMapLabel* createNumberLabel(const std::string& text, const engine::Vec2& position) {
    engine::CharMapLabel* label = engine::CharMapLabel::create(text, LBL.number, 32, 40, '+');
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    label->setScale(kLabelScale);
    return label;
}

// The buttons ask for the board at each click instead of keeping a pointer, so a click with no
// game or no board does nothing.
BubbleMap* currentBoard() {
    return Game::_globalGame != nullptr ? Game::_globalGame->getBubbleMap() : nullptr;
}

} // namespace

InfoLayer* InfoLayer::createInfoLayer(GameType gameType, int level) {
    auto* layer = new InfoLayer(gameType, level);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Releases the two labels retained in addLabels. Either can be null when init gave up because a
// label was not built.
InfoLayer::~InfoLayer() {
    if (mScoreLabel != nullptr) {
        mScoreLabel->release();
    }
    if (mCoinLabel != nullptr) {
        mCoinLabel->release();
    }
}

bool InfoLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The plates go in before the labels, as children of equal z order draw in the order they were
    // added; the other way round they would cover the numbers.
    addCounterPlates();
    addLabels();
    // updateScoreLabel and updateCoinLabel use these pointers without a test, so a bar without
    // them is not created at all. The level label is not needed later and may be absent.
    if (mScoreLabel == nullptr || mCoinLabel == nullptr) {
        engine::log("[InfoLayer] the number labels could not be built from %s", LBL.number.c_str());
        return false;
    }
    addPauseButton();
    addExchangeButtons();
    addProps();
    if (mGameType == World2) {
        addGauge();
    }
    // The first poll comes a second after the bar is shown, like every later one.
    schedule([this](float dt) { checkAndroidAwardCoins(dt); }, kAwardPollInterval, engine::kRepeatForever,
             kAwardPollInterval, "checkAndroidAwardCoins");
    addKeyListener();
    return true;
}

void InfoLayer::addCounterPlates() {
    // The slots again, cut from the cap, above the board: points that float up from bursts pass under
    // them, so no stray digits ever sit beside a count.
    for (const engine::Rect& slot : kCounterSlots) {
        if (engine::Sprite* plate = capPiece(slot)) {
            addChild(plate);
        }
    }
}

// The x positions are the middles of the slots in kCounterSlots, for example 483 + 184 / 2 = 575
// for the coins, so a slot and its label have to move together.
void InfoLayer::addLabels() {
    mCoinLabel = createNumberLabel(coinText(KxConfig::getConfig()->getCoins()), {575.0f, 1059.0f});
    engine::CharMapLabel* levelLabel = createNumberLabel(formatInt("%d", mLevel), {148.0f, 1059.0f});
    mScoreLabel = createNumberLabel("0", {360.0f, 1086.0f});
    for (engine::CharMapLabel* label : {mCoinLabel, levelLabel, mScoreLabel}) {
        if (label != nullptr) {
            addChild(label);
        }
    }
    // The extra reference keeps the member pointer valid whatever happens to the child list; the
    // destructor gives it back.
    if (mCoinLabel != nullptr) {
        mCoinLabel->retain();
    }
    if (mScoreLabel != nullptr) {
        mScoreLabel->retain();
    }
}

void InfoLayer::addPauseButton() {
    KxButton* pause = KxButton::createKxButton(INGAMES.btn_pause);
    if (pause == nullptr) {
        return;
    }
    pause->setPosition(660.0f, 1125.0f);
    pause->setScale(1.4f);
    pause->_callback = [this](KxButton*) {
        KxConfig::getConfig()->playSound(kSoundClick);
        engine::log("paused clicked...");
        openPauseDialog();
    };
    addChild(pause);
}

// Three buttons with the same picture and the same action, stacked around the base point, widen
// the area that swaps the bubble.
void InfoLayer::addExchangeButtons() {
    const engine::Vec2 positions[] = {kBasePoint, {360.0f, 140.0f}, {360.0f, 210.0f}};
    for (const engine::Vec2& position : positions) {
        KxButton* exchange = KxButton::createKxButton(INGAMES.btn_exchange);
        if (exchange == nullptr) {
            // All three use one frame, so when the first cannot be made the others could not be
            // either.
            return;
        }
        exchange->setPosition(position);
        exchange->_callback = [](KxButton*) {
            KxConfig::getConfig()->playSound(kSoundChangeBubble);
            if (BubbleMap* board = currentBoard()) {
                board->exchangeBubble();
            }
        };
        addChild(exchange);
    }
}

void InfoLayer::addProps() {
    KxButton* pushUp = KxButton::createKxButton(PUB.push_up);
    if (pushUp != nullptr) {
        pushUp->setPosition(62.0f, 38.0f);
        pushUp->_callback = [](KxButton*) {
            if (BubbleMap* board = currentBoard()) {
                board->pushUpBtnClicked();
            }
        };
        addChild(pushUp);
    }
    // The 30 is only drawn here, as is the 50 below: the click handlers pass no price to the
    // board.
    if (engine::CharMapLabel* price = createNumberLabel(formatInt("%d", 30), {62.0f, 19.0f})) {
        addChild(price);
    }

    KxButton* aim = KxButton::createKxButton(PUB.aim_at);
    if (aim != nullptr) {
        aim->setPosition(207.0f, 41.0f);
        // disableAimatProp finds the button again by this tag.
        aim->setTag(kAimButtonTag);
        aim->_callback = [](KxButton*) {
            if (BubbleMap* board = currentBoard()) {
                board->aimAtBtnClicked();
            }
        };
        addChild(aim);
    }
    if (engine::CharMapLabel* price = createNumberLabel(formatInt("%d", 50), {207.0f, 19.0f})) {
        addChild(price);
    }
}

void InfoLayer::addGauge() {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(INGAMES.progress_background);
    engine::Sprite* middle = engine::Sprite::createWithSpriteFrameName(INGAMES.progress_mid);
    engine::Sprite* front = engine::Sprite::createWithSpriteFrameName(INGAMES.progress_front);
    // Without all three pictures no gauge is added, and updateProgress then finds no child with
    // the tag and does nothing.
    if (background == nullptr || middle == nullptr || front == nullptr) {
        engine::log("[InfoLayer] the gauge frames are missing");
        return;
    }
    engine::ProgressTimer* gauge = engine::ProgressTimer::create(middle);
    gauge->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at x 0 with a change rate on x only makes the bar grow from its left end at full
    // height.
    gauge->setMidpoint({0.0f, 0.0f});
    gauge->setBarChangeRate({1.0f, 0.0f});
    gauge->setTag(kGaugeTag);
    gauge->setPercentage(0.0f);
    // Added back to front, so the fill lies between background and front. The shared position and
    // rotation keep the three parts aligned, and the casts give the braced list one element type.
    for (engine::Node* layerOfGauge :
         {static_cast<engine::Node*>(background), static_cast<engine::Node*>(gauge),
          static_cast<engine::Node*>(front)}) {
        layerOfGauge->setPosition(kGaugePosition);
        layerOfGauge->setRotation(kGaugeRotation);
        addChild(layerOfGauge);
    }
}

void InfoLayer::addKeyListener() {
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::KeyCode keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

// The key code is not looked at, so any released key opens the pause dialog. While the director is
// paused the key is ignored, which keeps a second dialog from being stacked on the first.
void InfoLayer::onKeyReleased(engine::KeyCode /*keyCode*/, engine::Event* /*event*/) {
    if (engine::Director::getInstance()->isPaused()) {
        return;
    }
    KxConfig::getConfig()->playSound(kSoundClick);
    openPauseDialog();
}

void InfoLayer::openPauseDialog() {
    // The dialog takes every touch, the fingers already down on the board or the bar included.
    engine::Director::getInstance()->getEventDispatcher()->cancelTouches();
    engine::Director::getInstance()->pause();
    PauseLayer* dialog = PauseLayer::create();
    engine::Node* scene = getParent();
    if (dialog != nullptr && scene != nullptr) {
        // The dialog is added to this bar's parent, beside the bar and not inside it, so its z
        // order counts against the other layers of the play screen.
        scene->addChild(dialog, kPauseDialogZOrder);
    }
}

// Shows 0 when no game is running. The label is known to exist, because init fails without it.
void InfoLayer::updateScoreLabel() {
    const int score = Game::_globalGame != nullptr ? Game::_globalGame->getScore() : 0;
    mScoreLabel->setString(formatInt("%d", score));
}

void InfoLayer::updateCoinLabel() {
    mCoinLabel->setString(coinText(KxConfig::getConfig()->getCoins()));
}

// 99999 is shown as it is, while 100000 and above become "+99999". The plus sign is the first
// character of the label's map.
std::string InfoLayer::coinText(int coins) {
    return coins < kCoinTextLimit ? formatInt("%d", coins) : formatInt("+%d", kCoinTextShown);
}

// The gauge only ever rises: after 0.4 has set it to 40, a later 0.3 is ignored. In game types
// without a gauge the lookup gives null and the call has no effect.
void InfoLayer::updateProgress(float fraction) {
    auto* gauge = dynamic_cast<engine::ProgressTimer*>(getChildByTag(kGaugeTag));
    if (gauge != nullptr && fraction * 100.0f > gauge->getPercentage()) {
        gauge->setPercentage(fraction * 100.0f);
    }
}

// Ends the aim button for the rest of this bar's life: no action, no touches, and the picture of
// the disabled state. The button stays a child, so its place on the bar is not left empty.
void InfoLayer::disableAimatProp() {
    auto* aim = dynamic_cast<KxButton*>(getChildByTag(kAimButtonTag));
    if (aim == nullptr) {
        return;
    }
    aim->_callback = nullptr;
    aim->removeTouchListener();
    aim->setSpriteFrame(INGAMES.aim_at_unable);
}

// Takes what the host has awarded since the game last answered it. Both ends of the range pass, 0
// and kMaxAward; a value outside it leaves the coin count untouched and is answered with a
// refusal.
void InfoLayer::checkAndroidAwardCoins(float /*dt*/) {
    const int awarded = CrossUtil::getAndroidAwardCoins();
    if (awarded < 0 || awarded > kMaxAward) {
        engine::log("InfoLayer: an award of %d coins from the host is refused (0 to %d are taken)", awarded,
                    kMaxAward);
        CrossUtil::androidAwardCoinsRefused();
        return;
    }
    if (awarded > 0) {
        KxConfig::getConfig()->addCoins(awarded);
        // The label does not follow the store by itself, so it is refreshed after each change made
        // here.
        updateCoinLabel();
        // Saved before the host lets its award go: a kill from here on keeps them.
        if (!KxConfig::getConfig()->save())
            return;
    }
    // An award of 0 skips the block above and reaches this call as well.
    CrossUtil::androidAwardCoinsSaved();
}
