// Bubble kinds: glossy bodies, glyphs and their animation cells.
#include "art/BubbleArt.h"

#include <cmath>

#include "art/Looks.h"
#include "core/Rng.h"

namespace assets {

namespace {

// Paints the bubble kinds and their animation cells with cairo paths. Most functions work in the
// 63-pixel cell around (C, C): a body first, then a glyph or figure on top, and at times a
// highlight; burst(), airBurst(), floating() and keyAlone() take their size from the caller. An
// animation keeps no state between cells: each pose follows from frame and count, with a phase of
// frame / count for loops and frame / (count - 1) for motions that must reach their end. Clips and
// transforms stand between save() and restore() so that they do not leak into later drawing.
constexpr double C = BubbleArt::kRadius;  // centre of a 63 cell
// Half a pixel less than the cell's 31.5, so R is 31 and the edge has room for its smooth rim.
constexpr double R = BubbleArt::kRadius - 0.5;

// Points up, with (cx, cy) halfway between tip and tail. The head is 1.6 times width across and
// the shaft 0.55 times: width 11 gives 17.6 and 6.05. fillKeep() leaves the path in place for the
// outline.
void arrowShape(Painter& p, double cx, double cy, double len, double width, Color fill, Color edge) {
    double hw = width / 2;
    p.polygon({{cx, cy - len / 2}, {cx + hw * 1.6, cy - len / 2 + hw * 1.9}, {cx + hw * 0.55, cy - len / 2 + hw * 1.9},
               {cx + hw * 0.55, cy + len / 2}, {cx - hw * 0.55, cy + len / 2}, {cx - hw * 0.55, cy - len / 2 + hw * 1.9},
               {cx - hw * 1.6, cy - len / 2 + hw * 1.9}});
    p.fillKeep(fill);
    p.stroke(edge, 1.5);
}

void rocketBody(Painter& p, double cx, double cy, double s) {
    // Fins
    p.polygon({{cx - s * 0.22, cy + s * 0.1}, {cx - s * 0.42, cy + s * 0.42}, {cx - s * 0.2, cy + s * 0.34}});
    p.fill(Color::hex(0xC62828));
    p.polygon({{cx + s * 0.22, cy + s * 0.1}, {cx + s * 0.42, cy + s * 0.42}, {cx + s * 0.2, cy + s * 0.34}});
    p.fill(Color::hex(0xC62828));
    // Body
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx, cy - s * 0.55);
    cairo_curve_to(p.cr(), cx + s * 0.3, cy - s * 0.3, cx + s * 0.24, cy + s * 0.2, cx + s * 0.18, cy + s * 0.36);
    cairo_line_to(p.cr(), cx - s * 0.18, cy + s * 0.36);
    cairo_curve_to(p.cr(), cx - s * 0.24, cy + s * 0.2, cx - s * 0.3, cy - s * 0.3, cx, cy - s * 0.55);
    cairo_close_path(p.cr());
    p.fillVertical(cy - s * 0.5, cy + s * 0.4, {{0, Color::hex(0xFFFFFF)}, {1, Color::hex(0xCFD8DC)}}, true);
    p.stroke(Color::hex(0x37474F), 1.5);
    // Nose
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx, cy - s * 0.55);
    cairo_curve_to(p.cr(), cx + s * 0.16, cy - s * 0.42, cx + s * 0.2, cy - s * 0.32, cx + s * 0.21, cy - s * 0.28);
    cairo_line_to(p.cr(), cx - s * 0.21, cy - s * 0.28);
    cairo_curve_to(p.cr(), cx - s * 0.2, cy - s * 0.32, cx - s * 0.16, cy - s * 0.42, cx, cy - s * 0.55);
    p.fill(Color::hex(0xE53935));
    p.circle(cx, cy - s * 0.08, s * 0.1);
    p.fillKeep(Color::hex(0x4FC3F7));
    p.stroke(Color::hex(0x37474F), 1.2);
}

// flicker is expected between 0 and 1 and sets the length between 80 and 100 %: 18 gives 14.4 to
// 18. The top edge stays put and only the lower part stretches, fading to nothing at the tip.
void flame(Painter& p, double cx, double top, double length, double width, double flicker) {
    double l = length * (0.8 + 0.2 * flicker);
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx - width / 2, top);
    cairo_curve_to(p.cr(), cx - width * 0.6, top + l * 0.5, cx - width * 0.1, top + l * 0.8, cx, top + l);
    cairo_curve_to(p.cr(), cx + width * 0.1, top + l * 0.8, cx + width * 0.6, top + l * 0.5, cx + width / 2, top);
    cairo_close_path(p.cr());
    p.fillVertical(top, top + l, {{0, Color::hex(0xFFF59D)}, {0.45, Color::hex(0xFFA726)}, {1, Color::hex(0xE53935, 0)}});
}

}  // namespace

void BubbleArt::plain(Painter& p, int colour) {
    Looks::bubble(p, C, C, R, palette::kBubble[colour]);
    Looks::glyph(p, colour, C, C + 1, 22);
}

void BubbleArt::fill(Painter& p, int colour) {
    plain(p, colour);
    Color base = palette::kBubble[colour];
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        p.circle(C + 25.5 * std::cos(a), C + 25.5 * std::sin(a), 2.2);
        p.fillKeep(base.lighter(0.75));
        p.stroke(base.darker(0.4), 0.8);
    }
}

void BubbleArt::fillHat(Painter& p) {
    // A small crown sitting above the bubble's centre, in a 63 x 63 frame centred on the bubble.
    double baseY = 20, topY = 6;
    p.polygon({{18, baseY}, {17, topY + 4}, {24, topY + 9}, {31.5, topY}, {39, topY + 9}, {46, topY + 4}, {45, baseY}});
    p.fillVertical(topY, baseY, {{0, Color::hex(0xFFF3A0)}, {1, Color::hex(0xF4A300)}}, true);
    p.stroke(Color::hex(0x8A5200), 1.5);
    p.roundRect(17, baseY - 1, 29, 5, 2);
    p.fillKeep(Color::hex(0xFFC107));
    p.stroke(Color::hex(0x8A5200), 1.2);
    for (double x : {17.0, 31.5, 46.0}) {
        // Puts a jewel on each peak: y 6 in the middle, y 10 at the sides. The exact comparison
        // holds because x comes from the same literal, 31.5.
        p.circle(x, x == 31.5 ? topY : topY + 4, 2.2);
        p.fill(Color::hex(0xFF4081));
    }
}

void BubbleArt::liquid(Painter& p, int colour) {
    Color base = palette::kBubble[colour];
    p.circle(C, C, R - 1);
    p.fillRadial(C - 8, C - 10, 2, C, C, R, {{0, base.lighter(0.6).withAlpha(0.55)}, {1, base.withAlpha(0.7)}});
    // The liquid: a wavy surface across the middle, darker below.
    p.save();
    p.circle(C, C, R - 2);
    cairo_clip(p.cr());
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), 0, C);
    // Two full waves across the cell, 3.5 either way of y 33.5, so the surface runs between y 30
    // and 37. The light line further down repeats this formula and must change with it.
    for (double x = 0; x <= 63; x += 1) cairo_line_to(p.cr(), x, C + 2 + 3.5 * std::sin(x / 63 * 4 * M_PI));
    cairo_line_to(p.cr(), 63, 63);
    cairo_line_to(p.cr(), 0, 63);
    cairo_close_path(p.cr());
    p.fillVertical(C, 63, {{0, base.lighter(0.1).withAlpha(0.9)}, {1, base.darker(0.35).withAlpha(0.95)}});
    cairo_new_path(p.cr());
    for (double x = 0; x <= 63; x += 1) cairo_line_to(p.cr(), x, C + 2 + 3.5 * std::sin(x / 63 * 4 * M_PI));
    p.stroke(base.lighter(0.7).withAlpha(0.9), 1.6);
    for (auto [x, y, r] : {std::tuple{22.0, 45.0, 3.0}, {37.0, 52.0, 2.2}, {42.0, 41.0, 1.7}, {28.0, 53.0, 1.4}}) {
        p.circle(x, y, r);
        p.stroke(palette::kWhite.withAlpha(0.7), 1);
    }
    p.restore();
    p.circle(C, C, R - 1);
    p.stroke(base.darker(0.35).withAlpha(0.85), 2);
    Looks::highlight(p, C, C, R, 0.8);
    Looks::glyph(p, colour, C, C - 9, 14, 0.45);
}

void BubbleArt::stone(Painter& p) {
    p.circle(C, C, R - 1);
    p.fillRadial(C - 8, C - 10, 2, C, C, R,
                 {{0, Color::hex(0xB8BAC4)}, {0.6, Color::hex(0x7E818D)}, {1, Color::hex(0x4E505A)}}, true);
    p.stroke(Color::hex(0x34353D), 2);
    // The fixed seed gives the same speckles in each build.
    Rng rng(8);
    p.save();
    p.circle(C, C, R - 3);
    cairo_clip(p.cr());
    for (int i = 0; i < 70; ++i) {
        p.circle(rng.range(4, 59), rng.range(4, 59), rng.range(0.6, 1.8));
        p.fill(rng.chance(0.5) ? Color::hex(0xFFFFFF, 0.25) : Color::hex(0x202028, 0.3));
    }
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), 12, 20);
    cairo_line_to(p.cr(), 24, 27);
    cairo_line_to(p.cr(), 28, 40);
    cairo_line_to(p.cr(), 40, 46);
    cairo_move_to(p.cr(), 24, 27);
    cairo_line_to(p.cr(), 37, 22);
    cairo_line_to(p.cr(), 46, 12);
    cairo_move_to(p.cr(), 28, 40);
    cairo_line_to(p.cr(), 20, 52);
    // All cracks are stroked as one path, so the translucent colour does not turn darker where the
    // branches meet at (24, 27) and (28, 40).
    p.stroke(Color::hex(0x26262E, 0.8), 1.6);
    p.restore();
}

void BubbleArt::air(Painter& p) {
    p.circle(C, C, R - 1.5);
    p.fillRadial(C, C, 10, C, C, R, {{0, Color::hex(0xE3F6FF, 0.05)}, {0.8, Color::hex(0xBFE9FF, 0.22)}, {1, Color::hex(0xFFFFFF, 0.55)}}, true);
    p.stroke(Color::hex(0xE8F8FF, 0.85), 1.5);
    Looks::highlight(p, C, C, R, 1.0);
    p.circle(C + 9, C + 11, 4);
    p.stroke(palette::kWhite.withAlpha(0.5), 1.2);
    p.circle(C - 6, C + 14, 2.5);
    p.stroke(palette::kWhite.withAlpha(0.4), 1);
}

void BubbleArt::coin(Painter& p) {
    Looks::bubble(p, C, C, R, Color::hex(0xF9A825));
    Looks::coin(p, C, C + 1, 19);
}

// Drawn in the coordinates of a 63 cell centred on the origin, then scaled by s / 63; the turn by
// -45 degrees puts the ring at the lower left and the bit at the upper right.
void BubbleArt::keyAlone(Painter& p, double s) {
    double c = s / 2, k = s / 63;
    p.save();
    p.translate(c, c);
    p.scale(k, k);
    p.rotate(-M_PI / 4);
    Color gold = Color::hex(0xFFD54A), edge = Color::hex(0x8A5A00);
    p.circle(-13, 0, 10);
    p.fillRadial(-16, -3, 1, -13, 0, 10, {{0, Color::hex(0xFFF8C8)}, {1, Color::hex(0xF0A000)}}, true);
    p.stroke(edge, 2);
    p.circle(-13, 0, 4);
    // CLEAR removes what lies under the ring's hole instead of painting over it. OVER has to be
    // set again before the next stroke, which would otherwise erase as well.
    cairo_set_operator(p.cr(), CAIRO_OPERATOR_CLEAR);
    cairo_fill(p.cr());
    cairo_set_operator(p.cr(), CAIRO_OPERATOR_OVER);
    p.circle(-13, 0, 4);
    p.stroke(edge, 1.5);
    p.polygon({{-4, -3.5}, {22, -3.5}, {22, 10}, {17, 10}, {17, 3.5}, {12, 3.5}, {12, 8}, {7, 8}, {7, 3.5}, {-4, 3.5}});
    p.fillKeep(gold);
    p.stroke(edge, 1.8);
    p.restore();
}

void BubbleArt::key(Painter& p, int frame, int count) {
    Looks::bubble(p, C, C, R, Color::hex(0x1E5FD8));
    keyAlone(p, 63);
    // A band of light sweeps across the key.
    double t = double(frame) / (count - 1);
    // The band starts at -20 and ends at 83, both well outside the clip circle, so the first and
    // last cell show none of it. Dividing by count - 1 lets the last cell reach the end and needs
    // at least two cells.
    double x = -20 + t * 103;
    p.save();
    p.circle(C, C, R - 2);
    cairo_clip(p.cr());
    p.translate(x, C);
    p.rotate(0.5);
    cairo_rectangle(p.cr(), -6, -45, 12, 90);
    cairo_pattern_t* g = cairo_pattern_create_linear(-6, 0, 6, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.65);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(p.cr(), g);
    cairo_fill(p.cr());
    cairo_pattern_destroy(g);
    p.restore();
    if (frame == count / 2) Looks::sparkle(p, 46, 16, 7, palette::kWhite);
}

void BubbleArt::trap(Painter& p, int frame, int count) {
    Looks::bubble(p, C, C, R, Color::hex(0x3A2F4A));
    // The mouth opens over the first half of the cycle and closes over the second.
    double phase = double(frame) / count;
    // From 1.5 when shut to 12.5 at phase 0.5, cell 4 of 8. Dividing by count, not count - 1,
    // leaves out the closing pose that equals cell 0, so the loop does not pause on it.
    double open = std::sin(phase * M_PI) * 11 + 1.5;
    double mx0 = 13, mx1 = 50, my = C + 5;
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), mx0, my);
    // Such a curve reaches three quarters of the way to its control points, 0.75 x open, so the
    // upper teeth at 0.72 x open start just inside the lip; the lower lip's 1.1 gives 0.825, with
    // teeth at 0.8.
    cairo_curve_to(p.cr(), 22, my - open, 41, my - open, mx1, my);
    cairo_curve_to(p.cr(), 41, my + open * 1.1, 22, my + open * 1.1, mx0, my);
    cairo_close_path(p.cr());
    p.fillKeep(Color::hex(0x8B0F2A));
    p.stroke(Color::hex(0x1A1020), 1.8);
    for (int i = 0; i < 6; ++i) {
        double x = 17 + i * 5.8;
        p.polygon({{x, my - open * 0.72}, {x + 2.9, my - open * 0.72 + 4.5}, {x + 5.8, my - open * 0.72}});
        p.fill(palette::kWhite);
        p.polygon({{x + 2.9, my + open * 0.8}, {x + 5.8, my + open * 0.8 - 4.5}, {x + 8.7, my + open * 0.8}});
        p.fill(palette::kWhite);
    }
    // Eyes: narrowed while the mouth is shut.
    for (double ex : {22.0, 41.0}) {
        p.ellipse(ex, 21, 5, 2 + open * 0.25);
        p.fill(Color::hex(0xFFEB3B));
        p.circle(ex, 21, 1.6);
        p.fill(Color::hex(0x1A1020));
    }
}

void BubbleArt::move(Painter& p) {
    Looks::bubble(p, C, C, R, Color::hex(0x7E57C2));
    p.save();
    p.translate(C, C);
    for (int k = 0; k < 2; ++k) {
        p.save();
        p.rotate(k * M_PI);
        cairo_new_path(p.cr());
        cairo_arc(p.cr(), 0, 0, 16, -M_PI * 0.85, -M_PI * 0.15);
        p.stroke(palette::kWhite.withAlpha(0.9), 4);
        double a = -M_PI * 0.15;
        double x = 16 * std::cos(a), y = 16 * std::sin(a);
        p.polygon({{x + 7, y + 1}, {x - 3, y - 6}, {x - 2, y + 6}});
        p.fill(palette::kWhite.withAlpha(0.9));
        p.restore();
    }
    p.restore();
}

void BubbleArt::colourful(Painter& p) {
    p.save();
    p.circle(C, C, R - 1);
    cairo_clip(p.cr());
    for (int i = 0; i < 7; ++i) {
        // Each wedge ends at the angle where the next begins, and both sides bend by the same 0.9
        // radians up to the rim, so the seven meet edge to edge. The path goes out along one side
        // and back along the other.
        double a0 = i * 2 * M_PI / 7, a1 = (i + 1) * 2 * M_PI / 7;
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), C, C);
        // A swirl: each wedge curves as it goes out.
        for (int s = 0; s <= 12; ++s) {
            double r = R * s / 12, a = a0 + 0.9 * s / 12;
            cairo_line_to(p.cr(), C + r * std::cos(a), C + r * std::sin(a));
        }
        for (int s = 12; s >= 0; --s) {
            double r = R * s / 12, a = a1 + 0.9 * s / 12;
            cairo_line_to(p.cr(), C + r * std::cos(a), C + r * std::sin(a));
        }
        cairo_close_path(p.cr());
        p.fill(palette::kBubble[i + 1]);
    }
    p.restore();
    p.circle(C, C, R - 1);
    p.fillRadial(C - 8, C - 10, 2, C, C, R, {{0, palette::kWhite.withAlpha(0.35)}, {0.6, palette::kWhite.withAlpha(0.0)}, {1, Color::hex(0x000000, 0.35)}}, true);
    p.stroke(Color::hex(0x2A1E4A, 0.8), 2);
    p.circle(C, C, 6);
    p.fill(palette::kWhite.withAlpha(0.85));
    Looks::highlight(p, C, C, R);
}

void BubbleArt::bomb(Painter& p, int frame, int count) {
    // Moved down by 3 and 3 smaller, the body still touches the bottom of the usual circle and
    // leaves 6 pixels free at the top for the fuse.
    Looks::bubble(p, C, C + 3, R - 3, Color::hex(0x2B2B35));
    // Fuse cap and fuse.
    p.roundRect(C + 6, 6, 11, 8, 2);
    p.fillKeep(Color::hex(0x607D8B));
    p.stroke(Color::hex(0x263238), 1.2);
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), C + 12, 7);
    cairo_curve_to(p.cr(), C + 16, 0, C + 22, 2, C + 24, 6);
    p.stroke(Color::hex(0xD7CCC8), 2.2);
    // The spark flickers: size and rays change every frame.
    double t = double(frame) / count;
    // Three swells per loop plus 1.5 on odd cells; s stays between 2 and 9.5.
    double s = 5 + 3 * std::sin(t * 2 * M_PI * 3) + (frame % 2) * 1.5;
    p.circle(C + 24, 6, s + 3);
    p.fillRadial(C + 24, 6, 0, C + 24, 6, s + 3, {{0, Color::hex(0xFFFDE7)}, {0.4, Color::hex(0xFFD54F, 0.9)}, {1, Color::hex(0xFF6F00, 0)}});
    p.star(C + 24, 6, s + 2, 1.5, 4, t * M_PI);
    p.fill(Color::hex(0xFFFFFF, 0.9));
}

void BubbleArt::rocket(Painter& p, int frame, int count) {
    Looks::bubble(p, C, C, R, Color::hex(0xD32F2F));
    p.save();
    p.circle(C, C, R - 2);
    cairo_clip(p.cr());
    double flicker = 0.5 + 0.5 * std::sin(double(frame) / count * 2 * M_PI);
    // At full flicker the tip is at 42.5 + 18 = 60.5, just where the clip circle ends.
    flame(p, C, C + 11, 18, 10, flicker);
    rocketBody(p, C, C - 2, 34);
    p.restore();
    Looks::highlight(p, C, C, R, 0.6);
}

void BubbleArt::arrow(Painter& p) {
    Looks::bubble(p, C, C, R, Color::hex(0x2E7D32));
    arrowShape(p, C, C, 38, 11, Color::hex(0xC8FF8A), Color::hex(0x1B5E20));
}

void BubbleArt::magic(Painter& p) {
    Looks::bubble(p, C, C, R, Color::hex(0x8E24AA));
    // A star wand.
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), 18, 48);
    cairo_line_to(p.cr(), 35, 28);
    // The wand is stroked twice, 6 wide in dark and 3.5 in light, which leaves an edge of 1.25 on
    // each side. Stroking uses up the path, so it is laid out again.
    p.stroke(Color::hex(0x3E1050), 6);
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), 18, 48);
    cairo_line_to(p.cr(), 35, 28);
    p.stroke(Color::hex(0xFFF3E0), 3.5);
    p.star(38, 24, 13, 5.5, 5, 0.2);
    p.fillKeep(palette::kGold);
    p.stroke(Color::hex(0x8A5A00), 1.5);
    Looks::sparkle(p, 51, 40, 5, palette::kWhite);
    Looks::sparkle(p, 22, 20, 3.5, Color::hex(0xFFE0FF));
}

void BubbleArt::arrowAppearance(Painter& p, int frame, int count) {
    double glow = 0.5 + 0.5 * std::sin(double(frame) / count * 2 * M_PI);
    p.circle(C, C, R);
    p.fillRadial(C, C, 20, C, C, R, {{0, Color::hex(0xB2FF59, 0.0)}, {1, Color::hex(0xB2FF59, 0.35 + 0.45 * glow)}});
    Looks::bubble(p, C, C, R - 3, Color::hex(0x2E7D32));
    arrowShape(p, C, C - 2 * glow, 36, 11, Color::hex(0xC8FF8A).lighter(0.4 * glow), Color::hex(0x1B5E20));
}

void BubbleArt::rocketAppearance(Painter& p, int frame, int count) {
    double glow = 0.5 + 0.5 * std::sin(double(frame) / count * 2 * M_PI);
    p.circle(C, C, R);
    p.fillRadial(C, C, 20, C, C, R, {{0, Color::hex(0xFFAB40, 0.0)}, {1, Color::hex(0xFFAB40, 0.35 + 0.5 * glow)}});
    Looks::bubble(p, C, C, R - 3, Color::hex(0xD32F2F));
    p.save();
    p.circle(C, C, R - 5);
    cairo_clip(p.cr());
    flame(p, C, C + 10, 20, 10, glow);
    rocketBody(p, C, C - 2 - glow * 2, 32);
    p.restore();
}

void BubbleArt::burst(Painter& p, int colour, double cell, int frame, int count) {
    Color base = palette::kBubble[colour];
    double c = cell / 2;
    double t = double(frame) / (count - 1);
    // Drops slowly at first: 1 at the start, 0.81 half way and 0.25 at the end, so the shards can
    // still be seen in the last cell.
    double fade = 1 - t * t * 0.75;
    // Frame 0 is the bubble swelling with a flash; then shards fly out, spin and fade.
    if (frame == 0) {
        Looks::bubble(p, c, c, R * 1.08, base);
        p.circle(c, c, R * 1.08);
        p.fillRadial(c, c, 0, c, c, R * 1.08, {{0, palette::kWhite.withAlpha(0.7)}, {1, palette::kWhite.withAlpha(0.1)}});
        return;
    }
    // The same seed in each cell makes shard i draw the same angle, reach and size every time, so
    // it moves along one path through the strip. A random call made only in some cells would break
    // this.
    Rng rng(100 + colour);
    if (frame <= 2) {
        p.circle(c, c, R * (0.9 - frame * 0.25));
        p.fillRadial(c, c, 0, c, c, R, {{0, palette::kWhite.withAlpha(0.8)}, {1, base.lighter(0.5).withAlpha(0)}});
    }
    p.circle(c, c, R * (0.7 + t * 0.75));
    p.stroke(base.lighter(0.5).withAlpha(0.7 * (1 - t)), 4 * (1 - t) + 0.5);
    for (int i = 0; i < 12; ++i) {
        double a = i * 2 * M_PI / 12 + rng.range(-0.2, 0.2);
        double reach = rng.range(0.7, 1.0);
        // The square root makes shards leave fast and slow down: in a 96 cell the distance grows
        // from 15.5 to 40 before reach shortens it, and is already 32.8 at half time.
        double d = (R * 0.5 + (c - R * 0.5 - 8) * std::sqrt(t)) * reach;
        double x = c + d * std::cos(a), y = c + d * std::sin(a) + 10 * t * t;
        double s = rng.range(7, 11) * (1 - t * 0.5);
        p.save();
        p.translate(x, y);
        p.rotate(a + t * 4 * (i % 2 ? 1 : -1));
        p.polygon({{-s, -s * 0.55}, {s * 0.9, -s * 0.25}, {s * 0.1, s * 0.85}});
        p.fillVertical(-s, s, {{0, base.lighter(0.45).withAlpha(fade)}, {1, base.darker(0.15).withAlpha(fade)}}, true);
        p.stroke(base.darker(0.45).withAlpha(fade), 1.2);
        p.restore();
    }
    for (int i = 0; i < 6; ++i) {
        double a = i * 2 * M_PI / 6 + 0.5;
        double d = 10 + (c - 12) * t * 0.75;
        Looks::sparkle(p, c + d * std::cos(a), c + d * std::sin(a), 6 * (1 - t) + 1.5, palette::kWhite.withAlpha(fade));
    }
}

void BubbleArt::airBurst(Painter& p, double cell, int frame, int count) {
    double c = cell / 2;
    // Samples the middle of each cell's time: with 8 cells t runs from 0.0625 to 0.9375, so the
    // last cell is faint but not empty.
    double t = (frame + 0.5) / count;
    double fade = 1 - t;
    Rng rng(16);
    for (int i = 0; i < 9; ++i) {
        double a = i * 2 * M_PI / 9 + rng.range(-0.3, 0.3);
        double d = (6 + (c - 18) * t) * rng.range(0.7, 1.0);
        double r = (8 + 8 * t) * rng.range(0.7, 1.1);
        double x = c + d * std::cos(a), y = c + d * std::sin(a);
        p.circle(x, y, r);
        p.fillRadial(x, y, 0, x, y, r, {{0, palette::kWhite.withAlpha(0.55 * fade)}, {1, Color::hex(0xBFE9FF, 0)}});
    }
    p.circle(c, c, R * (0.5 + t));
    p.stroke(palette::kWhite.withAlpha(0.7 * fade), 2);
}

void BubbleArt::floating(Painter& p, double size) {
    // Sized from the argument, not from C and R: for 63 the radius is 30.5, and the 1.5 line then
    // ends at 31.25, inside the cell.
    double c = size / 2, r = size / 2 - 1;
    p.circle(c, c, r);
    p.fillRadial(c, c, r * 0.3, c, c, r, {{0, Color::hex(0xD0F0FF, 0.05)}, {0.85, Color::hex(0xBFE9FF, 0.3)}, {1, Color::hex(0xFFFFFF, 0.7)}}, true);
    p.stroke(palette::kWhite.withAlpha(0.8), 1.5);
    Looks::highlight(p, c, c, r, 1.0);
}

}  // namespace assets
