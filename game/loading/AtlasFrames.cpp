// The loading screens' step from a loaded atlas texture to its frames.
#include "loading/AtlasFrames.h"

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrameCache.h"

void addAtlasFrames(engine::Texture* texture, const char* textureFile, const char* plistFile) {
    if (texture) {
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plistFile, texture);
    } else {
        engine::log("%s could not be loaded; its frames are missing", textureFile);
    }
}
