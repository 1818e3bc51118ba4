// Loading: the first screen; puts the database in place, preloads the audio and loads the public and
// menu atlases and the label images, then moves on to the main menu.
#pragma once

#include <memory>

#include "engine/scene/Layer.h"

namespace engine {
class Texture;
}

class Loading : public engine::Layer {
public:
    // Completed loads before the main menu opens.
    static constexpr int kLoadCount = 6;

    // Constructs, initialises and autoreleases; null when initialisation fails.
    static Loading* create();

    Loading();
    ~Loading() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    // Called after each completed load; moves on once all are done.
    void check();
    void loadAudios();
    void loadImages();

    int getCount() const { return count; }

private:
    // Each load ends in its completion, also without a texture, so the screen never waits forever.
    void completeAtlas(engine::Texture* texture, const char* textureFile, const char* plistFile);
    void completeImage(engine::Texture* texture, const char* file);
    void requestAtlas(const char* textureFile, const char* plistFile, const char* completeLog);
    void requestImage(const std::string& file);
    void handOverTextureKey();

    int count;
    // Load callbacks that arrive after the layer is gone find this false and do nothing.
    std::shared_ptr<bool> mAlive;
};
