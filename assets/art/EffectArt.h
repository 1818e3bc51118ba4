// The board's effect strips and small in-game pieces: blasts, flames, runes, the launcher,
// the danger line, the trajectory dot, the progress gauge.
#pragma once

#include "core/Painter.h"

namespace assets {

class EffectArt {
public:
    static void bombBlast(Painter& p, double cell, int frame, int count);
    static void rocketFlame(Painter& p, double w, double h, int frame, int count);
    static void magicStreak(Painter& p, double w, double h, int frame, int count);
    static void magicRune(Painter& p, double cell, int frame, int count);
    static void pushChevron(Painter& p, double w, double h);
    static void dot(Painter& p, double size);
    // The launcher: a socket for the next bubble at the pivot and a cradle 130 above it.
    static void launcher(Painter& p, double w, double h, double pivotFromTop, int frame, int count);
    static void deadline(Painter& p, double w, double h, int frame);
    static void cursor(Painter& p, double w, double h);
    static void gaugeBack(Painter& p, double w, double h);
    static void gaugeFill(Painter& p, double w, double h);
    static void gaugeFront(Painter& p, double w, double h);
    static void bar(Painter& p, double w, double h, bool fill, Color top, Color bottom);
    static void keyGlow(Painter& p, double size);
};

}  // namespace assets
