// The 128-bit key that enciphers packaged .pvr.ccz textures, read from a setting, never built in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct TextureKey {
    // Four 32-bit parts, part 0 first; hex digit pairs are read most significant first.
    std::array<uint32_t, 4> parts{};

    bool operator==(const TextureKey&) const = default;

    // Exactly 32 hex digits (either case), nothing else; anything else gives nullopt.
    static std::optional<TextureKey> fromHex(std::string_view hex32);

    // The environment variable POPCOMB_TEXTURE_KEY. Unset or empty: nullopt (textures are plain).
    // Malformed: a line on stderr and nullopt.
    static std::optional<TextureKey> fromEnvironment();

    static constexpr const char* kEnvironmentVariable = "POPCOMB_TEXTURE_KEY";
};

} // namespace engine
