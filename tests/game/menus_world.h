// A small world for menu tests: headless director, a private data root with the progress database,
// and every catalogue frame as a plain rectangle of a test texture.
#pragma once

#include "app/GameType.h"

#include "engine/base/Size.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/find_node.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class MainMenu;

namespace engine {
class Scene;
}

class MenusWorld {
public:
    // Frames not named in `sizes` are 96 x 64 points.
    explicit MenusWorld(const std::map<std::string, engine::Size>& sizes = {});
    ~MenusWorld();
    MenusWorld(const MenusWorld&) = delete;
    MenusWorld& operator=(const MenusWorld&) = delete;

    // Rows for levels 1..count of the world; scores and stars from the lists where given.
    void unlockLevels(GameType type, int count, const std::vector<int>& scores = {},
                      const std::vector<int>& stars = {});
    void setAchieveState(int idx, int state);
    int achieveState(int idx);
    void execute(const std::string& sql);

    // A scene holding a new main menu, running from the next frame on.
    MainMenu* runMainMenu();
    // Runs frames until the menu's enter animation has ended and input is back.
    void settle(int frames = 90);

    int clicksPlayed() const;
    void clearSounds();

    engine::testing::HeadlessHarness harness;
    std::filesystem::path dataRoot;
    std::filesystem::path resourceRoot;

    static engine::Size defaultFrameSize() { return {96.0f, 64.0f}; }

private:
    void addFrames(const std::map<std::string, engine::Size>& sizes);
    void createDatabase();
};

// Whether the sprite shows the named frame of the cache.
bool showsFrame(const engine::Node* sprite, const std::string& frameName);
// The world position of a node's anchor point.
engine::Vec2 worldPosition(const engine::Node* node);
// Steps frames until pred() holds or `limit` frames have run; true when it held.
template <typename Pred>
bool stepUntil(engine::testing::HeadlessHarness& harness, Pred pred, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) {
            return true;
        }
        harness.step();
    }
    return pred();
}
