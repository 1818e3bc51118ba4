// Loading: the first screen; puts the database in place, preloads the audio and loads the public and
// menu atlases and the label images, then moves on to the main menu.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Texture;
}

class Loading : public engine::Layer {
public:
    // Completed loads before the main menu opens.
    static constexpr int kLoadCount = 6;

    static Loading* create();

    Loading();
    ~Loading() override;
    void onExit() override;
    bool init() override;

    // Called after each completed load.
    void check();
    void loadAudios();
    void loadImages();

    int getCount() const { return count; }

private:
    // Every load ends here, with or without a texture, so the screen never waits forever.
    void completeAtlas(engine::Texture* texture, const char* textureFile, const char* plistFile);
    void completeImage(engine::Texture* texture, const char* file);

    int count;
};
