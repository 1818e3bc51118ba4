// Full-screen pictures. Cairo's y runs down, so a screen y becomes kHeight - y here.
#include "art/ScreenArt.h"

#include <array>
#include <cmath>

#include "art/BubbleArt.h"
#include "art/Icons.h"
#include "art/Looks.h"

namespace assets {

namespace {

double down(double screenY) {
    return ScreenArt::kHeight - screenY;
}

void slot(Painter& p, double cx, double cy, double w, double h) {
    p.roundRect(cx - w / 2, cy - h / 2, w, h, h / 2);
    p.fillKeep(Color::hex(0x0B0D26, 0.9));
    p.stroke(palette::kPanelBorder.withAlpha(0.7), 2);
}

void smallCaption(Painter& p, const std::string& s, double cx, double cy) {
    Looks::caption(p, s, cx, cy, Looks::kSmallestText, 0, Color::hex(0xC9D2FF));
}

} // namespace

void ScreenArt::playfieldSky(Painter& p) {
    Looks::sky(p, kWidth, kHeight, 55);
    // A soft glow behind the launcher.
    p.circle(360, down(150), 260);
    p.fillRadial(360, down(150), 0, 360, down(150), 260,
                 {{0, Color::hex(0xFFB0E0, 0.18)}, {1, Color::hex(0xFFB0E0, 0)}});
}

void ScreenArt::walls(Painter& p, double w, double h) {
    // The walls stand from the deck (bottom of this picture) up to the ceiling; above it the cap
    // takes over, so that part stays clear.
    double top = h - (kCeiling - kFrontBottom);
    for (double side : {0.0, 1.0}) {
        double x0 = side == 0 ? -14 : w - 13.5;
        p.roundRect(x0, top - 10, 27.5, h - top + 40, 12);
        p.fillVertical(top, h, {{0, Color::hex(0x2A2F6A)}, {1, Color::hex(0x1B1F4B)}}, true);
        p.stroke(palette::kPanelBorder, 3);
        for (double y = top + 30; y < h - 10; y += 70) {
            p.circle(side == 0 ? 6.5 : w - 6.5, y, 2.5);
            p.fill(palette::kPanelBorder.withAlpha(0.6));
        }
    }
}

void ScreenArt::cap(Painter& p) {
    // Top band, opaque above the ceiling line.
    double band = down(kCeiling);
    cairo_rectangle(p.cr(), 0, 0, kWidth, band);
    p.fillVertical(0, band, {{0, Color::hex(0x0F1234)}, {1, Color::hex(0x23285A)}});
    p.save();
    cairo_rectangle(p.cr(), 0, 0, kWidth, band);
    cairo_clip(p.cr());
    Looks::honeycomb(p, kWidth, band, 22, palette::kWhite.withAlpha(0.05));
    p.restore();
    cairo_rectangle(p.cr(), 0, band - 4, kWidth, 4);
    p.fill(palette::kPanelBorder);
    cairo_rectangle(p.cr(), 0, band, kWidth, 3);
    p.fill(Color::hex(0x000000, 0.35));
    // Level, score and coin slots where the information bar's labels sit.
    slot(p, 148, down(1059), 124, 32);
    smallCaption(p, "LEVEL", 148, down(1059) - 30);
    slot(p, 360, down(1086), 200, 36);
    smallCaption(p, "SCORE", 360, down(1086) - 32);
    // The coin sits inside the slot's left end, clear of the widest count ("+99999").
    slot(p, 575, down(1059), 176, 32);
    Looks::coin(p, 503, down(1059), 12);
    p.save();
    p.translate(24, down(1245));
    title(p, 250, 90, false);
    p.restore();
    // Bottom deck around the launcher, opaque below its rim.
    double deck = down(kDeckTop);
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), 0, deck - 20);
    cairo_curve_to(p.cr(), 180, deck + 4, 540, deck + 4, kWidth, deck - 20);
    cairo_line_to(p.cr(), kWidth, kHeight);
    cairo_line_to(p.cr(), 0, kHeight);
    cairo_close_path(p.cr());
    p.fillVertical(deck - 20, kHeight,
                   {{0, Color::hex(0x2A2F6A)}, {0.25, Color::hex(0x1B1F4B)}, {1, Color::hex(0x0F1234)}},
                   true);
    p.stroke(palette::kPanelBorder, 3);
    // The launcher pad, with the swap mark turning around the next bubble: the mark lies inside the
    // exchange buttons' touch area (126 x 70 around (360, 70), two more stacked above), so what looks
    // tappable is what takes the tap.
    p.circle(360, down(70), 60);
    p.fillRadial(360, down(70), 30, 360, down(70), 60, {{0, Color::hex(0x0B0D26)}, {1, Color::hex(0x2A2F6A)}},
                 true);
    p.stroke(palette::kPanelBorder.withAlpha(0.6), 2);
    Icons::draw(p, Icon::Swap, 360, down(70), 134, palette::kWhite.withAlpha(0.9));
}

void ScreenArt::ceilingBar(Painter& p, double w, double h) {
    // The line where the board hangs lies 0.3211 of the height above the bottom.
    double line = h * (1 - 0.3211);
    p.roundRect(-10, line - 30, w + 20, 40, 10);
    p.fillVertical(line - 30, line + 10,
                   {{0, Color::hex(0xFFE08A)}, {0.5, Color::hex(0xF4A300)}, {1, Color::hex(0x9A5B00)}}, true);
    p.stroke(Color::hex(0x5A3400), 2);
    for (double x = 30; x < w; x += 63) {
        p.polygon({{x - 12, line - 2}, {x, line + 16}, {x + 12, line - 2}});
        p.fillKeep(Color::hex(0xD88A00));
        p.stroke(Color::hex(0x5A3400), 1.5);
        p.circle(x + 31.5, line - 10, 3);
        p.fill(Color::hex(0xFFF3C0));
    }
    cairo_rectangle(p.cr(), 0, line - 26, w, 5);
    p.fill(palette::kWhite.withAlpha(0.35));
}

void ScreenArt::ceilingBackdrop(Painter& p, double w, double h) {
    cairo_rectangle(p.cr(), 0, 0, w, h);
    p.fillVertical(0, h, {{0, Color::hex(0x101236)}, {1, Color::hex(0x2A1F55)}});
}

// No title here: the menu and the help pages lay their own over this picture.
void ScreenArt::loading(Painter& p) {
    Looks::sky(p, kWidth, kHeight, 7);
    // A faint halo where the titles sit, a mist over the bubble rows and darker corners: the light
    // gathers at the middle of the page without drawing anything the menu has to avoid.
    p.circle(kWidth / 2, down(1080), 360);
    p.fillRadial(
        kWidth / 2, down(1080), 0, kWidth / 2, down(1080), 360,
        {{0, Color::hex(0xC9B8FF, 0.10)}, {0.6, Color::hex(0xC9B8FF, 0.04)}, {1, Color::hex(0xC9B8FF, 0)}});
    cairo_rectangle(p.cr(), 0, down(260), kWidth, 260);
    p.fillVertical(down(260), kHeight, {{0, Color::hex(0xFFB0E0, 0)}, {1, Color::hex(0xFFB0E0, 0.14)}});
    cairo_rectangle(p.cr(), 0, 0, kWidth, kHeight);
    p.fillRadial(kWidth / 2, kHeight / 2, kHeight * 0.35, kWidth / 2, kHeight / 2, kHeight * 0.75,
                 {{0, Color::hex(0x0B0D26, 0)}, {1, Color::hex(0x0B0D26, 0.45)}});
    for (auto [x, y, r] :
         {std::array<double, 3>{640, 1235, 7}, {668, 930, 6}, {52, 860, 5}, {610, 420, 6}, {100, 330, 5}}) {
        Looks::sparkle(p, x, down(y), r, palette::kWhite.withAlpha(0.55));
    }
    // Two rows of bubbles resting along the bottom, kept below y 100 where the help pages' list is
    // clipped, so the list never passes in front of them.
    constexpr double kScale = 0.8;
    constexpr double kDiameter = 63 * kScale;
    for (int row = 0; row < 2; ++row) {
        double centreY = kDiameter / 2 + row * kDiameter * 0.866;
        double firstX = row == 0 ? kDiameter / 2 - 6 : kDiameter - 6;
        for (int i = 0; firstX + i * kDiameter < kWidth + kDiameter / 2; ++i) {
            p.save();
            p.translate(firstX + i * kDiameter - kDiameter / 2, down(centreY) - kDiameter / 2);
            p.scale(kScale, kScale);
            BubbleArt::plain(p, 1 + (i + row * 3) % 7);
            p.restore();
        }
    }
}

void ScreenArt::title(Painter& p, double w, double h, bool subtitle) {
    // "Popcomb" in chunky letters, the two o's drawn as bubbles.
    const char* letters = "POPCOMB";
    double size = h * 0.62;
    const double baseline = h * 0.58;
    double widths[7];
    double total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        total = 0;
        for (int i = 0; i < 7; ++i) {
            bool bubble = letters[i] == 'O';
            widths[i] = bubble ? size * 0.82 : p.textWidth(std::string(1, letters[i]), size) * 0.96;
            total += widths[i];
        }
        if (total <= w * 0.92)
            break;
        size *= w * 0.92 / total;
    }
    double x = (w - total) / 2;
    int colour = 1;
    for (int i = 0; i < 7; ++i) {
        double cx = x + widths[i] / 2;
        double wobble = (i % 2 == 0 ? -1 : 1) * h * 0.03;
        if (letters[i] == 'O') {
            double r = size * 0.38;
            p.save();
            p.translate(cx - r, baseline - r + wobble);
            p.scale(r / 31.5, r / 31.5);
            BubbleArt::plain(p, colour == 1 ? 3 : 2);
            p.restore();
            ++colour;
        } else {
            std::string s(1, letters[i]);
            p.text(s, cx, baseline + wobble + 4, size, Color::hex(0x2A1E4A), Color::hex(0x2A1E4A),
                   size * 0.1);
            p.text(s, cx, baseline + wobble, size, palette::kWhite, Color::hex(0x2A1E4A), size * 0.09);
            // Candy shading on the lower half of each letter.
            p.save();
            cairo_rectangle(p.cr(), cx - widths[i], baseline + wobble - size * 0.05, widths[i] * 2, size);
            cairo_clip(p.cr());
            p.text(s, cx, baseline + wobble, size, Color::hex(0xFFB23E), palette::kTextOutline, 0);
            p.restore();
        }
        x += widths[i];
    }
    if (subtitle)
        p.text("BUBBLE SHOOTER", w / 2, h * 0.9, h * 0.13, Color::hex(0xFFE2A8), palette::kTextOutline, 2.5);
}

} // namespace assets
