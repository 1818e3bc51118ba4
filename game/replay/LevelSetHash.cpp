// LevelSetHash: FNV-1a over the level files of both worlds.
#include "replay/LevelSetHash.h"

#include <optional>
#include <string>
#include <vector>

#include "board/LevelReader.h"
#include "engine/platform/Files.h"

namespace {

constexpr uint32_t kOffsetBasis = 2166136261u;
constexpr uint32_t kPrime = 16777619u;
constexpr int kLevelsPerWorld = 300;

void mix(uint32_t& hash, uint8_t byte) {
    hash = (hash ^ byte) * kPrime;
}

uint32_t compute() {
    uint32_t hash = kOffsetBasis;
    for (int world = 1; world <= 2; ++world) {
        for (int level = 1; level <= kLevelsPerWorld; ++level) {
            const std::optional<std::vector<uint8_t>> bytes =
                engine::Files::instance().readBytes(LevelReader::levelPath(world, level));
            if (bytes) {
                for (const uint8_t byte : *bytes) {
                    mix(hash, byte);
                }
            }
            // Files end where the separator is, so moving bytes between two files changes the hash.
            mix(hash, 0xff);
        }
    }
    return hash;
}

} // namespace

uint32_t LevelSetHash::current() {
    // Worked out again only when the resources come from another folder (tests switch them).
    static std::string root;
    static std::optional<uint32_t> hash;
    const std::string now = engine::Files::instance().resourceRoot();
    if (!hash || root != now) {
        root = now;
        hash = compute();
    }
    return *hash;
}
