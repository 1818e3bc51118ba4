// The texture cached under an image file name, loaded on first use.
#pragma once

#include <string>

namespace engine {
class Texture;
}

// Null (and the cache's log line) when the file cannot be loaded.
engine::Texture* GetTexture2D(const std::string& imageFile);
