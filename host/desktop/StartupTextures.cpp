// StartupTextures: the pictures the start-up loading screen loads, decoded while the game starts.
#include "host/desktop/StartupTextures.h"

#include <string>

#include "engine/textures/TextureCache.h"
#include "resources/AtlasFiles.h"

namespace host {

void StartupTextures::prefetch() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    // The loading picture and the label images are found through the "images" search path, which
    // the game sets only once it starts.
    cache.prefetch(kLoadingImage, std::string("images/") + kLoadingImage);
    for (const char* atlas : {kPublicTexture, kOutGamesTexture, kOutGamesBtnTexture})
        cache.prefetch(atlas, atlas);
    for (const char* label : {kComboTextImage, kNumberImage, kScoreNumberImage})
        cache.prefetch(label, std::string("images/") + label);
}

} // namespace host
