// The background music: a mellow 100 bpm tune of 20 bars (48 s) that loops seamlessly.
#pragma once

#include "sound/Synth.h"

namespace assets {

class Music {
public:
    static constexpr double kBeat = 0.6;  // 100 bpm
    static constexpr int kBars = 20;

    static Synth compose();

private:
    static void bass(Synth& s);
    static void pads(Synth& s);
    static void melody(Synth& s);
    static void drums(Synth& s);
};

}  // namespace assets
