// Parsing of the texture key from its 32-hex-digit text form.
#include "engine/textures/TextureKey.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<TextureKey> TextureKey::fromHex(std::string_view hex32) {
    if (hex32.size() != 32) return std::nullopt;
    TextureKey key;
    for (size_t i = 0; i < 32; ++i) {
        int v = hexValue(hex32[i]);
        if (v < 0) return std::nullopt;
        key.parts[i / 8] = (key.parts[i / 8] << 4) | static_cast<uint32_t>(v);
    }
    return key;
}

std::optional<TextureKey> TextureKey::fromEnvironment() {
    const char* text = std::getenv(kEnvironmentVariable);
    if (text == nullptr || *text == '\0') return std::nullopt;
    auto key = fromHex(text);
    if (!key) {
        // The value itself is never echoed: it is meant to be a secret.
        log("%s is set but is not 32 hex digits; textures are treated as plain", kEnvironmentVariable);
    }
    return key;
}

}  // namespace engine
