// The plain images under images/: the three character maps, the start-up picture, the play button.
#pragma once

#include <string>
#include <vector>

#include "art/FrameSpec.h"

namespace assets {

struct CharMapSpec {
    std::string file;  // under images/
    int cellWidth;
    int cellHeight;
    char first;
    int count;
};

class PlainImages {
public:
    static const std::vector<CharMapSpec>& charMaps();
    // Every plain image as a frame spec named by its file name (character maps as strips).
    static std::vector<FrameSpec> all();

private:
    static FrameSpec charMap(const CharMapSpec& spec, Color fill);
};

}  // namespace assets
