// The frames of an atlas whose texture a loading screen asked for.
#pragma once

namespace engine {
class Texture;
}

// Adds the frames of `plistFile` over the loaded texture; without it (null) logs that
// `textureFile` could not be loaded and its frames are missing.
void addAtlasFrames(engine::Texture* texture, const char* textureFile, const char* plistFile);
