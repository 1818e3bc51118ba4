// Level list: database rows, row cells, touch launch and the slide animations.
#include "menus/LevelLayer.h"

#include <climits>

#include "app/SceneFlow.h"
#include "menus/MainMenu.h"
#include "menus/MenuCommon.h"
#include "menus/PageBacking.h"
#include "menus/RowSlide.h"
#include "resources/Res.h"
#include "storage/DBUtil.h"
#include "toolkit/KxButton.h"
#include "toolkit/KxTableView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"

namespace {
// Number, best score and stars hang on the plate, the plate on the cell, and table, back button
// and title on the layer. Refreshing, launching and sliding find their nodes only through these
// tags.
enum Tag {
    kPlateTag = 0,
    kNumberTag = 1,
    kBestScoreTag = 2,
    kStarsTag = 3,
    kTableTag = 4,
    kBackTag = 5,
    kTitleTag = 6,
};
constexpr float kSlideTime = 0.6f;
constexpr float kHeaderShift = 200.0f;
constexpr int kOpeningRowFromTop = 4;

// The map starts at '+', which is ASCII 43, so '0' at 48 is taken from the sixth cell. Each
// character is 32 wide and 40 high before scaling.
engine::CharMapLabel* numberLabel(const std::string& text) {
    return engine::CharMapLabel::create(text, LBL.number, 32, 40, '+');
}
} // namespace

LevelLayer* LevelLayer::createLevelLayer(GameType type) {
    auto* layer = new LevelLayer(type);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The frames are ordered by star count, so a row's star value from 0 to 3 is directly the index.
LevelLayer::LevelLayer(GameType type)
    : mGameType(type), mStarFrames{OUTGAMES.level_progress_star_0, OUTGAMES.level_progress_star_1,
                                   OUTGAMES.level_progress_star_2, OUTGAMES.level_progress_star_3} {}

LevelLayer::~LevelLayer() = default;

bool LevelLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    addPageBacking(this);
    // Must precede the table: the cells and the opening position both depend on mUnlockMaxLevel
    // and the rows read here.
    readLevels();

    // The table lists every level of the world, locked ones included; refreshCell and
    // tableCellTouched tell them apart by mUnlockMaxLevel.
    KxTableView* table = KxTableView::createTableView(
        kLevelCount, {680.0f, 1050.0f}, {680.0f, 117.0f}, {20.0f, 100.0f},
        [this](engine::TableView* view, ssize_t idx) { return tableCellAtIndex(view, idx); },
        [this](engine::TableView* view, engine::TableViewCell* cell) { tableCellTouched(view, cell); });
    if (table == nullptr) {
        return false;
    }
    table->setTag(kTableTag);
    table->setScorebar(OUTGAMES.table_scorebarbg, OUTGAMES.table_bar, 12.0f, 705.0f, 1.1f, 2.0f);
    addChild(table);
    // Opens the list near the newest level: with 12 levels open the offset item is 8. With four or
    // fewer the difference is not positive and the table keeps its initial position.
    if (mUnlockMaxLevel - kOpeningRowFromTop > 0) {
        table->setRelativeOffsetItem(mUnlockMaxLevel - kOpeningRowFromTop);
    }

    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(OUTGAMES.level_title)) {
        title->setAnchorPoint({0.5f, 1.0f});
        title->setPosition(360.0f, 1465.0f);
        addChild(title, 0, kTitleTag);
    }
    if (KxButton* back = KxButton::createKxButton(OUTGAMES.test_back)) {
        back->setPosition(50.0f, 1410.0f);
        back->_callback = [this](KxButton*) { backToMenu(); };
        addChild(back, 0, kBackTag);
    }

    // Needs the table, title and back button in place, since it finds them by tag.
    playEnterAnimation();
    return true;
}

void LevelLayer::readLevels() {
    const std::string sql = formatInt(DBUtil::kSelectWorldLevels, mGameType);
    DBUtil::openSqlite();
    DBUtil::getData(sql, &mLevelItems, &LevelLayer::getLevelItems);
    DBUtil::closeDB();

    if (mLevelItems.empty()) {
        // The packaged database always holds level 1; without it the world still opens at level 1.
        engine::log("no level row for game type %d: level 1 opens without a score",
                    static_cast<int>(mGameType));
        LevelItem first;
        first.level = 1;
        mLevelItems.push_back(first);
    }
    // Relies on the query returning the rows by rising level, as only the last one is looked at.
    // With rows 1, 2 and 5 the result is 5, and levels 3 and 4 are open too, without a score.
    mUnlockMaxLevel = mLevelItems.back().level;
    engine::log("mUnlockMaxLevel:%d", mUnlockMaxLevel);
    engine::log("mLevelItems.size : %d", static_cast<int>(mLevelItems.size()));
}

// Row callback in the form sqlite3_exec uses: it returns 0 for skipped rows as well, since any
// other value would abort the query and lose the rows after it.
int LevelLayer::getLevelItems(void* data, int columnCount, char** columnTexts, char**) {
    if (columnCount < 4) {
        return 0;
    }
    LevelItem item;
    item.id = DBUtil::columnInt(columnTexts[0]);
    item.level = DBUtil::columnInt(columnTexts[1]);
    item.bestscore = DBUtil::columnInt(columnTexts[2], 0, INT_MAX);
    item.star = DBUtil::columnInt(columnTexts[3], 0, 3);
    // Checked before the row is stored, because the last stored level becomes mUnlockMaxLevel; a
    // row above kLevelCount would push that limit past the end of the table.
    if (item.level < 1 || item.level > kLevelCount) {
        engine::log("LevelLayer: a row for level %s ignored (levels run from 1 to %d)",
                    columnTexts[1] ? columnTexts[1] : "NULL", kLevelCount);
        return 0;
    }
    static_cast<std::vector<LevelItem>*>(data)->push_back(item);
    return 0;
}

LevelItem LevelLayer::itemForLevel(int level) const {
    // Rows come without gaps, so level n is element n - 1; a damaged table may have gaps, and a
    // level without its row shows no score and no stars.
    const auto idx = static_cast<std::size_t>(level - 1);
    // The level is compared as well as the index. With rows 1, 2 and 5, level 3 finds level 5 at
    // index 2 and falls through to the search, which ends in an item of zeros; level 5 lies past
    // the end and is found by the search.
    if (idx < mLevelItems.size() && mLevelItems[idx].level == level) {
        return mLevelItems[idx];
    }
    for (const LevelItem& item : mLevelItems) {
        if (item.level == level) {
            return item;
        }
    }
    return LevelItem{};
}

KxTableView* LevelLayer::getTable() const {
    return dynamic_cast<KxTableView*>(getChildByTag(kTableTag));
}

// All cells have the same parts, so a reused one needs no rebuilding, only the refresh that every
// cell gets.
engine::TableViewCell* LevelLayer::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = engine::TableViewCell::create();
        buildCell(cell);
    }
    refreshCell(cell, static_cast<int>(idx));
    return cell;
}

// Sets up the fixed parts and their places; the contents are placeholders until refreshCell fills
// them. A label or sprite that cannot be made is left out, and refreshCell skips it.
void LevelLayer::buildCell(engine::TableViewCell* cell) {
    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName(OUTGAMES.level_item_enable_bg);
    if (plate == nullptr) {
        plate = engine::Sprite::create();
    }
    plate->setPosition(339.0f, 58.0f);
    cell->addChild(plate, 0, kPlateTag);

    engine::CharMapLabel* number = numberLabel("");
    if (number != nullptr) {
        number->setAnchorPoint({0.5f, 0.5f});
        number->setPosition(66.0f, 61.0f);
        plate->addChild(number, 0, kNumberTag);
    }
    engine::CharMapLabel* best = numberLabel("0");
    if (best != nullptr) {
        best->setAnchorPoint({0.5f, 0.5f});
        best->setPosition(290.0f, 45.0f);
        best->setScale(0.8f);
        plate->addChild(best, 0, kBestScoreTag);
    }
    engine::Sprite* stars = engine::Sprite::createWithSpriteFrameName(mStarFrames[0]);
    if (stars != nullptr) {
        stars->setAnchorPoint({0.0f, 0.5f});
        stars->setPosition(510.0f, 58.0f);
        plate->addChild(stars, 0, kStarsTag);
    }
}

// A reused cell still shows its former row, so both the open and the locked branch set the plate
// frame and the visibility of each part. A property set in only one branch would carry over to the
// wrong rows while scrolling.
void LevelLayer::refreshCell(engine::TableViewCell* cell, int idx) {
    auto* plate = dynamic_cast<engine::Sprite*>(cell->getChildByTag(kPlateTag));
    if (plate == nullptr) {
        return;
    }
    auto* number = dynamic_cast<engine::CharMapLabel*>(plate->getChildByTag(kNumberTag));
    auto* best = dynamic_cast<engine::CharMapLabel*>(plate->getChildByTag(kBestScoreTag));
    auto* stars = dynamic_cast<engine::Sprite*>(plate->getChildByTag(kStarsTag));
    const int level = idx + 1;
    if (number != nullptr) {
        // Three digits need more room: at 0.7 they would be 67.2 wide, at 0.6 they take 57.6.
        // Level 99 still uses 0.7, level 100 the smaller scale.
        number->setScale(level < 100 ? 0.7f : 0.6f);
    }

    // idx counts from 0 and levels from 1, so with mUnlockMaxLevel 12 the rows 0 to 11 are open,
    // which are levels 1 to 12.
    const bool unlocked = idx < mUnlockMaxLevel;
    if (unlocked) {
        const LevelItem item = itemForLevel(level);
        // The value indexes an array of four frames, so anything outside 0 to 3 is shown as no
        // stars.
        const int star = item.star >= 0 && item.star <= 3 ? item.star : 0;
        plate->setSpriteFrame(OUTGAMES.level_item_enable_bg);
        if (number != nullptr) {
            number->setVisible(true);
            number->setString(formatInt("%d", level));
        }
        if (best != nullptr) {
            best->setVisible(true);
            best->setString(formatInt("%d", item.bestscore));
        }
        if (stars != nullptr) {
            stars->setVisible(true);
            stars->setSpriteFrame(mStarFrames[static_cast<std::size_t>(star)]);
        }
        return;
    }
    plate->setSpriteFrame(OUTGAMES.level_item_disable_bg);
    if (number != nullptr) {
        // A locked row hides its number but keeps a zero score and the empty stars.
        number->setVisible(false);
    }
    if (best != nullptr) {
        best->setVisible(true);
        best->setString("0");
    }
    if (stars != nullptr) {
        stars->setVisible(true);
        stars->setSpriteFrame(mStarFrames[0]);
    }
}

void LevelLayer::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
    const int idx = static_cast<int>(cell->getIdx());
    engine::log("cell->idx : %d", idx);
    // Locked rows can be touched like the others, so they are turned away here, before the click
    // sound.
    if (idx >= mUnlockMaxLevel) {
        return;
    }
    playMenuClick();
    const int level = idx + 1;
    // Set before the animation starts: during its 0.16 seconds the back button is still live, and
    // backToMenu() relies on this flag to ignore it.
    mLaunching = true;
    // Keeps a second row from being launched while the first one is still playing its animation.
    table->setTouchEnabled(false);
    engine::Node* plate = cell->getChildByTag(kPlateTag);
    if (plate == nullptr) {
        // Without a plate there is nothing to animate, so the level starts at once.
        launch(table, level);
        return;
    }
    // The plate swells to 1.05 and returns in two steps of 0.08 seconds; the scene is replaced
    // only after both.
    plate->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.05f), engine::ScaleTo::create(0.08f, 1.0f),
                                 engine::CallFunc::create([this, table, level] { launch(table, level); })));
}

void LevelLayer::launch(engine::TableView* table, int level) {
    engine::log("level : %d", level);
    engine::Director::getInstance()->replaceScene(SceneFlow::createGameLoadingScene(mGameType, level));
    table->setTouchEnabled(true);
}

// Menu input stays off until the rows have arrived, then the callback of slideRowsIn turns it on.
void LevelLayer::playEnterAnimation() {
    setMenuInputEnabled(false);
    slideRowsIn(this, heldPlates(tableView(), kPlateTag), [] { setMenuInputEnabled(true); });
    shiftHeader(-kHeaderShift);
}

// Leaves input off, so the callback has to bring in a page that turns it on again.
void LevelLayer::playExitAnimation(std::function<void()> callback) {
    setMenuInputEnabled(false);
    // Rows gliding in and out of view would leave some plates behind.
    if (KxTableView* table = getTable()) {
        table->stopScrolling();
    }
    slideRowsOut(this, heldPlates(tableView(), kPlateTag), std::move(callback));
    shiftHeader(kHeaderShift);
}

// A relative move, so entry and exit have to alternate: the title goes from 1465 to 1265 and back,
// the back button from 1410 to 1210 and back.
void LevelLayer::shiftHeader(float dy) {
    for (int tag : {kBackTag, kTitleTag}) {
        if (engine::Node* node = getChildByTag(tag)) {
            node->runAction(engine::MoveBy::create(kSlideTime, {0.0f, dy}));
        }
    }
}

// Null when the table is missing, so callers get either the inner view or nothing.
engine::TableView* LevelLayer::tableView() const {
    KxTableView* table = getTable();
    return table != nullptr ? table->getTableView() : nullptr;
}

void LevelLayer::backToMenu() {
    // The launched level replaces the menu: a list leaving now would switch input off for good.
    if (mLaunching) {
        return;
    }
    playMenuClick();
    playExitAnimation([this] {
        engine::Node* container = getParent();
        // This layer sits in a container inside the menu, so the menu is the parent's parent. Both
        // are looked up before removeFromParent(), which cuts the link.
        if (auto* menu = dynamic_cast<MainMenu*>(container != nullptr ? container->getParent() : nullptr)) {
            menu->playEnterAnimation();
        }
        removeFromParent();
    });
}
