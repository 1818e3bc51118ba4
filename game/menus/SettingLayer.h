// The settings page of the main menu: switches, services, achievements, help and back; pops in and shrinks
// away.
#pragma once

#include "engine/scene/Layer.h"

#include <functional>
#include <vector>

class MainMenu;

class SettingLayer : public engine::Layer {
public:
    static SettingLayer* createSettingLayer();

    ~SettingLayer() override;
    bool init() override;

    // Pops the nine controls in one after another; input comes back when the last has grown.
    void playEnterAnimation();
    // Shrinks every control; callback runs when the rating button has shrunk. Input stays off.
    void playExitAnimation(std::function<void()> callback);

    const std::vector<engine::Node*>& getNodes() const { return mNodes; }

private:
    SettingLayer() = default;

    void createControls();
    engine::Node* keep(engine::Node* control, int tag, float x, float y);
    MainMenu* getMainMenu() const;

    void openAchievements();
    void openHelp();
    void backToMenu();

    std::vector<engine::Node*> mNodes;
};
