// The scrolling list of one world's 300 levels: unlocked rows with best score and stars, the rest locked.
#pragma once

#include "app/GameType.h"
#include "menus/LevelItem.h"

#include "engine/scene/Layer.h"

#include <array>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class KxTableView;
namespace engine {
class TableView;
class TableViewCell;
} // namespace engine

class LevelLayer : public engine::Layer {
public:
    static constexpr int kLevelCount = 300;

    static LevelLayer* createLevelLayer(GameType type);

    ~LevelLayer() override;
    bool init() override;

    // Rows slide in from alternate sides; input comes back after the last one.
    void playEnterAnimation();
    // Rows slide out; callback runs after the last one. Input stays off.
    void playExitAnimation(std::function<void()> callback);

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx);
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell);

    static int getLevelItems(void* data, int columnCount, char** columnTexts, char** columnNames);

    GameType getGameType() const { return mGameType; }
    int getUnlockMaxLevel() const { return mUnlockMaxLevel; }
    KxTableView* getTable() const;
    // A touched level is starting (from the touch until the scene is replaced).
    bool isLaunching() const { return mLaunching; }

private:
    explicit LevelLayer(GameType type);

    void readLevels();
    LevelItem itemForLevel(int level) const;
    void buildCell(engine::TableViewCell* cell);
    void refreshCell(engine::TableViewCell* cell, int idx);
    void shiftHeader(float dy);
    engine::TableView* tableView() const;
    void launch(engine::TableView* table, int level);
    void backToMenu();

    GameType mGameType;
    int mUnlockMaxLevel = 0;
    bool mLaunching = false;
    std::vector<LevelItem> mLevelItems;
    std::array<std::string, 4> mStarFrames;
};
