// The whole resource build: every group of assets, run on a few threads.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/OutputTree.h"
#include "engine/textures/TextureKey.h"

namespace assets {

class AssetBuild {
public:
    AssetBuild(std::filesystem::path out, std::filesystem::path source,
               std::optional<engine::TextureKey> key);

    // Builds every group; returns false (after logging why) if any failed.
    bool run(int threads);
    static bool writeContactSheet(const std::filesystem::path& file);
    // Every draft of every level, draft_D/levels/worldW/level_L.xml, and chosen.txt with a line
    // "W L chosen weighted" per level, for popcomb-levels tune to play them.
    static bool writeDrafts(const std::filesystem::path& folder);
    // Writes "plain" or a one-way fingerprint of POPCOMB_TEXTURE_KEY to file, leaving the file
    // untouched when it already says so, so that a build redoes the textures only on a change.
    static bool writeKeyStamp(const std::filesystem::path& file);

    const OutputTree& tree() const { return mTree; }

private:
    struct Group {
        std::string name;
        std::function<void()> build;
    };
    std::vector<Group> groups();

    OutputTree mTree;
    std::filesystem::path mSource;
    std::optional<engine::TextureKey> mKey;
};

} // namespace assets
