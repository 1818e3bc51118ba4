// The achievements list: fifteen rows with their texts and coin rewards, paid once each.
#pragma once

#include "menus/AchieveItem.h"

#include "engine/scene/Layer.h"

#include <array>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class KxButton;
class KxTableView;
namespace engine {
class TableView;
class TableViewCell;
} // namespace engine

class AchieveLayer : public engine::Layer {
public:
    static constexpr int kAchieveCount = 15;
    // Coins each achievement pays, by idx.
    static const std::array<int, kAchieveCount> kRewardCoins;

    static AchieveLayer* create();

    ~AchieveLayer() override;
    bool init() override;
    void onExit() override;

    void playEnterAnimation();
    void playExitAnimation(std::function<void()> callback);

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx);
    // Pays the reward of the row whose button was pressed, once.
    void reward(KxButton* button);
    // Marks the row taken and adds and saves the coins, all or nothing; answers whether it paid.
    static bool payReward(int idx, int coins);

    static int getItems(void* data, int columnCount, char** columnTexts, char** columnNames);

    const std::vector<AchieveItem>& getAchieveItems() const { return mAchieveItems; }
    const std::array<std::string, kAchieveCount>& getTexts() const { return mTexts; }
    KxTableView* getTable() const;

private:
    AchieveLayer() = default;

    void fillTexts();
    void buildCell(engine::TableViewCell* cell, const AchieveItem& item);
    void refreshCell(engine::TableViewCell* cell, AchieveItem& item);
    void shiftHeader(float dy);
    engine::TableView* tableView() const;
    void backToSettings();

    std::vector<AchieveItem> mAchieveItems;
    std::array<std::string, kAchieveCount> mTexts;
};
