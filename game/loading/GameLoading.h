// GameLoading: shown between the level list and a level; loads the in-game atlases, then opens the
// help pages (level 1) or the play scene.
#pragma once

#include <memory>
#include <string>

#include "app/GameType.h"
#include "engine/scene/Layer.h"

namespace engine {
class Texture;
}

class GameLoading : public engine::Layer {
public:
    static constexpr int kLoadCount = 3;

    static GameLoading* createGameLoading(GameType gameType, int level);

    GameLoading();
    ~GameLoading() override;
    bool init() override;

    void check();
    void asynLoadImages();

    int getCount() const { return count; }
    int getLevel() const { return level; }
    GameType getGameType() const { return gameType; }

private:
    // Each load ends in its completion, also without a texture, so the screen never waits forever.
    void completeAtlas(engine::Texture* texture, const char* textureFile, const char* plistFile);
    void requestAtlas(const char* textureFile, const char* plistFile);
    // The first in-game frame the frame cache lacks, or the number image when that cannot be had;
    // "" when the play scene has every picture it needs.
    static std::string firstMissingPicture();

    int count;
    int level;
    GameType gameType;
    // Load callbacks that arrive after the layer is gone find this false and do nothing.
    std::shared_ptr<bool> mAlive;
};
