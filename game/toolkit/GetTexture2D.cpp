// The texture cached under an image file name, loaded on first use.
#include "toolkit/GetTexture2D.h"

#include "engine/textures/TextureCache.h"

engine::Texture* GetTexture2D(const std::string& imageFile) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    if (engine::Texture* cached = cache.getTextureForKey(imageFile)) {
        return cached;
    }
    return cache.addImage(imageFile);
}
