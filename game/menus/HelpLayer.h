// The help pages: a title over the scrolling DescNode, in general mode (back button) or before level 1 (play
// button).
#pragma once

#include "app/GameType.h"

#include "engine/scene/Layer.h"

class HelpLayer : public engine::Layer {
public:
    // Mode 1: shown by the game loading screen before the given level, whose play button starts it.
    static HelpLayer* createHelpLayer(GameType type, int level);
    // Mode 0: general help, opened from the settings page over the main menu.
    static HelpLayer* createHelpLayer();

    ~HelpLayer() override;
    bool init() override;
    void onExit() override;

    int getMode() const { return mMode; }

private:
    HelpLayer(int mode, GameType type, int level);
    static HelpLayer* make(int mode, GameType type, int level);

    void addBackButton();
    void addPlayButton();
    void backToSettings();
    void startLevel();
    void addBackKeyListener();
    void backToLevelList();

    int mMode = 0;
    GameType mGameType = World1;
    int mLevel = 0;
    // The scene is on its way out (play or back was pressed): nothing else starts.
    bool mLeaving = false;
    bool mBackToMenu = false;
};
