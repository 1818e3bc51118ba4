// The plain images under images/: the three character maps, the start-up picture, the play button,
// the notice panel, its title band and OK button.
#pragma once

#include <string>
#include <vector>

#include "art/FrameRecipe.h"

namespace assets {

struct CharMapLayout {
    std::string file; // under images/
    int cellWidth;
    int cellHeight;
    char first;
    int count;
};

class PlainImages {
public:
    static const std::vector<CharMapLayout>& charMaps();
    // Every plain image as a frame recipe named by its file name (character maps as strips).
    static std::vector<FrameRecipe> all();

private:
    static FrameRecipe charMap(const CharMapLayout& layout, Color fill);
};

} // namespace assets
