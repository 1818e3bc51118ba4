// White button icons with a soft shadow, drawn centred in a square of side s.
#pragma once

#include "core/Painter.h"

namespace assets {

enum class Icon {
    Home, Replay, Next, Resume, Pause, Swap, Note, Speaker, Gear, Trophy, Share, Star,
    Question, Back, Leaderboard, Cart, Lock, Check, Aim, PushUp, Close
};

class Icons {
public:
    static void draw(Painter& p, Icon icon, double cx, double cy, double s, Color c = palette::kWhite);
    // The icon with a diagonal bar across it (switched off).
    static void drawStruck(Painter& p, Icon icon, double cx, double cy, double s);

private:
    static void shape(Painter& p, Icon icon, double s, Color c);
};

}  // namespace assets
