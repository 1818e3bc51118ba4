// The browser build's copy of the resource tree: the same files under the same names, with each
// .pvr.ccz texture's pixels stored as lossless WebP (the container's format 2), which takes about
// a third less to transfer than deflated RGBA.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/textures/TextureKey.h"

namespace webpack {

class WebPack {
public:
    WebPack(std::filesystem::path source, std::filesystem::path out, std::optional<engine::TextureKey> key);

    // Mirrors the source tree into out, rewriting only what changed and removing what the source
    // no longer has. Every converted texture is decoded again and compared pixel for pixel with
    // its source. Returns false (after a line on stderr for each fault) when anything failed.
    bool run(int threads);

    int written() const { return mWritten; }
    int unchanged() const { return mUnchanged; }

private:
    bool packFile(const std::filesystem::path& relative);
    bool packTexture(const std::filesystem::path& relative);
    void removeStale();
    bool write(const std::filesystem::path& relative, const std::vector<uint8_t>& bytes);

    std::filesystem::path mSource;
    std::filesystem::path mOut;
    std::optional<engine::TextureKey> mKey;
    std::atomic<int> mWritten{0};
    std::atomic<int> mUnchanged{0};
};

} // namespace webpack
