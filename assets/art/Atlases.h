// Every texture atlas of the game with the frames it holds.
#pragma once

#include <vector>

#include "art/FrameRecipe.h"

namespace assets {

class Atlases {
public:
    static std::vector<AtlasRecipe> all();

private:
    static AtlasRecipe publicAtlas();
    static AtlasRecipe inGamesSingle();
    static AtlasRecipe inGamesTiled();
    static AtlasRecipe inGamesEnglish();
    static AtlasRecipe outGames();
    static AtlasRecipe outGamesButtons();
    static AtlasRecipe help();
};

} // namespace assets
