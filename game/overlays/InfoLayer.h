// InfoLayer: the play screen's information bar: level, score, coins, pause, exchange and prop buttons,
// and in world 2 the cleared-board gauge.
#pragma once

#include "app/GameType.h"
#include "engine/director/KeyCode.h"
#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class CharMapLabel;
class Event;
} // namespace engine

class InfoLayer : public engine::Layer {
public:
    // Tags of the children found again later.
    static constexpr int kGaugeTag = 0;
    static constexpr int kAimButtonTag = 1;
    static constexpr int kCounterPlateTag = 2;
    // A larger award from the host is taken for a fault and refused.
    static constexpr int kMaxAward = 1000000;

    static InfoLayer* createInfoLayer(GameType gameType, int level);

    ~InfoLayer() override;
    bool init() override;
    // Any released key opens the pause dialog unless the director is already paused.
    virtual void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    void updateScoreLabel();
    void updateCoinLabel();
    // Raises the world-2 gauge to fraction x 100 percent; never lowers it.
    void updateProgress(float fraction);
    // The aim button becomes a dead picture for the rest of this game.
    void disableAimatProp();
    void checkAndroidAwardCoins(float dt);

    // The coin count as shown: "+99999" from 100000 on.
    static std::string coinText(int coins);

private:
    InfoLayer(GameType gameType, int level) : mGameType(gameType), mLevel(level) {}

    void addCounterPlates();
    void addLabels();
    void addPauseButton();
    void addExchangeButtons();
    void addProps();
    void addGauge();
    void addKeyListener();
    void openPauseDialog();

    GameType mGameType;
    int mLevel;
    engine::CharMapLabel* mScoreLabel = nullptr;
    engine::CharMapLabel* mCoinLabel = nullptr;
};
