// WinLayer: rating, recording and the animated result of a won level.
#include "overlays/WinLayer.h"

#include <algorithm>
#include <climits>
#include <string>

#include "app/Constants.h"
#include "app/Game.h"
#include "app/SceneFlow.h"
#include "board/BubbleMap.h"
#include "board/ShootManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "overlays/DialogSupport.h"
#include "platform/CrossUtil.h"
#include "replay/LevelRecorder.h"
#include "replay/ReplayLink.h"
#include "replay/ReplaySession.h"
#include "resources/Res.h"
#include "storage/AchieveManager.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

namespace {

// Settles a won level and then plays out the result. init works out bonus and stars from the
// running game and the shot count, saves them in one database transaction and builds the panel.
// After that update moves mBonus into mShownScore frame by frame, and when the bonus is used up it
// stops itself and sends in the stars. Stars and saved total are fixed before the count starts, so
// the animation changes nothing that is stored. The buttons leave by replacing the scene.
const engine::Color4B kShade{0, 0, 0, 128};
const engine::Vec2 kPanelPosition{360.0f, 690.0f};
constexpr float kLabelScale = 0.8f;
const engine::Vec2 kScoreLabelPosition{248.0f, 409.0f};
const engine::Vec2 kBestLabelPosition{248.0f, 359.0f};
const engine::Vec2 kLabelAnchor{0.0f, 0.5f};
// Slots stand at x 210, 360 and 510, even about the panel's centre at 360.
constexpr float kStarSlotFirstX = 210.0f;
constexpr float kStarSlotStep = 150.0f;
constexpr float kStarSlotY = 660.0f;
const engine::Vec2 kStarStart{360.0f, 450.0f};
constexpr float kStarStartScale = 2.5f;
// Equals kStarFlight + kStarRest, so a star sets off as the sequence of the one before ends; keep
// the three in step.
constexpr float kStarInterval = 0.5f;
constexpr float kStarFlight = 0.1f;
constexpr float kStarRest = 0.4f;
constexpr int kStarCount = 3;
// The count-up sound plays on every fourth frame.
constexpr int kFrameCounterLimit = 3;
// A bonus up to this counts one point a frame; a bigger one counts faster, in as many frames.
constexpr int kLongestCountFrames = 150;
// Right end of the panel's score field (panel points, less a margin), and the width of a digit of
// the number map.
constexpr float kScoreFieldEnd = 520.0f;
// Must match the cell width of 32 given in createNumberLabel, or addLabels misjudges how long the
// texts are.
constexpr float kDigitWidth = 32.0f;

engine::Director* director() {
    return engine::Director::getInstance();
}

engine::CharMapLabel* createNumberLabel(const std::string& text) {
    // '+' is the first character of the map, which the bonus text needs besides the digits.
    return engine::CharMapLabel::create(text, LBL.number, 32, 40, '+');
}

// Row callback in SQLite's form: returning 0 lets the query go on, a non-zero value would abort
// it. With no row it is not called, and the caller's starting value stands.
int readMaxLevel(void* value, int columnCount, char** columnTexts, char**) {
    if (columnCount > 0) {
        *static_cast<int*>(value) = DBUtil::columnInt(columnTexts[0], 0, WinLayer::kLastLevel);
    }
    return 0;
}

int readScore(void* value, int columnCount, char** columnTexts, char**) {
    if (columnCount > 0) {
        *static_cast<int*>(value) = DBUtil::columnInt(columnTexts[0], 0, INT_MAX);
    }
    return 0;
}

int readBestScore(void* value, int columnCount, char** columnTexts, char**) {
    // The best score is taken from the third column, so this reader depends on the column order of
    // kSelectLevel.
    if (columnCount > 2) {
        *static_cast<int*>(value) = DBUtil::columnInt(columnTexts[2], 0, INT_MAX);
    }
    return 0;
}

int levelLimit(GameType world) {
    // A limit of 0 means recordResult opens no further level in a world other than these two.
    return world == World1 || world == World2 ? WinLayer::kLastLevel : 0;
}

} // namespace

WinLayer* WinLayer::create() {
    auto* layer = new WinLayer();
    // init refuses when no game is running, possibly before the listener and panel exist; the
    // destructor therefore checks both.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

int WinLayer::shotBonus(int totalBubbles, int shots) {
    // No shots counts as one, which avoids dividing by zero. The divisor is squared, so half the
    // shots earn about four times the bonus: 40 bubbles in 20 shots give 8000 / 400 = 20, in 10
    // shots 8000 / 100 = 80. The division drops fractions.
    const int counted = shots > 0 ? shots : 1;
    return totalBubbles * 200 / (counted * counted);
}

int WinLayer::starsFor(int total, int totalBubbles) {
    // Tested from the highest bar down, as a total that passes one bar passes the lower ones too.
    // For 40 bubbles the bars are 10000, 8000 and 6000; 8500 gives two stars, and anything under
    // 6000 none.
    if (total >= totalBubbles * 250) {
        return 3;
    }
    if (total >= totalBubbles * 200) {
        return 2;
    }
    if (total >= totalBubbles * 150) {
        return 1;
    }
    return 0;
}

WinLayer::~WinLayer() {
    if (mTouchListener != nullptr) {
        mTouchListener->release();
    }
    if (mPanel != nullptr) {
        mPanel->release();
    }
}

void WinLayer::onExit() {
    if (mTouchListener != nullptr) {
        director()->getEventDispatcher()->removeEventListener(mTouchListener);
    }
    engine::Layer::onExit();
}

bool WinLayer::init() {
    Game* game = Game::_globalGame;
    if (game == nullptr || !engine::Layer::init()) {
        return false;
    }
    addChild(engine::ColorLayer::createOverFrame(kShade));
    swallowTouches();

    const int shots = ShootManager::shareShootManager()->getShotCount();
    engine::log("发射球的个数:%d", shots);
    const int totalBubbles = game->getTotalBubbleCount();
    mBonus = shotBonus(totalBubbles, shots);
    // Rounds up so the count stays within 150 frames. A bonus of 80 gives 229 / 150 = 1, a point a
    // frame; 400 gives 549 / 150 = 3, which takes 134 frames, the last one for a single point. The
    // lower bound keeps the step positive when there is no bonus.
    mCountStep = std::max(1, (mBonus + kLongestCountFrames - 1) / kLongestCountFrames);
    // The label starts from the score without the bonus, while rating and saving use the total at
    // once.
    mShownScore = game->getScore();
    const int total = mShownScore + mBonus;
    mStars = starsFor(total, totalBubbles);
    LevelRecorder::levelWon(total);
    const BubbleMap* board = game->getBubbleMap();
    // The whole win (score, stars, unlock, achievements) is saved in one transaction, or not at all.
    mBestScore = total;
    // If no transaction can be started nothing is recorded, and the best label shows this win's
    // total.
    if (DBUtil::beginTransaction()) {
        // Written before the achievement rules run, so a rule that reads the store finds this win
        // already in it.
        const int worldTotal = recordResult(game->getGameType(), game->getLevel(), total);
        runAchievementRules(game->getGameType(), game->getLevel(),
                            board != nullptr ? board->getMaxCombo() : 0);
        // Only a saved best reaches the leaderboard.
        if (DBUtil::commitTransaction() && worldTotal >= 0) {
            CrossUtil::submitScore(worldTotal, game->getGameType() == World2 ? 1 : 0);
        }
    }

    // Comes before the labels, buttons and share line, which are all attached to mPanel.
    addPanel();
    addLabels();
    addStarBackgrounds();
    // A watched replay is left through its own bar.
    if (ReplaySession::mode() != ReplaySession::Mode::Watching) {
        addButtons();
    }
    addShareOrComparison(total);
    ReplaySession::levelEnded(total);
    return true;
}

int WinLayer::recordResult(GameType world, int level, int total) {
    DBUtil::openSqlite();
    int maxLevel = 0;
    DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectMaxLevel, world), &maxLevel, readMaxLevel);
    engine::log("maxLevel : %d", maxLevel);
    int storedBest = 0;
    // Stays -1 unless a new best is written, which tells init to submit nothing.
    int worldTotal = -1;
    DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectLevel, level, world), &storedBest, readBestScore);

    // A total equal to the stored best writes nothing, so the stored stars stay those of the run
    // that first reached it.
    if (storedBest < total) {
        // A replay or a challenge keeps nothing: the best shown is the one stored.
        mBestScore = DBUtil::isScratch() ? storedBest : total;
        DBUtil::updateData(DBUtil::formatSql(DBUtil::kUpdateBestScore, total, mStars, level, world));
        // Read after the update so that the world's sum includes the new best.
        DBUtil::getData(DBUtil::formatSql(DBUtil::kSelectWorldTotal, world), &worldTotal, readScore);
    } else {
        mBestScore = storedBest;
    }

    // Every win of the highest unlocked level opens the next one, new best or not.
    if (maxLevel <= level && maxLevel < levelLimit(world)) {
        // With level 7 the highest open, winning 7 adds level 8, while winning 5 again adds
        // nothing. The limit above stops this at the world's last level.
        if (DBUtil::insertData(DBUtil::formatSql(DBUtil::kInsertLevel, maxLevel + 1, world))) {
            engine::log("插入新的关卡");
        }
    }
    DBUtil::closeDB();
    return worldTotal;
}

void WinLayer::runAchievementRules(GameType world, int level, int maxCombo) {
    engine::log("maxCombo : %d", maxCombo);
    AchieveManager* rules = AchieveManager::getInstance();
    rules->checkStar();
    rules->checkLevel(world, level);
    rules->checkCombo(maxCombo);
    rules->checkDestoryBubbleCount();
}

void WinLayer::addPanel() {
    mPanel = engine::Sprite::createWithSpriteFrameName(INGAMES.winbg);
    if (mPanel == nullptr) {
        // The labels and buttons still need a parent at the panel's place.
        engine::log("WinLayer: no panel picture %s", INGAMES.winbg.c_str());
        mPanel = engine::Sprite::create();
    }
    // update reaches the labels through this pointer, so the layer keeps its own reference,
    // released in the destructor.
    mPanel->retain();
    mPanel->setPosition(kPanelPosition);
    addChild(mPanel);
}

void WinLayer::addLabels() {
    engine::CharMapLabel* score = createNumberLabel(std::to_string(mShownScore));
    float bonusX = kScoreLabelPosition.x;
    float scale = kLabelScale;
    const std::string bonusText = "+" + std::to_string(mBonus);
    if (score != nullptr) {
        // The content size is taken before scaling, so at scale 0.8 a fifth of it is left as a
        // gap: a four-digit score is 128 wide, is drawn about 102 wide, and the bonus starts at
        // 248 + 128 = 376.
        bonusX += score->getContentSize().width;
        // A score and bonus too long for the field shrink together, the bonus one digit after the
        // score the count ends on.
        const float scoreWidth =
            static_cast<float>(std::to_string(mShownScore + std::max(mBonus, 0)).size()) * kDigitWidth;
        const float bonusWidth = static_cast<float>(bonusText.size()) * kDigitWidth;
        // Score 123456 with "+400": the bonus would start at 440 and end at 542, past 520. The
        // scale becomes 272 / (192 + 32 + 128), about 0.77, and the bonus moves to about 421, so
        // that it ends at 520.
        if (bonusX + bonusWidth * kLabelScale > kScoreFieldEnd) {
            scale = std::min(kLabelScale, (kScoreFieldEnd - kScoreLabelPosition.x) /
                                              (scoreWidth + kDigitWidth + bonusWidth));
            bonusX = kScoreLabelPosition.x + (scoreWidth + kDigitWidth) * scale;
        }
        score->setPosition(kScoreLabelPosition);
        score->setScale(scale);
        score->setAnchorPoint(kLabelAnchor);
        mPanel->addChild(score, 0, kScoreLabelTag);
    }
    if (engine::CharMapLabel* bonus = createNumberLabel(bonusText)) {
        bonus->setAnchorPoint(kLabelAnchor);
        bonus->setScale(scale);
        bonus->setPosition(bonusX, kScoreLabelPosition.y);
        mPanel->addChild(bonus, 0, kBonusLabelTag);
    }
    // Scheduled even if neither number label could be made, because update is also what brings in
    // the stars.
    scheduleUpdate();
    if (engine::CharMapLabel* best = createNumberLabel(std::to_string(mBestScore))) {
        best->setPosition(kBestLabelPosition);
        best->setScale(kLabelScale);
        best->setAnchorPoint(kLabelAnchor);
        mPanel->addChild(best);
    }
}

void WinLayer::addStarBackgrounds() {
    for (int i = 0; i < kStarCount; ++i) {
        if (engine::Sprite* slot = engine::Sprite::createWithSpriteFrameName(INGAMES.win_star_bg)) {
            // Slots and stars are children of the layer, not of the panel, so these are layer
            // coordinates; showStars uses the same formula and must change with this one.
            slot->setPosition(kStarSlotFirstX + kStarSlotStep * i, kStarSlotY);
            addChild(slot);
        }
    }
}

void WinLayer::addButtons() {
    addDialogButtons(mPanel, {
                                 {INGAMES.btn_home, {114.0f, 133.0f}, [this] { goHome(); }},
                                 {INGAMES.btn_replay, {280.0f, 133.0f}, [this] { replayLevel(); }},
                                 {INGAMES.btn_next, {447.0f, 133.0f}, [this] { playNextLevel(); }},
                             });
}

void WinLayer::addShareOrComparison(int total) {
    if (ReplaySession::mode() == ReplaySession::Mode::Watching) {
        return;
    }
    if (ReplaySession::mode() == ReplaySession::Mode::Challenge) {
        addComparisonLine(mPanel, ReplaySession::comparison(total), kComparisonPosition);
        return;
    }
    // A link longer than any viewer opens is not offered (nothing of a win is left out).
    const std::optional<ReplayRecord>& win = LevelRecorder::lastWin();
    // The limit is held against the encoded text, the same form that shareLastWin sends.
    if (win && ReplayLink::encode(*win).size() <= kLongestSharedValue) {
        addSmallTextButton(mPanel, "Share this win", kShareButtonPosition, [] { shareLastWin(); });
    }
}

void WinLayer::shareLastWin() {
    const std::optional<ReplayRecord>& win = LevelRecorder::lastWin();
    // The win is looked up again when the button is tapped, not kept from when the button was
    // made, so its presence has to be checked again.
    if (!win) {
        return;
    }
    const std::string value = ReplayLink::encode(*win);
    engine::log("WinLayer: sharing the win of level %d of world %d (%zu characters)", win->level, win->world,
                value.size());
    CrossUtil::shareReplay(value);
}

void WinLayer::swallowTouches() {
    mTouchListener = swallowTouchesBelow(this);
}

void WinLayer::update(float) {
    // Points still uncounted before this frame. With no bonus this is 0, mBonus drops to -1, and
    // the method goes straight to the stars without touching the score.
    const int left = mBonus;
    // The last frame takes what is left, so the shown score and the bonus always add up to the total.
    mBonus -= std::min(mCountStep, std::max(left, 1));
    auto* score = static_cast<engine::CharMapLabel*>(mPanel->getChildByTag(kScoreLabelTag));
    auto* bonus = static_cast<engine::CharMapLabel*>(mPanel->getChildByTag(kBonusLabelTag));
    if (mBonus >= 1) {
        mFrameCounter = mFrameCounter + 1 > kFrameCounterLimit ? 0 : mFrameCounter + 1;
        if (mFrameCounter == 1) {
            KxConfig::getConfig()->playSound(kSoundAwardScore);
        }
        // Adding the whole step is right here: had fewer points than a step been left, mBonus
        // would now be 0 and the code below would add the remainder.
        mShownScore += mCountStep;
        if (score != nullptr) {
            score->setString(std::to_string(mShownScore));
        }
        if (bonus != nullptr) {
            bonus->setString("+" + std::to_string(mBonus));
        }
        return;
    }
    // This frame took the last points: the label ends on the total.
    if (left >= 1) {
        mShownScore += left;
        if (score != nullptr) {
            score->setString(std::to_string(mShownScore));
        }
    }
    if (bonus != nullptr) {
        bonus->setVisible(false);
    }
    // Stopped before the stars are launched, so that a later frame cannot launch them a second
    // time.
    unscheduleUpdate();
    showStars();
}

void WinLayer::showStars() {
    // With no stars earned the loop does nothing and the empty slots stay as they are.
    for (int i = 0; i < mStars; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName(INGAMES.win_star);
        if (star == nullptr) {
            continue;
        }
        star->setPosition(kStarStart);
        star->setScale(kStarStartScale);
        // Hidden until its turn; otherwise waiting stars would lie enlarged on top of each other
        // at the starting point.
        star->setVisible(false);
        addChild(star);
        const engine::Vec2 slot{kStarSlotFirstX + kStarSlotStep * i, kStarSlotY};
        // The index sets the delay, so the stars land, each with its sound, about 0.1, 0.6 and 1.1
        // seconds after the count ends.
        star->runAction(engine::Sequence::create(
            engine::DelayTime::create(i * kStarInterval), engine::Show::create(),
            engine::Spawn::create(engine::ScaleTo::create(kStarFlight, 1.0f),
                                  engine::MoveTo::create(kStarFlight, slot)),
            engine::CallFunc::create([]() { KxConfig::getConfig()->playSound(kSoundStarLevelBomb); }),
            engine::DelayTime::create(kStarRest)));
    }
}

void WinLayer::goHome() {
    director()->replaceScene(SceneFlow::createMenuScene());
}

void WinLayer::replayLevel() {
    Game* game = Game::_globalGame;
    if (game == nullptr) {
        // Without a running game there is no world or level to repeat, so the menu is the way out.
        goHome();
        return;
    }
    // World and level are read from the running game before the new one is created.
    director()->replaceScene(Game::createGame(game->getGameType(), game->getLevel()));
}

void WinLayer::playNextLevel() {
    Game* game = Game::_globalGame;
    // A challenge is one level: the next one may not be the player's to open.
    if (game == nullptr || game->getLevel() >= kLastLevel || ReplaySession::isActive()) {
        goHome();
        return;
    }
    // Reached only below kLastLevel, so the level asked for never passes the last one; the world
    // stays the same.
    director()->replaceScene(Game::createGame(game->getGameType(), game->getLevel() + 1));
}
