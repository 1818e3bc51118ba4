// The main menu: title, world buttons, sound switch, settings and services over a rippling background
// with floating bubbles; hosts the level lists, the settings page, help and achievements.
#pragma once

#include "app/GameType.h"
#include "toolkit/KxMemoryPool.h"

#include "engine/base/Vec2.h"
#include "engine/director/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <vector>

class SettingLayer;

class MainMenu : public engine::Layer {
public:
    // Which page is showing, for the back key.
    enum Page { MenuPage = 0, LevelPage = 1, SettingPage = 2, HelpPage = 3, AchievePage = 4 };

    static MainMenu* create();

    ~MainMenu() override;
    bool init() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    // Sets mCurLayer to the menu page and brings the menu's controls in; input comes back with the
    // settings button's arrival.
    void playEnterAnimation();
    // Sends the controls away; callback runs when the settings button has left.
    void playExitAnimation(std::function<void()> callback);
    void gotoSettingLayer();
    // Opens a world's level list, as its card does.
    void openLevelListOf(GameType type);
    // Spawns one to three floating bubbles unless 60 are alive.
    void genBub(float dt);
    // Drops the wave node's grid once its action has stopped.
    void checkAnim(float dt);

    int getCurLayer() const { return mCurLayer; }
    void setCurLayer(int page) { mCurLayer = page; }
    engine::Layer* getMenuLayer() const { return mMenuLayer; }
    engine::Layer* getLevelContainer() const { return mLevelContainer; }
    engine::Layer* getSettingContainer() const { return mSettingContainer; }
    // The settings page (tag 99 in the settings container), or null.
    SettingLayer* getSettingLayer() const;
    const std::vector<engine::Sprite*>& getBubSprites() const { return mBubSprites; }
    // Blocks the bubble pool has allocated so far (0 once the menu has left the scene).
    std::size_t getBubPoolBlockCount() const;

private:
    // A plain sprite that can be built and destroyed in place inside a pool block.
    class PooledSprite : public engine::Sprite {
    public:
        PooledSprite() = default;
        ~PooledSprite() override = default;
    };
    using BubPool = KxMemoryPool<PooledSprite>;

    MainMenu() = default;

    engine::Sprite* buildBackground();
    void buildMenuPage();
    void addWaves(engine::Sprite* background);
    void addKeyListener();
    void setLeavingButtonsTouchable(bool touchable);
    void openLevelList(GameType type, const char* viewName);
    // The menu page is leaving, or a touched level is about to start.
    bool isTransitionRunning() const;
    void closeLevelList();
    void closeSettings();
    void closeHelp();
    void closeAchievements();
    engine::Node* getBackground() const;
    void freeBubble(engine::Sprite* bubble);
    void freeAllBubbles();

    engine::Layer* mMenuLayer = nullptr;
    engine::Layer* mLevelContainer = nullptr;
    engine::Layer* mSettingContainer = nullptr;
    int mCurLayer = MenuPage;
    bool mLeaving = false;
    std::vector<engine::Vec2> mBubPositions;
    std::vector<engine::Sprite*> mBubSprites;
    BubPool* mBubPool = nullptr;
};
