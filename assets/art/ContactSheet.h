// A review sheet: every frame of every atlas and every plain image, with its name; strips are
// shown cut into their cells.
#pragma once

#include <vector>

#include "art/FrameRecipe.h"

namespace assets {

class ContactSheet {
public:
    static Surface draw(const std::vector<AtlasRecipe>& atlases, const std::vector<FrameRecipe>& plain);
};

} // namespace assets
