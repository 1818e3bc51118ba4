// Dialogs and controls.
#include "art/UiArt.h"

#include <cmath>

#include "art/BubbleArt.h"

namespace assets {

namespace {

// Panel coordinates (origin bottom left) to cairo's.
double up(double h, double y) {
    // Subtracting from the height turns a distance from the bottom into one from the top: on a
    // panel 300 high, y 130 becomes 170.
    return h - y;
}

// The text is measured at 24, the size it is drawn at, so the gap to the icon is the same for each
// word. With text 80 wide the icon spans cx - 74 to cx - 46 and the text starts at cx - 24.
void switchCaption(Painter& p, Icon icon, const std::string& text, double cx, double cy) {
    Icons::draw(p, icon, cx - p.textWidth(text, 24) / 2 - 20, cy, 28);
    p.text(text, cx + 16, cy, 24, Color::hex(0xC9D2FF), palette::kTextOutline, 2);
}

void segment(Painter& p, double x0, double y0, double x1, double y1, Color c, double w) {
    // Drops whatever path is still pending, which the stroke would otherwise draw as well.
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), x0, y0);
    cairo_line_to(p.cr(), x1, y1);
    // The cap setting stays in cairo's state after this function. basicsLine calls it between a
    // save and a restore, which puts the old cap back.
    cairo_set_line_cap(p.cr(), CAIRO_LINE_CAP_ROUND);
    p.stroke(c, w);
}

} // namespace

// The icon's y works out to h / 2 - 2, the middle of the button's raised face at rest rather than
// of the whole frame, since the base slab shows below the face.
void UiArt::iconButton(Painter& p, double w, double h, Icon icon, ButtonStyle style) {
    Looks::button(p, 2, 2, w - 4, h - 4, std::min(w, h) * 0.3, style);
    Icons::draw(p, icon, w / 2, (h - 6) / 2 + 1, std::min(w, h) * 0.5);
}

void UiArt::roundIconButton(Painter& p, double size, Icon icon, ButtonStyle style, const std::string& caption,
                            bool struck) {
    // Radius and centre are chosen so that the base slab, 4 units below the circle, still fits: at
    // size 100 the radius is 47, the centre 48 and the slab ends at 99.
    double r = size / 2 - 3;
    Looks::roundButton(p, size / 2, size / 2 - 2, r, style);
    // With a caption the icon moves up to make room: at size 100 from 48 to 42, with the caption
    // at 75. That caption asks for 14.5, which Looks::caption raises to its minimum of 22 and
    // narrows to 80 if needed.
    double iconY = caption.empty() ? size / 2 - 2 : size * 0.42;
    if (struck)
        Icons::drawStruck(p, icon, size / 2, iconY, size * 0.42);
    else
        Icons::draw(p, icon, size / 2, iconY, size * 0.42);
    if (!caption.empty()) {
        Looks::caption(p, caption, size / 2, size * 0.75, size * 0.145, size * 0.8, palette::kWhite);
    }
}

// labelRow is the tag's centre measured down from the top, so the tag can be matched to the label
// laid over it. The disc is drawn first because the tag may overlap its lower part.
void UiArt::propButton(Painter& p, double w, double h, Icon icon, bool enabled, double labelRow) {
    // An icon disc with a price tag under it; the price digits are a label laid on the tag.
    double cx = w / 2, cy = h * 0.4, r = h * 0.38;
    Looks::roundButton(p, cx, cy, r, enabled ? ButtonStyle::Secondary : ButtonStyle::Disabled);
    Icons::draw(p, icon, cx, cy - 2, r * 1.05, palette::kWhite.withAlpha(enabled ? 1 : 0.6));
    double tagY = labelRow, tagW = w * 0.92, tagH = h * 0.32;
    p.roundRect(cx - tagW / 2, tagY - tagH / 2, tagW, tagH, tagH / 2);
    p.fillKeep(Color::hex(0x0B0D26, 0.92));
    p.stroke(enabled ? palette::kButtonRim : Color::hex(0x8C8EA3), 2);
    // The coin shares its centre with the round left end of the tag, so it has an even margin
    // around it.
    Looks::coin(p, cx - tagW / 2 + tagH / 2, tagY, tagH * 0.34);
}

// The 3-unit inset leaves room for the outer half of the 3-wide rim. The word goes on the side the
// knob leaves free.
void UiArt::toggle(Painter& p, double w, double h, bool on) {
    double r = h / 2 - 3;
    p.roundRect(3, 3, w - 6, h - 6, r);
    if (on)
        p.fillVertical(3, h - 3, {{0, Color::hex(0x69F0AE)}, {1, Color::hex(0x00A86B)}}, true);
    else
        p.fillVertical(3, h - 3, {{0, Color::hex(0x6E7090)}, {1, Color::hex(0x45475F)}}, true);
    p.stroke(on ? Color::hex(0xCCFFE6) : Color::hex(0xB0B2C6), 3);
    // r is half the track's height, so the knob's centre coincides with that of the track's round
    // end. For 100 by 40, r is 17 and the knob sits at 80 when on and 20 when off, with the words
    // at 36 and 64.
    double knob = on ? w - 3 - r : 3 + r;
    p.circle(knob, h / 2, r - 4);
    p.fillRadial(knob - 5, h / 2 - 6, 1, knob, h / 2, r - 4,
                 {{0, palette::kWhite}, {1, Color::hex(0xD6D8E8)}}, true);
    p.stroke(Color::hex(0x2A1E4A, 0.5), 1.5);
    Looks::label(p, on ? "ON" : "OFF", on ? (w - 2 * r) / 2 + 3 : w - (w - 2 * r) / 2 - 3, h / 2, h * 0.36);
}

// Draws only the fixed parts; the score values and the stars are laid over the slots and shelf
// left for them. Offsets from the left are fixed, while right edges follow w.
void UiArt::winPanel(Painter& p, double w, double h) {
    Looks::panel(p, 0, 0, w, h, 34);
    Looks::panelTitle(p, "LEVEL CLEAR", w / 2, 52, w * 0.78, 70);
    for (int i = 0; i < 3; ++i)
        Looks::sparkle(p, 60 + i * 220, 40 + (i % 2) * 25, 9, palette::kGold);
    // Score and best rows: the labels start at x 248 on these lines.
    p.textLeft("SCORE", 70, up(h, 409), 30, Color::hex(0xC9D2FF), palette::kTextOutline, 2);
    p.textLeft("BEST", 70, up(h, 359), 30, Color::hex(0xC9D2FF), palette::kTextOutline, 2);
    // The slots begin at 236, 12 units before the labels, and end 30 short of the panel's right
    // edge.
    p.roundRect(236, up(h, 409) - 22, w - 266, 44, 22);
    p.fill(Color::hex(0x0B0D26, 0.6));
    p.roundRect(236, up(h, 359) - 22, w - 266, 44, 22);
    p.fill(Color::hex(0x0B0D26, 0.6));
    // The star shelf (the stars themselves are laid on it at screen y 660).
    double shelf = up(h, 660 - 690 + h / 2);
    // The shelf's centre reduces to h / 2 + 30 from the top. On a panel 600 high that is 330, and
    // the shelf covers 268 to 392.
    p.roundRect(60, shelf - 62, w - 120, 124, 40);
    p.fill(Color::hex(0x0B0D26, 0.45));
}

void UiArt::failPanel(Painter& p, double w, double h) {
    Looks::panel(p, 0, 0, w, h, 34);
    Looks::panelTitle(p, "LEVEL FAILED", w / 2, 52, w * 0.78, 70);
    // A sad bubble.
    p.save();
    // The bubble picture is scaled from 63 units to 80 and centred on w / 2, filling y 105 to 185.
    // The face below uses panel coordinates, so it has to be moved along with these numbers.
    p.translate(w / 2 - 40, 105);
    p.scale(80 / 63.0, 80 / 63.0);
    BubbleArt::plain(p, 3);
    p.restore();
    Color eye = Color::hex(0x0D1030);
    p.circle(w / 2 - 13, 140, 4.5);
    p.fill(eye);
    p.circle(w / 2 + 13, 140, 4.5);
    p.fill(eye);
    // Without a new path the arc would be joined by a line to any point left over from earlier
    // drawing.
    cairo_new_path(p.cr());
    // With y running down, angles from 1.15 to 1.85 pi pass over the top of the circle, so the
    // mouth curves downwards at its ends: its middle is at y 158 and its corners near 166.
    cairo_arc(p.cr(), w / 2, 172, 14, M_PI * 1.15, M_PI * 1.85);
    p.stroke(eye, 3.5);
    p.textLeft("SCORE", 190, up(h, 250), 30, Color::hex(0xC9D2FF), palette::kTextOutline, 2);
    p.roundRect(338, up(h, 250) - 22, w - 368, 44, 22);
    p.fill(Color::hex(0x0B0D26, 0.6));
}

// The captions stand 60 units above the line at y 249, and the rule at y 180 divides them from the
// part below.
void UiArt::pausePanel(Painter& p, double w, double h) {
    Looks::panel(p, 0, 0, w, h, 34);
    Looks::panelTitle(p, "PAUSED", w / 2, 52, w * 0.6, 70);
    switchCaption(p, Icon::Speaker, "SOUND", 211, up(h, 249) - 60);
    switchCaption(p, Icon::Note, "MUSIC", 410, up(h, 249) - 60);
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), 40, up(h, 180));
    cairo_line_to(p.cr(), w - 40, up(h, 180));
    p.stroke(palette::kPanelBorder.withAlpha(0.3), 2);
}

void UiArt::reviveOffer(Painter& p, double w, double h) {
    Looks::panel(p, 0, 0, w, h, 30);
    Looks::panelTitle(p, "CONTINUE?", w / 2, 44, w * 0.7, 62);
    // The price (";100" ends at x 290) sits on a pill; the rest of the row says what it buys.
    double row = up(h, 130);
    // The pill spans x 140 to 300, which leaves 10 units after the price, and the button starts 12
    // units further on. Changing the price's length or scale means moving both.
    p.roundRect(140, row - 26, 160, 52, 26);
    p.fill(Color::hex(0x0B0D26, 0.7));
    // The button's face, shorter than its 60 units by the base slab, ends up centred on the row.
    Looks::button(p, 312, row - 28, 150, 60, 24, ButtonStyle::Primary);
    Looks::label(p, "REVIVE", 387, row - 3, 26);
    // The countdown bar starts at x 138 on y 74.
    Icons::draw(p, Icon::Replay, 112, up(h, 74), 30, Color::hex(0xC9D2FF));
    Looks::caption(p, "TAP TO KEEP PLAYING", w / 2, h - 22, Looks::kSmallestText, w - 40,
                   Color::hex(0xC9D2FF));
}

// The five rows are 92 high and 108 apart, leaving gaps of 16. The last one ends at y 644, so the
// panel has to be taller than that.
void UiArt::shopPanel(Painter& p, double w, double h) {
    Looks::panel(p, 0, 0, w, h, 34);
    Looks::panelTitle(p, "COIN SHOP", w / 2, 52, w * 0.66, 70);
    for (int i = 0; i < 5; ++i) {
        double y = 120 + i * 108;
        p.roundRect(40, y, w - 80, 92, 24);
        p.fill(Color::hex(0x0B0D26, 0.5));
    }
}

// Three passes make the lettering: a dark copy 5 units lower, the outlined text, and a lighter
// copy clipped to the upper half. The last has no outline, so it recolours only the letters.
// Unlike Looks::caption, this neither enforces a smallest size nor narrows long text.
void UiArt::caption(Painter& p, double w, double h, const std::string& text, Color fill, double size) {
    p.text(text, w / 2, h / 2 + 5, size, Color::hex(0x2A1E4A), Color::hex(0x2A1E4A), size * 0.12);
    p.text(text, w / 2, h / 2, size, fill, palette::kTextOutline, size * 0.1);
    p.save();
    cairo_rectangle(p.cr(), 0, 0, w, h / 2 - size * 0.05);
    cairo_clip(p.cr());
    p.text(text, w / 2, h / 2, size, fill.lighter(0.45), palette::kTextOutline, 0);
    p.restore();
}

void UiArt::banner(Painter& p, double w, double h, const std::string& text) {
    double y = 6, bh = h - 12;
    // The notched tails go down first so that the band covers their inner ends: they reach x 30
    // and the band starts at 18.
    p.polygon({{0, y + bh * 0.25}, {30, y + bh * 0.25}, {30, y + bh}, {0, y + bh}, {14, y + bh * 0.62}});
    p.fill(palette::kSecondaryBottom.darker(0.3));
    p.polygon({{w, y + bh * 0.25},
               {w - 30, y + bh * 0.25},
               {w - 30, y + bh},
               {w, y + bh},
               {w - 14, y + bh * 0.62}});
    p.fill(palette::kSecondaryBottom.darker(0.3));
    p.roundRect(18, y, w - 36, bh * 0.86, bh * 0.25);
    p.fillVertical(y, y + bh, {{0, palette::kSecondaryTop}, {1, palette::kSecondaryBottom}}, true);
    p.stroke(Color::hex(0xBFE8FF), 3);
    p.roundRect(30, y + 4, w - 60, bh * 0.3, bh * 0.15);
    p.fill(palette::kWhite.withAlpha(0.22));
    // Long titles shrink to keep a clear margin inside the band's rounded ends.
    double size = bh * 0.5;
    // For w 500 and h 92, bh is 80, the size starts at 40 and the room is 360; text 450 wide is
    // scaled by 0.8 to size 32. The inner floor of 1 prevents division by zero, and w must exceed
    // 36 + 1.3 bh for the room to be positive.
    size *= std::min(1.0, (w - 36 - bh * 1.3) / std::max(1.0, p.textWidth(text, size)));
    Looks::label(p, text, w / 2, y + bh * 0.43, size);
}

void UiArt::starSlot(Painter& p, double size) {
    Looks::goldStar(p, size / 2, size / 2, size * 0.46, false);
}

// The glow is transparent by the time it reaches size / 2, so it shows no cut edge at the frame.
// The star goes over it.
void UiArt::starBig(Painter& p, double size) {
    p.circle(size / 2, size / 2, size / 2);
    p.fillRadial(size / 2, size / 2, 0, size / 2, size / 2, size / 2,
                 {{0, Color::hex(0xFFF59D, 0.5)}, {1, Color::hex(0xFFD54A, 0)}});
    Looks::goldStar(p, size / 2, size / 2, size * 0.44, true);
}

// The outer stars keep 2 units from the frame's ends and the third sits midway. For 140 by 40, r
// is 18 and the centres are 20, 70 and 120. Stars fill from the left; zero or less leaves them
// empty, three or more fills the row.
void UiArt::starRow(Painter& p, double w, double h, int filled) {
    double r = h * 0.45;
    for (int i = 0; i < 3; ++i)
        Looks::goldStar(p, r + 2 + i * (w - 2 * r - 4) / 2, h / 2, r, i < filled);
}

// A disabled plate keeps the same layout and changes only colours and opacity, plus a lock on the
// badge. The numbers and stars laid over it therefore line up in both states.
void UiArt::levelPlate(Painter& p, double w, double h, bool enabled) {
    Looks::plate(p, 0, 0, w, h, enabled);
    // Number badge at (66, 61), score slot at (290, 45), star slot from x 510.
    double by = up(h, 61) - 2;
    p.circle(66, by, 40);
    if (enabled)
        p.fillRadial(56, by - 12, 2, 66, by, 40, {{0, Color::hex(0xFFD180)}, {1, palette::kButtonBottom}},
                     true);
    else
        p.fillRadial(56, by - 12, 2, 66, by, 40, {{0, Color::hex(0x6E7090)}, {1, Color::hex(0x3A3C55)}},
                     true);
    p.stroke(enabled ? palette::kButtonRim : Color::hex(0x8C8EA3), 3);
    if (!enabled)
        Icons::draw(p, Icon::Lock, 66, by, 40, palette::kWhite.withAlpha(0.8));
    double sy = up(h, 45);
    Looks::caption(p, "BEST", 290, sy - 33, Looks::kSmallestText, 0, Color::hex(0xC9D2FF));
    // The slot runs from x 175 to 405, centred on 290 like its caption.
    p.roundRect(175, sy - 20, 230, 40, 20);
    p.fill(Color::hex(0x0B0D26, enabled ? 0.6 : 0.4));
    p.roundRect(504, up(h, 58) - 32, 152, 64, 26); // centred on the star row at x 510 .. 650
    p.fill(Color::hex(0x0B0D26, enabled ? 0.45 : 0.3));
}

// The badge and trophy share one centre, 55 units above the lower edge, and the locked state only
// dulls the colours.
void UiArt::achievePlate(Painter& p, double w, double h, bool unlocked) {
    Looks::plate(p, 0, 0, w, h, unlocked);
    double cy = up(h, 55);
    p.circle(58, cy, 38);
    if (unlocked)
        p.fillRadial(48, cy - 12, 2, 58, cy, 38, {{0, Color::hex(0xFFF3A0)}, {1, Color::hex(0xF0A000)}},
                     true);
    else
        p.fillRadial(48, cy - 12, 2, 58, cy, 38, {{0, Color::hex(0x6E7090)}, {1, Color::hex(0x3A3C55)}},
                     true);
    p.stroke(unlocked ? Color::hex(0xFFF3C0) : Color::hex(0x8C8EA3), 3);
    Icons::draw(p, Icon::Trophy, 58, cy, 44, palette::kWhite.withAlpha(unlocked ? 1 : 0.6));
}

// State 2 is finished and carries its own tick and word. State 1 gives an active button and any
// other value a disabled one, both left blank for the caller to label.
void UiArt::rewardButton(Painter& p, double w, double h, int state) {
    if (state == 2) {
        Looks::button(p, 2, 2, w - 4, h - 4, (h - 4) / 2, ButtonStyle::Secondary);
        Icons::draw(p, Icon::Check, 38, (h - 6) / 2, h * 0.5);
        Looks::label(p, "DONE", w / 2 + 16, (h - 6) / 2, h * 0.4);
        return;
    }
    Looks::button(p, 2, 2, w - 4, h - 4, (h - 4) / 2,
                  state == 1 ? ButtonStyle::Primary : ButtonStyle::Disabled);
}

void UiArt::worldCard(Painter& p, double w, double h, const std::string& mode, const std::string& line1,
                      const std::string& line2, bool keyMode, bool pressed) {
    // Added to the y of the face and its contents, but not to the shadow. The face thus sinks
    // towards it, and the strip of shadow below shrinks from 8 units to 4.
    double lift = pressed ? 4 : 0;
    p.roundRect(4, 10, w - 8, h - 12, 30);
    p.fill(Color::hex(0x000000, 0.35));
    p.roundRect(4, 4 + lift, w - 8, h - 14, 30);
    Color top = keyMode ? Color::hex(0x5AC8FA) : Color::hex(0xFFB23E);
    Color bottom = keyMode ? Color::hex(0x3949AB) : Color::hex(0xE8590C);
    if (pressed) {
        top = top.darker(0.15);
        bottom = bottom.darker(0.15);
    }
    p.fillVertical(4, h - 10, {{0, top}, {1, bottom}}, true);
    p.stroke(keyMode ? Color::hex(0xBFE8FF) : palette::kButtonRim, 4);
    // The honeycomb covers the full w by h, so it is clipped to the card's rounded face. The face
    // path has to be laid again because the stroke before it has used it up.
    p.save();
    p.roundRect(4, 4 + lift, w - 8, h - 14, 30);
    cairo_clip(p.cr());
    Looks::honeycomb(p, w, h, 20, palette::kWhite.withAlpha(0.12));
    p.roundRect(14, 10 + lift, w - 28, h * 0.3, 20);
    p.fill(palette::kWhite.withAlpha(0.18));
    p.restore();
    // Picture: the mode's emblem in a bubble.
    double er = std::min(w, h) * 0.2;
    double ex = w / 2, ey = h * 0.34 + lift;
    p.save();
    p.translate(ex - er, ey - er);
    p.scale(er / 31.5, er / 31.5);
    if (keyMode)
        BubbleArt::key(p, 5, 12);
    else
        BubbleArt::plain(p, 1);
    p.restore();
    if (!keyMode) {
        // The two small bubbles are 0.6 of the main one and mirror each other, covering 0.85 to
        // 2.05 er on either side of its centre. Drawn last, they lie in front of its edges.
        for (int i = 0; i < 2; ++i) {
            p.save();
            p.translate(ex + (i == 0 ? -1.75 : 1.15) * er - er * 0.3, ey + er * 0.1);
            p.scale(er * 0.6 / 31.5, er * 0.6 / 31.5);
            BubbleArt::plain(p, i == 0 ? 3 : 2);
            p.restore();
        }
    }
    double size = std::min(h * 0.16, w * 0.13);
    Looks::label(p, mode, w / 2, h * 0.66 + lift, size);
    // The explanation as large as the card's width allows, up to 55 % of the mode's name.
    double small = size * 0.55;
    for (const std::string& line : {line1, line2})
        small = std::min(small, small * (w - 28) / std::max(1.0, p.textWidth(line, small)));
    // The floor may push a long line past the card again; the w - 24 limit passed to
    // Looks::caption then narrows it.
    small = std::max(small, Looks::kSmallestText);
    Looks::caption(p, line1, w / 2, h * 0.66 + size * 0.9 + lift, small, w - 24, palette::kWhite);
    if (!line2.empty())
        Looks::caption(p, line2, w / 2, h * 0.66 + size * 0.9 + small * 1.1 + lift, small, w - 24,
                       palette::kWhite);
}

void UiArt::textButton(Painter& p, double w, double h, const std::string& text, ButtonStyle style) {
    Looks::button(p, 2, 2, w - 4, h - 4, (h - 4) * 0.4, style);
    double size = h * 0.36;
    // Text wider than w - 24 is scaled down in proportion, and shorter text keeps its size. The
    // floor of 1 guards the division against a zero width.
    size *= std::min(1.0, (w - 24) / std::max(1.0, p.textWidth(text, size)));
    Looks::label(p, text, w / 2, (h - 6) / 2, size);
}

void UiArt::coinPack(Painter& p, double size, int coins, int piles) {
    p.roundRect(4, 4, size - 8, size - 8, 24);
    p.fillVertical(4, size - 4, {{0, Color::hex(0x3C3F8E)}, {1, Color::hex(0x262a66)}}, true);
    p.stroke(palette::kPanelBorder, 3);
    for (int i = 0; i < piles; ++i) {
        // Centres the group on the plate: three piles stand at -22, 0 and +22 from the middle.
        // Zero piles leave just the large coin and the number.
        double x = size / 2 + (i - (piles - 1) / 2.0) * 22;
        // Piles alternate between three and four coins. They are drawn from the bottom up, 8 units
        // apart, so each coin overlaps the one under it.
        for (int k = 0; k < 3 + i % 2; ++k) {
            p.ellipse(x, size * 0.58 - k * 8, 18, 7);
            p.fillKeep(Color::hex(0xFFC928));
            p.stroke(Color::hex(0x9A5B00), 1.5);
        }
    }
    Looks::coin(p, size / 2, size * 0.32, 20);
    Looks::label(p, std::to_string(coins), size / 2, size * 0.82, size * 0.17);
}

void UiArt::descPlate(Painter& p, double w, double h, const std::vector<std::string>& lines) {
    p.roundRect(2, 2, w - 4, h - 4, 22);
    p.fillVertical(2, h - 2, {{0, Color::hex(0x262A66)}, {1, Color::hex(0x141733)}}, true);
    p.stroke(palette::kPanelBorder, 3);
    double lineHeight = 34;
    // Centres the block on the plate: three lines on a plate 120 high fall at 26, 60 and 94. Lines
    // are neither wrapped nor shrunk, so the caller must break them to fit.
    double y = h / 2 - (lines.size() - 1) * lineHeight / 2;
    for (const auto& line : lines) {
        p.text(line, w / 2, y, 24, palette::kWhite, palette::kTextOutline, 2);
        y += lineHeight;
    }
}

// Only rims are stroked and the middle stays clear, so what lies beneath shows through. The
// outermost ring ends a quarter unit inside the square.
void UiArt::helpCap(Painter& p, double size) {
    double c = size / 2;
    p.circle(c, c, c - 3);
    p.stroke(palette::kPanelBorder, 4);
    p.circle(c, c, c - 1);
    p.stroke(palette::kWhite.withAlpha(0.35), 1.5);
    cairo_new_path(p.cr());
    // These angles lie in the upper left quarter, where the other pictures also have their shine.
    cairo_arc(p.cr(), c, c, c - 7, M_PI * 1.1, M_PI * 1.45);
    p.stroke(palette::kWhite.withAlpha(0.8), 3);
}

void UiArt::scrollTrack(Painter& p, double w, double h) {
    p.roundRect(0, 0, w, h, w / 2);
    p.fill(Color::hex(0x0B0D26, 0.7));
}

void UiArt::scrollThumb(Painter& p, double w, double h) {
    // The half-unit inset keeps the 1-wide rim inside the frame.
    p.roundRect(0.5, 0.5, w - 1, h - 1, w / 2);
    p.fillVertical(0, h, {{0, palette::kSecondaryTop}, {1, palette::kSecondaryBottom}}, true);
    p.stroke(Color::hex(0xBFE8FF), 1);
}

// Each picture is drawn between begin and end, around a local origin at its own centre, with
// negative y above it. The two calls must pair up with the same index: begin saves the state and
// end restores it.
void UiArt::basicsLine(Painter& p, double iconY, double captionY) {
    const Color ink = palette::kWhite;
    const Color dots = Color::hex(0xFFF3B0);
    // Centres spread so that the captions, of different lengths, keep clear of one another.
    const double centre[] = {78, 250, 452, 640};
    // The room each caption has, clear of its neighbours and the edges.
    const double kCaptionWidth[] = {150, 180, 205, 150};
    auto bubbleAt = [&](double cx, double cy, double r, int colour) {
        p.save();
        p.translate(cx - r, cy - r);
        p.scale(2 * r / BubbleArt::kSize, 2 * r / BubbleArt::kSize);
        BubbleArt::plain(p, colour);
        p.restore();
    };
    // A dark disc 1.5 wider goes under each dot as its outline.
    auto dot = [&](double x, double y, double r) {
        p.circle(x, y, r + 1.5);
        p.fill(palette::kTextOutline);
        p.circle(x, y, r);
        p.fill(dots);
    };
    // Each picture is drawn small and shown a tenth larger around its centre, its caption below.
    auto begin = [&](int i) {
        p.save();
        p.translate(centre[i], iconY);
        p.scale(1.1, 1.1);
    };
    auto end = [&](int i, const std::string& caption) {
        // Restoring first returns to page coordinates, so the caption uses centre and captionY
        // directly and is not enlarged.
        p.restore();
        Looks::caption(p, caption, centre[i], captionY, Looks::kSmallestText, kCaptionWidth[i], ink, 3);
    };
    // Drag to aim: a finger pulled sideways, the dotted guide rising from the bubble.
    begin(0);
    bubbleAt(-20, 12, 11, 3);
    // The dots climb to the right, opposite to the pull, and shrink from 2.4 to 1.6 with distance.
    for (int i = 1; i <= 3; ++i)
        dot(-20 + i * 8, 12 - i * 9, 2.8 - i * 0.4);
    p.ellipse(22, 4, 8, 11);
    p.fillKeep(Color::hex(0xFFD7B0));
    p.stroke(palette::kTextOutline, 2);
    segment(p, 4, 18, 12, 18, ink, 3);
    p.polygon({{1, 18}, {7, 13}, {7, 23}});
    p.fill(ink);
    end(0, "DRAG TO AIM");
    // Release to shoot: the bubble flies up with speed lines.
    begin(1);
    bubbleAt(0, -5, 12, 1);
    for (double dx : {-7.0, 0.0, 7.0})
        segment(p, dx, 12, dx, 21 - std::abs(dx) * 0.5, ink.withAlpha(0.8), 2.5);
    end(1, "RELEASE TO SHOOT");
    // Three of a colour burst: three bubbles and a star of shards.
    begin(2);
    bubbleAt(-22, 7, 10, 4);
    bubbleAt(-2, 7, 10, 4);
    bubbleAt(-12, -10, 10, 4);
    // Eight short rays, 45 degrees apart, run from 6 to 12 units around (20, -1).
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        segment(p, 20 + 6 * std::cos(a), -1 + 6 * std::sin(a), 20 + 12 * std::cos(a), -1 + 12 * std::sin(a),
                Color::hex(0xFFD54A), 2.5);
    }
    end(2, "3 OF A COLOUR BURST");
    // Walls bounce: the dotted path meets the wall and turns back.
    begin(3);
    p.roundRect(20, -20, 6, 40, 3);
    p.fill(palette::kPanelBorder);
    bubbleAt(-24, 14, 8, 2);
    // The path rises 4.5 per dot both before and after the bounce; only the sideways step changes
    // sign. Its turning dot at (16, -4) reaches 19.9 with its outline, just short of the wall at
    // 20.
    for (int i = 1; i <= 4; ++i)
        dot(-24 + i * 10, 14 - i * 4.5, 2.4);
    for (int i = 1; i <= 3; ++i)
        dot(16 - i * 10, -4 - i * 4.5, 2.4);
    end(3, "WALLS BOUNCE");
}

} // namespace assets
