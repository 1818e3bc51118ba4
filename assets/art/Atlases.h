// Every texture atlas of the game with the frames it holds.
#pragma once

#include <vector>

#include "art/FrameSpec.h"

namespace assets {

class Atlases {
public:
    static std::vector<AtlasSpec> all();

private:
    static AtlasSpec publicAtlas();
    static AtlasSpec inGamesSingle();
    static AtlasSpec inGamesTiled();
    static AtlasSpec inGamesEnglish();
    static AtlasSpec outGames();
    static AtlasSpec outGamesButtons();
    static AtlasSpec help();
};

}  // namespace assets
