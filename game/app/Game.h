// Game: the play scene of one level; owns the board and the information bar.
#pragma once

#include <string>

#include "app/GameType.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

class BubbleMap;
class InfoLayer;
namespace engine {
class Sprite;
}

class Game : public engine::Scene {
public:
    // The play scene that initialised most recently; dialogs, effects and the information bar reach
    // the running game through it. Cleared when that scene is destroyed.
    static Game* _globalGame;

    static Game* createGame(GameType type, int level);

    ~Game() override;
    bool init() override;
    // Frames of the level count from its entry; a replay's input is played from there.
    void onEnter() override;
    void onExit() override;

    void initBg();
    void addScore(int points);
    // The score an end dialog shows is the level's last: points of a shot still resolving behind
    // the dialog are refused.
    void closeScore() { mScoreClosed = true; }

    GameType getGameType() const { return mGameType; }
    void setGameType(GameType type) { mGameType = type; }
    int getLevel() const { return mLevel; }
    void setLevel(int level) { mLevel = level; }
    // The pointer setters only store; they do not retain.
    InfoLayer* getInfoLayer() const { return mInfoLayer; }
    void setInfoLayer(InfoLayer* infoLayer) { mInfoLayer = infoLayer; }
    BubbleMap* getBubbleMap() const { return mBubbleMap; }
    void setBubbleMap(BubbleMap* bubbleMap) { mBubbleMap = bubbleMap; }
    int getScore() const { return mScore; }
    void setScore(int score) { mScore = score; }
    int getTotalBubbleCount() const { return mTotalBubbleCount; }
    void setTotalBubbleCount(int count) { mTotalBubbleCount = count; }

protected:
    Game(GameType type, int level);

private:
    engine::Sprite* addBackground(const std::string& frameName, engine::Vec2 position, int zOrder);

    GameType mGameType;
    int mLevel;
    InfoLayer* mInfoLayer = nullptr;
    BubbleMap* mBubbleMap = nullptr;
    int mScore = 0;
    bool mScoreClosed = false;
    int mTotalBubbleCount = 0;
};
