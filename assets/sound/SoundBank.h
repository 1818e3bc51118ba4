// The game's 21 sounds: each a recipe of synthesised parts, encoded as MP3 under sounds/.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sound/Synth.h"

namespace assets {

struct SoundRecipe {
    std::string file;  // under sounds/
    std::function<Synth()> make;
};

class SoundBank {
public:
    static const std::vector<SoundRecipe>& recipes();
    static constexpr double kPeakDb = -3.0;
};

}  // namespace assets
