// Full-screen and board-wide pictures: the play-field sky, its walls, the cap over the board,
// the ceiling bar, the start-up picture and the title.
#pragma once

#include "core/Painter.h"

namespace assets {

class ScreenArt {
public:
    static constexpr double kWidth = 720;
    static constexpr double kHeight = 1280;
    static constexpr double kCeiling = 1047;    // screen y of the board's top edge
    static constexpr double kFrontBottom = 239; // screen y where the walls picture starts
    static constexpr double kDeckTop = 262;     // screen y of the bottom deck's edge

    static void playfieldSky(Painter& p);
    static void walls(Painter& p, double w, double h);
    static void cap(Painter& p);
    static void ceilingBar(Painter& p, double w, double h);
    static void ceilingBackdrop(Painter& p, double w, double h);
    static void loading(Painter& p);
    static void title(Painter& p, double w, double h, bool subtitle = true);
};

} // namespace assets
