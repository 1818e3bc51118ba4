// Drawing of every bubble kind in a 63 x 63 cell, and of the bubble animations' cells.
#pragma once

#include "core/Painter.h"

namespace assets {

class BubbleArt {
public:
    static constexpr double kSize = 63;
    static constexpr double kRadius = 31.5;

    static void plain(Painter& p, int colour);
    static void fill(Painter& p, int colour);
    static void fillHat(Painter& p);
    static void liquid(Painter& p, int colour);
    static void stone(Painter& p);
    static void air(Painter& p);
    static void coin(Painter& p);
    static void key(Painter& p, int frame, int count);
    static void keyAlone(Painter& p, double size);
    static void trap(Painter& p, int frame, int count);
    static void move(Painter& p);
    static void colourful(Painter& p);
    static void bomb(Painter& p, int frame, int count);
    static void rocket(Painter& p, int frame, int count);
    static void arrow(Painter& p);
    static void magic(Painter& p);
    static void arrowAppearance(Painter& p, int frame, int count);
    static void rocketAppearance(Painter& p, int frame, int count);
    // The 8-frame burst of colour 1..7 in a cell of the given size.
    static void burst(Painter& p, int colour, double cell, int frame, int count);
    static void airBurst(Painter& p, double cell, int frame, int count);
    // The clear floating bubble of the menu background.
    static void floating(Painter& p, double size);
};

}  // namespace assets
