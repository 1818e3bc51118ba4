// Dialogs, buttons, switches, plates and captions. Positions that the game places children at
// are given in the panel's own coordinates (origin bottom left) and turned into cairo's here.
#pragma once

#include <string>
#include <vector>

#include "art/Icons.h"
#include "art/Looks.h"

namespace assets {

class UiArt {
public:
    static void iconButton(Painter& p, double w, double h, Icon icon, ButtonStyle style);
    static void roundIconButton(Painter& p, double size, Icon icon, ButtonStyle style,
                                const std::string& caption = "", bool struck = false);
    // labelRow: where the price label's centre falls, in pixels from the frame's top.
    static void propButton(Painter& p, double w, double h, Icon icon, bool enabled, double labelRow);
    static void toggle(Painter& p, double w, double h, bool on);
    static void winPanel(Painter& p, double w, double h);
    static void failPanel(Painter& p, double w, double h);
    static void pausePanel(Painter& p, double w, double h);
    static void reviveOffer(Painter& p, double w, double h);
    static void shopPanel(Painter& p, double w, double h);
    static void caption(Painter& p, double w, double h, const std::string& text, Color fill, double size);
    static void banner(Painter& p, double w, double h, const std::string& text);
    static void starSlot(Painter& p, double size);
    static void starBig(Painter& p, double size);
    static void starRow(Painter& p, double w, double h, int filled);
    static void levelPlate(Painter& p, double w, double h, bool enabled);
    static void achievePlate(Painter& p, double w, double h, bool unlocked);
    static void rewardButton(Painter& p, double w, double h, int state);
    static void worldCard(Painter& p, double w, double h, const std::string& mode, const std::string& line1,
                          const std::string& line2, bool keyMode, bool pressed);
    static void textButton(Painter& p, double w, double h, const std::string& text, ButtonStyle style);
    static void coinPack(Painter& p, double size, int coins, int piles);
    static void descPlate(Painter& p, double w, double h, const std::vector<std::string>& lines);
    static void helpCap(Painter& p, double size);
    // How to play in one line of pictures with a caption each: drag to aim, release to shoot, three
    // of a colour burst, walls bounce; across a 720-wide picture, pictures centred on `iconY`.
    static void basicsLine(Painter& p, double iconY, double captionY);
    static void scrollTrack(Painter& p, double w, double h);
    static void scrollThumb(Painter& p, double w, double h);
};

} // namespace assets
