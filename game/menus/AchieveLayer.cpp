// Achievements list: texts, rows by state, the reward flow and the slide animations.
#include "menus/AchieveLayer.h"

#include "app/Constants.h"
#include "menus/MainMenu.h"
#include "menus/MenuCommon.h"
#include "menus/PageBacking.h"
#include "menus/RowSlide.h"
#include "menus/SettingLayer.h"
#include "resources/Res.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxTableView.h"

#include "engine/actions/MoveBy.h"
#include "engine/base/Log.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"
#include "engine/scene/TextLabel.h"

namespace {
// The tags mirror the node tree: the plate sits in the cell, text and button on the plate, coin
// and amount on the button, and table, back button and title on the layer. A reused cell has no
// other record of its parts, so each one is found again through its tag.
enum Tag {
    kPlateTag = 0,
    kTextTag = 1,
    kButtonTag = 2,
    kTableTag = 3,
    kBackTag = 4,
    kTitleTag = 5,
    kAmountTag = 6,
    kCoinTag = 7,
};
// These are the numbers kept in the state column. kLocked and kTaken also serve as the lower and
// upper bound when the column is read, so a new state has to lie between them or move those
// bounds.
enum State { kLocked = 0, kEarned = 1, kTaken = 2 };
constexpr int kLanguageChinese = 1;
constexpr float kSlideTime = 0.6f;
constexpr float kHeaderShift = 200.0f;
// Names the delayed check that disable() schedules, so that refreshCell can cancel it when the
// button gets another row.
constexpr const char* kStayDisabledKey = "stayDisabled";

// Ordered by achievement idx, as are the English texts and kRewardCoins. The three tables have to
// be changed together: idx 3 is the 30 levels of the first world in both languages and pays 500.
const std::array<const char*, AchieveLayer::kAchieveCount> kChineseTexts = {
    "第一次获得3颗星",   "共获得20次3颗星",  "共获得50 次3颗星",  "world1解锁30关",    "world1 解锁100 关",
    "world1 解锁200 关", "world2 解锁30 关", "world2 解锁100 关", "world2 解锁200 关", "完成4连击",
    "完成6连击",         "完成8连击",        "一共消去1000个球",  "共消去 20000 个球", "共消去 50000 个球",
};
const std::array<const char*, AchieveLayer::kAchieveCount> kEnglishTexts = {
    "The first time get 3 stars.",
    "Get 3 stars for 20 times.",
    "Get 3 stars for 50 times.",
    // The worlds by the names their menu cards give them, short enough to clear the reward.
    "Unlock 30 in CLASSIC.",
    "Unlock 100 in CLASSIC.",
    "Unlock 200 in CLASSIC.",
    "Unlock 30 in KEY HUNT.",
    "Unlock 100 in KEY HUNT.",
    "Unlock 200 in KEY HUNT.",
    "The first time get combo 4.",
    "The first time get combo 6.",
    "The first time get combo 8.",
    "Destroy 1000 bubbles.",
    "Destroy 20000 bubbles.",
    "Destroy 50000 bubbles.",
};

// The idx comes from the database without bounds, so it is checked here before it is used to index
// the text or reward table.
bool knownIdx(int idx) {
    return idx >= 0 && idx < AchieveLayer::kAchieveCount;
}

// An unknown idx is worth 0 coins, both on the button and when paid.
int rewardOf(int idx) {
    return knownIdx(idx) ? AchieveLayer::kRewardCoins[static_cast<std::size_t>(idx)] : 0;
}

void showReward(engine::Node* button, bool visible) {
    for (int tag : {kCoinTag, kAmountTag}) {
        if (engine::Node* node = button->getChildByTag(tag)) {
            node->setVisible(visible);
        }
    }
}

// A button enters the scene listening again, so a disabled one drops its listener once it is in.
void disable(KxButton* button) {
    // The callback is cleared first because the delayed check below reads it: an empty callback
    // means the button is still meant to be disabled.
    button->_callback = nullptr;
    button->removeTouchListener();
    if (!button->isRunning()) {
        // Runs once the button is in the scene. If the button was given a callback in the
        // meantime, it is live again and keeps its listener.
        button->scheduleOnce(
            [button](float) {
                if (!button->_callback) {
                    button->removeTouchListener();
                }
            },
            0.0f, kStayDisabledKey);
    }
}
} // namespace

const std::array<int, AchieveLayer::kAchieveCount> AchieveLayer::kRewardCoins = {
    200, 500, 1000, 500, 1000, 2000, 1000, 2000, 3000, 200, 300, 400, 200, 500, 4000,
};

AchieveLayer* AchieveLayer::create() {
    auto* layer = new AchieveLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

AchieveLayer::~AchieveLayer() = default;

bool AchieveLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    addPageBacking(this);
    // Texts and rows are filled before the table exists, because tableCellAtIndex reads both when
    // the table asks for a cell.
    fillTexts();

    DBUtil::openSqlite();
    DBUtil::getData(DBUtil::kSelectAllAchieves, &mAchieveItems, &AchieveLayer::getItems);
    DBUtil::closeDB();

    // The table has fifteen positions however many rows were read; positions without a row get an
    // empty cell. The last argument is the handler for touched cells, which is left out here since
    // only the button on a row reacts.
    KxTableView* table = KxTableView::createTableView(
        kAchieveCount, {680.0f, 1050.0f}, {680.0f, 117.0f}, {20.0f, 100.0f},
        [this](engine::TableView* view, ssize_t idx) { return tableCellAtIndex(view, idx); }, nullptr);
    if (table == nullptr) {
        return false;
    }
    table->setTag(kTableTag);
    addChild(table, 10);

    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(OUTGAMES.achievement_title)) {
        title->setAnchorPoint({0.5f, 1.0f});
        title->setScale(0.8f);
        // This height is the one before the entry slide: shiftHeader(-200) brings the title from
        // 1465 to 1265 and the back button from 1410 to 1210.
        title->setPosition(360.0f, 1465.0f);
        addChild(title, 0, kTitleTag);
    }
    if (KxButton* back = KxButton::createKxButton(OUTGAMES.test_back)) {
        back->setPosition(50.0f, 1410.0f);
        back->_callback = [this](KxButton*) { backToSettings(); };
        addChild(back, 0, kBackTag);
    }
    // Comes last because it finds the table, the title and the back button by their tags; anything
    // added later would miss the slide.
    playEnterAnimation();
    return true;
}

void AchieveLayer::fillTexts() {
    const bool chinese = Res::getInstance()->language == kLanguageChinese;
    const auto& texts = chinese ? kChineseTexts : kEnglishTexts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        mTexts[i] = texts[i];
    }
}

void AchieveLayer::onExit() {
    mAchieveItems.clear();
    engine::Layer::onExit();
}

// Row callback in the form sqlite3_exec uses, where a non-zero result aborts the query. A row with
// too few columns is therefore skipped with 0, so the rows after it are still read.
int AchieveLayer::getItems(void* data, int columnCount, char** columnTexts, char**) {
    auto* items = static_cast<std::vector<AchieveItem>*>(data);
    AchieveItem item;
    if (columnCount < 3) {
        return 0;
    }
    item.id = DBUtil::columnInt(columnTexts[0]);
    item.idx = DBUtil::columnInt(columnTexts[1]);
    item.state = DBUtil::columnInt(columnTexts[2], kLocked, kTaken);
    items->push_back(item);
    return 0;
}

KxTableView* AchieveLayer::getTable() const {
    return dynamic_cast<KxTableView*>(getChildByTag(kTableTag));
}

engine::TableViewCell* AchieveLayer::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    // A reused cell still carries the look of its former row. It is built only when new or without
    // a plate, but refreshed every time.
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = engine::TableViewCell::create();
    }
    if (idx < 0 || idx >= static_cast<ssize_t>(mAchieveItems.size())) {
        // No row read for this position: nothing to show.
        cell->removeAllChildren();
        return cell;
    }
    // A reference into the vector, not a copy: refreshCell stores its address in the button and
    // reward() writes the new state through it. The vector must not reallocate while such a button
    // can be pressed.
    AchieveItem& item = mAchieveItems[static_cast<std::size_t>(idx)];
    // The plate is also missing from a cell that was emptied above for a position without a row;
    // such a cell is built again when it is reused for a real one.
    if (fresh || cell->getChildByTag(kPlateTag) == nullptr) {
        buildCell(cell, item);
    }
    refreshCell(cell, item);
    return cell;
}

void AchieveLayer::buildCell(engine::TableViewCell* cell, const AchieveItem& item) {
    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName(
        item.state == kLocked ? OUTGAMES.achieve_lock_bg : OUTGAMES.achieve_unlock_bg);
    if (plate == nullptr) {
        // An empty sprite stands in for a missing frame, so that the text and the button still
        // have a parent and later lookups by kPlateTag succeed.
        plate = engine::Sprite::create();
    }
    plate->setPosition(339.0f, 58.5f);
    cell->addChild(plate, 0, kPlateTag);

    if (engine::TextLabel* text =
            engine::TextLabel::create("", kDefaultFont, 30.0f, {0.0f, 0.0f}, engine::TextHAlignment::Left,
                                      engine::TextVAlignment::Top)) {
        text->setAnchorPoint({0.0f, 0.5f});
        text->setPosition(120.0f, 55.0f);
        plate->addChild(text, 0, kTextTag);
    }
}

// Brings a new or reused cell in line with the item. The button is made on the first refresh and
// then kept with the plate, so every state has to set its frame, its touch handling and the
// visibility of the reward, or traces of the former row would stay.
void AchieveLayer::refreshCell(engine::TableViewCell* cell, AchieveItem& item) {
    if (item.state != kLocked && item.state != kEarned && item.state != kTaken) {
        return;
    }
    auto* plate = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kPlateTag));
    if (plate == nullptr) {
        return;
    }
    plate->setSpriteFrame(item.state == kLocked ? OUTGAMES.achieve_lock_bg : OUTGAMES.achieve_unlock_bg);
    if (auto* text = dynamic_cast<engine::TextLabel*>(plate->getChildByTag(kTextTag))) {
        text->setString(knownIdx(item.idx) ? mTexts[static_cast<std::size_t>(item.idx)] : std::string());
    }

    auto* button = dynamic_cast<KxButton*>(plate->getChildByTag(kButtonTag));
    if (button == nullptr) {
        button = KxButton::createKxButton(OUTGAMES.achieve_btn_unable);
        if (button == nullptr) {
            return;
        }
        button->setPosition(580.0f, 55.0f);
        plate->addChild(button, 0, kButtonTag);
        if (engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName(PUB.coin)) {
            coin->setPosition(30.0f, 28.5f);
            coin->setScale(0.7f);
            button->addChild(coin, 0, kCoinTag);
        }
        if (engine::CharMapLabel* amount = engine::CharMapLabel::create("", LBL.number, 32, 40, '+')) {
            amount->setAnchorPoint({0.0f, 0.5f});
            amount->setPosition(52.0f, 28.5f);
            amount->setScale(0.7f);
            button->addChild(amount, 0, kAmountTag);
        }
    }
    // The amount printed is the amount paid: both follow idx.
    if (auto* amount = dynamic_cast<engine::CharMapLabel*>(button->getChildByTag(kAmountTag))) {
        amount->setString(formatInt("%d", rewardOf(item.idx)));
    }

    // A reused button may still have the delayed check of its former row pending; it is dropped
    // before the new state decides afresh.
    button->unschedule(kStayDisabledKey);
    switch (item.state) {
    case kLocked:
        button->setSpriteFrame(OUTGAMES.achieve_btn_unable);
        disable(button);
        showReward(button, true);
        break;
    case kEarned:
        button->setSpriteFrame(OUTGAMES.achieve_btn);
        // Hands reward() the item behind this button. It is renewed at each refresh, because a
        // reused button may point to another row's item.
        button->setUserData(&item);
        // Undoes the listener removal of disable(), which may have been applied while the button
        // served a locked or taken row.
        button->resumeTouchListener();
        button->_callback = [this](KxButton* pressed) { reward(pressed); };
        showReward(button, true);
        break;
    // Only kTaken gets here, as other values were turned away at the top. The amount is hidden
    // because there is nothing left to collect.
    default:
        button->setSpriteFrame(OUTGAMES.achieve_ok);
        disable(button);
        showReward(button, false);
        break;
    }
}

void AchieveLayer::reward(KxButton* button) {
    auto* item = static_cast<AchieveItem*>(button->getUserData());
    // The state is checked again at the press, so an item already taken is not paid a second time.
    if (item == nullptr || item->state != kEarned) {
        return;
    }
    playMenuClick();
    const int coins = rewardOf(item->idx);
    // Nothing in the row has changed up to here. When the payment fails the item stays kEarned and
    // the button stays live, so the player can press again.
    if (!payReward(item->idx, coins)) {
        return;
    }
    // Written into the list itself, so the row still shows as taken when it is scrolled away and
    // its cell is refreshed later.
    item->state = kTaken;
    engine::log("领取奖励金币 : %d", coins);
    button->setSpriteFrame(OUTGAMES.achieve_ok);
    showReward(button, false);
    // Last: this clears the very callback that is running.
    disable(button);
}

bool AchieveLayer::payReward(int idx, int coins) {
    // The row is marked taken and the coins are saved inside one transaction: a failure before the
    // commit undoes both, and a crash after the coins' flush can at worst pay this reward once more.
    if (!DBUtil::beginTransaction()) {
        return false;
    }
    KxConfig* config = KxConfig::getConfig();
    // Kept because a database rollback does not reset the coin count held by the config object.
    const int before = config->getCoins();
    bool paid = DBUtil::updateData(formatInt(DBUtil::kUpdateAchieveRewarded, idx));
    if (paid) {
        config->addCoins(coins);
        paid = config->save();
    }
    // The comma expression rolls back and then yields false. A commit that fails makes paid false
    // as well, so both ways lead into the restoring branch below.
    paid = paid ? DBUtil::commitTransaction() : (DBUtil::rollbackTransaction(), false);
    if (!paid) {
        engine::log("AchieveLayer: the reward of achievement %d is not paid; it can be taken later", idx);
        // With 300 coins and a reward of 500, a failed save or commit finds 800 here, sets 300
        // again and saves it. If the row update failed, no coins were added and nothing needs
        // saving.
        if (config->getCoins() != before) {
            config->setCoins(before);
            config->save();
        }
    }
    return paid;
}

// Menu input is off while the rows slide and comes back through the callback of slideRowsIn.
void AchieveLayer::playEnterAnimation() {
    setMenuInputEnabled(false);
    slideRowsIn(this, heldPlates(tableView(), kPlateTag), [] { setMenuInputEnabled(true); });
    shiftHeader(-kHeaderShift);
}

// Input is switched off and not switched on again here, so the callback has to lead to a page that
// does so.
void AchieveLayer::playExitAnimation(std::function<void()> callback) {
    setMenuInputEnabled(false);
    // Rows gliding in and out of view would leave some plates behind.
    if (KxTableView* table = getTable()) {
        table->stopScrolling();
    }
    slideRowsOut(this, heldPlates(tableView(), kPlateTag), std::move(callback));
    shiftHeader(kHeaderShift);
}

// The move is relative, so each shift down on entry has to be matched by one shift up on exit:
// 1465 to 1265 and back. Two entries in a row would leave the header 200 too low.
void AchieveLayer::shiftHeader(float dy) {
    for (int tag : {kBackTag, kTitleTag}) {
        if (engine::Node* node = getChildByTag(tag)) {
            node->runAction(engine::MoveBy::create(kSlideTime, {0.0f, dy}));
        }
    }
}

engine::TableView* AchieveLayer::tableView() const {
    KxTableView* table = getTable();
    return table != nullptr ? table->getTableView() : nullptr;
}

void AchieveLayer::backToSettings() {
    playMenuClick();
    playExitAnimation([this] {
        // The parent is looked up while the layer is still attached; after removeFromParent()
        // there would be no way to reach the menu, so the removal comes last.
        if (auto* menu = dynamic_cast<MainMenu*>(getParent())) {
            menu->setCurLayer(MainMenu::SettingPage);
            if (SettingLayer* settings = menu->getSettingLayer()) {
                settings->playEnterAnimation();
            }
        }
        removeFromParent();
    });
}
