// Effect strips.
#include "art/EffectArt.h"

#include <cmath>

#include "art/BubbleArt.h"
#include "art/Looks.h"
#include "core/Rng.h"

namespace assets {

// Draws the game's effect pictures straight onto a painter: blast, flame, magic, launcher, aiming
// dots, deadline, gauge and key glow. Each call paints one picture from the painter's current
// origin and keeps nothing for the next, so an animated effect works out its whole look from the
// frame number. Scattered sparks come from a generator created inside the call, with a fixed seed
// where they should keep their places between frames and a seed that changes with the frame where
// they should flicker. Layers are painted back to front, so the order of the steps matters.
void EffectArt::bombBlast(Painter& p, double cell, int frame, int count) {
    double c = cell / 2;
    double t = (frame + 1.0) / count;
    double fade = frame < 2 ? 1.0 : 1 - 0.85 * (t - 0.2) / 0.8;
    double r = c * (0.25 + 0.73 * std::sqrt(t));
    p.circle(c, c, r);
    p.fillRadial(c, c, 0, c, c, r,
                 {{0, Color::hex(0xFFFFFF, 0.9 * fade * (1 - t))},
                  {0.45, Color::hex(0xFFE082, 0.7 * fade)},
                  {0.8, Color::hex(0xFF7043, 0.75 * fade)},
                  {1, Color::hex(0xBF360C, 0)}});
    p.circle(c, c, r * 0.92);
    p.stroke(Color::hex(0xFFF3E0, 0.8 * fade), 3 + 4 * (1 - t));
    Rng rng(29);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6 + rng.range(-0.2, 0.2);
        double d = r * rng.range(0.7, 1.0);
        Looks::sparkle(p, c + d * std::cos(a), c + d * std::sin(a), 6 * fade + 1, Color::hex(0xFFF8E1, fade));
    }
}

void EffectArt::rocketFlame(Painter& p, double w, double h, int frame, int count) {
    // Frame 0 ignites, the middle frames burn full length, the last ones fade.
    double grow = frame == 0 ? 0.45 : 1.0;
    double fade = frame >= count - 2 ? (frame == count - 1 ? 0.35 : 0.7) : 1.0;
    double top = h * (1 - grow);
    double cx = w / 2;
    // A new seed for each frame scatters the sparks afresh, which makes the flame flicker.
    Rng rng(30 + frame);
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx - w * 0.32, h);
    cairo_curve_to(p.cr(), cx - w * 0.5, h * 0.6, cx - w * 0.3, top + h * 0.1, cx, top);
    cairo_curve_to(p.cr(), cx + w * 0.3, top + h * 0.1, cx + w * 0.5, h * 0.6, cx + w * 0.32, h);
    cairo_close_path(p.cr());
    p.fillVertical(top, h,
                   {{0, Color::hex(0xFF5722, 0)},
                    {0.25, Color::hex(0xFF7043, 0.55 * fade)},
                    {0.7, Color::hex(0xFFA726, 0.85 * fade)},
                    {1, Color::hex(0xFFCC80, 0.9 * fade)}});
    // The hot core is a narrower copy of the outer flame with its tip 0.08 h lower, so the orange
    // stays visible around it.
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx - w * 0.14, h);
    cairo_curve_to(p.cr(), cx - w * 0.2, h * 0.7, cx - w * 0.1, top + h * 0.2, cx, top + h * 0.08);
    cairo_curve_to(p.cr(), cx + w * 0.1, top + h * 0.2, cx + w * 0.2, h * 0.7, cx + w * 0.14, h);
    cairo_close_path(p.cr());
    p.fillVertical(top, h,
                   {{0, Color::hex(0xFFFFFF, 0)},
                    {0.4, Color::hex(0xFFF59D, 0.8 * fade)},
                    {1, Color::hex(0xFFFFFF, fade)}});
    for (int i = 0; i < 14; ++i) {
        // The bounds stay in order only if the flame is longer than 20; on frame 0, where it is
        // 0.45 h long, that needs h above about 44.
        double y = rng.range(top + 10, h - 10);
        // The sideways spread grows from nothing at the tip to 0.3 w at the base, which keeps the
        // sparks within the taper of the flame.
        double x = cx + rng.range(-w * 0.3, w * 0.3) * (y - top) / (h - top);
        p.circle(x, y, rng.range(1, 2.5));
        p.fill(Color::hex(0xFFF8E1, 0.8 * fade));
    }
}

void EffectArt::magicStreak(Painter& p, double w, double h, int frame, int count) {
    double cx = w / 2;
    double head = h * 0.2;
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx, head - 8);
    cairo_curve_to(p.cr(), cx + w * 0.3, head, cx + w * 0.1, h * 0.8, cx, h);
    cairo_curve_to(p.cr(), cx - w * 0.1, h * 0.8, cx - w * 0.3, head, cx, head - 8);
    p.fillVertical(
        head, h,
        {{0, Color::hex(0xF3E5F5, 0.95)}, {0.4, Color::hex(0xBA68C8, 0.7)}, {1, Color::hex(0x7B1FA2, 0)}});
    // The seed is the same in each frame, so every sparkle keeps its column and size while the
    // frame term below moves it down by h / count. The remainder wraps it from the bottom back to
    // the head.
    Rng rng(37);
    for (int i = 0; i < 7; ++i) {
        double y = head + std::fmod(rng.range(0, h) + frame * h / count, h - head);
        double x = cx + rng.range(-w * 0.3, w * 0.3);
        // Sparkles shrink as they trail: full size at the head, down to 0.2 of it at the bottom,
        // where (y - head) / h reaches 0.8.
        Looks::sparkle(p, x, y, rng.range(2.5, 4.5) * (1 - (y - head) / h), Color::hex(0xFFFFFF, 0.9));
    }
    Looks::sparkle(p, cx, head, 9 - frame, palette::kWhite);
}

void EffectArt::magicRune(Painter& p, double cell, int frame, int count) {
    double c = cell / 2;
    // The star turns by only a sixth of a circle over the strip. With six points it then looks the
    // same as at the start, so the loop has no jump; 8 frames give 7.5 degrees each.
    double turn = double(frame) / count * 2 * M_PI / 6;
    p.circle(c, c, c - 3);
    p.fillRadial(
        c, c, 0, c, c, c - 3,
        {{0, Color::hex(0xE1BEE7, 0.35)}, {0.75, Color::hex(0x9C27B0, 0.25)}, {1, Color::hex(0x6A1B9A, 0)}});
    p.circle(c, c, c - 6);
    p.stroke(Color::hex(0xE040FB, 0.9), 2.5);
    p.circle(c, c, c - 14);
    p.stroke(Color::hex(0xF3E5F5, 0.7), 1.2);
    p.star(c, c, c - 14, (c - 14) * 0.5, 6, turn);
    p.stroke(Color::hex(0xF3E5F5, 0.9), 1.8);
    for (int i = 0; i < 6; ++i) {
        double a = turn * -1.5 + i * M_PI / 3;
        p.circle(c + (c - 6) * std::cos(a), c + (c - 6) * std::sin(a), 3.2);
        p.fill(Color::hex(0xFFFFFF, 0.95));
    }
}

void EffectArt::pushChevron(Painter& p, double w, double h) {
    for (int i = 0; i < 2; ++i) {
        double y = h * 0.35 + i * h * 0.35;
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), w * 0.1, y + h * 0.22);
        cairo_line_to(p.cr(), w * 0.5, y - h * 0.18);
        cairo_line_to(p.cr(), w * 0.9, y + h * 0.22);
        // The wide faint stroke goes down first as a glow, and the same path is built again for
        // the narrow bright stroke on top.
        p.stroke(palette::kWhite.withAlpha(0.35), h * 0.22);
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), w * 0.1, y + h * 0.22);
        cairo_line_to(p.cr(), w * 0.5, y - h * 0.18);
        cairo_line_to(p.cr(), w * 0.9, y + h * 0.22);
        p.stroke(palette::kWhite.withAlpha(0.9), h * 0.1);
    }
}

void EffectArt::dot(Painter& p, double size) {
    // A bright core inside a dark rim: it reads over the dark sky (the core) and over bright bubbles
    // and walls (the rim) alike, even at the far end of the path where the dots shrink.
    const double c = size / 2;
    p.circle(c, c, c);
    // The rim gradient starts at 0.55 c, just inside the core's edge at 0.6 c, so no gap shows
    // between them. For a size of 20 the core ends at 6, the rim holds its strength to about 8.9
    // and fades out at 10.
    p.fillRadial(c, c, c * 0.55, c, c, c,
                 {{0, palette::kTextOutline.withAlpha(0.95)},
                  {0.75, palette::kTextOutline.withAlpha(0.95)},
                  {1, palette::kTextOutline.withAlpha(0)}});
    p.circle(c, c, c * 0.6);
    p.fillRadial(c - c * 0.15, c - c * 0.15, 0, c, c, c * 0.6,
                 {{0, palette::kWhite}, {0.7, palette::kWhite}, {1, Color::hex(0xFFF3B0)}});
}

void EffectArt::launcher(Painter& p, double w, double h, double pivot, int frame, int count) {
    (void)h;
    (void)count;
    const double cx = w / 2;
    // Downward shift of the cradle per frame: it kicks back 9 on frame 1, then settles. The socket
    // at pivot does not move, so the tube and rails shorten with the kick. The frame must not be
    // negative, as it indexes this table.
    const double recoil[] = {0, 9, 5, 2};
    const double top = pivot - 130 + recoil[frame % 4];
    const Color metal = Color::hex(0x5C6BC0), dark = Color::hex(0x1A1F4A), light = Color::hex(0xC5CAE9);
    // A glass tube between the rails, clear where the two bubbles sit.
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), cx - 36, pivot - 22);
    cairo_curve_to(p.cr(), cx - 46, pivot - 70, cx - 46, top + 40, cx - 38, top + 18);
    cairo_line_to(p.cr(), cx + 38, top + 18);
    cairo_curve_to(p.cr(), cx + 46, top + 40, cx + 46, pivot - 70, cx + 36, pivot - 22);
    cairo_close_path(p.cr());
    p.fillVertical(top, pivot, {{0, light.withAlpha(0.10)}, {1, metal.withAlpha(0.35)}});
    // Punches two fully transparent holes in the glass. This has to come before the rails, cradle
    // and ring, which it would otherwise erase, and the operator must go back to OVER or the later
    // shapes would erase too.
    cairo_set_operator(p.cr(), CAIRO_OPERATOR_CLEAR);
    p.circle(cx, top, 33);
    cairo_fill(p.cr());
    p.circle(cx, pivot, 34);
    cairo_fill(p.cr());
    cairo_set_operator(p.cr(), CAIRO_OPERATOR_OVER);
    // These limits keep the rungs between the two holes. At rest they start at pivot - 80, giving
    // rungs at -80, -66 and -52; the recoil frames also get three.
    for (double y = top + 50; y < pivot - 40; y += 14) {
        p.roundRect(cx - 24, y, 48, 3, 1.5);
        p.fill(light.withAlpha(0.35));
    }
    // Rails from the socket to the cradle.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), cx + side * 36, pivot - 22);
        cairo_curve_to(p.cr(), cx + side * 46, pivot - 70, cx + side * 46, top + 40, cx + side * 38,
                       top + 18);
        p.stroke(dark, 11);
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), cx + side * 36, pivot - 22);
        cairo_curve_to(p.cr(), cx + side * 46, pivot - 70, cx + side * 46, top + 40, cx + side * 38,
                       top + 18);
        p.stroke(metal, 7);
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), cx + side * 35, pivot - 24);
        cairo_curve_to(p.cr(), cx + side * 44, pivot - 70, cx + side * 44, top + 40, cx + side * 37,
                       top + 20);
        p.stroke(light.withAlpha(0.6), 2);
    }
    // The cradle: an arc under and beside the loaded bubble, open at the top.
    cairo_new_path(p.cr());
    // With y pointing down, growing angles pass through the bottom, so the arc runs under the
    // bubble. Each end rises 0.35 radians above the centre, about 13 units. The dark stroke
    // reaches in to radius 32 and so covers the edge of the hole at 33.
    cairo_arc(p.cr(), cx, top, 38, -0.35, M_PI + 0.35);
    p.stroke(dark, 12);
    cairo_new_path(p.cr());
    cairo_arc(p.cr(), cx, top, 38, -0.35, M_PI + 0.35);
    p.stroke(Color::hex(0xFFB23E), 7);
    cairo_new_path(p.cr());
    cairo_arc(p.cr(), cx, top, 36.5, 0.2, M_PI - 0.2);
    p.stroke(Color::hex(0xFFE2A8, 0.8), 2);
    for (double a : {-0.35, M_PI + 0.35}) {
        p.circle(cx + 38 * std::cos(a), top + 38 * std::sin(a), 5);
        p.fillKeep(Color::hex(0xFFE2A8));
        p.stroke(dark, 1.5);
    }
    // The muzzle flash coincides with the strongest recoil. It is transparent out to radius 20 and
    // strongest at the rim, which leaves the middle of the cradle clear.
    if (frame == 1) {
        p.circle(cx, top, 34);
        p.fillRadial(cx, top, 20, cx, top, 40,
                     {{0, Color::hex(0xFFF3E0, 0)}, {1, Color::hex(0xFFD180, 0.7)}});
    }
    // The socket ring around the next bubble.
    p.circle(cx, pivot, 40);
    p.strokeKeep(dark, 12);
    p.stroke(metal, 8);
    p.circle(cx, pivot, 40);
    p.stroke(light.withAlpha(0.5), 2);
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3 + M_PI / 6;
        p.circle(cx + 40 * std::cos(a), pivot + 40 * std::sin(a), 2.5);
        p.fill(Color::hex(0xFFE2A8));
    }
}

void EffectArt::deadline(Painter& p, double w, double h, int frame) {
    double cy = h / 2;
    // Frame 0 is blue, frame 1 bright red with a stronger glow, and any other value gives the dim
    // red.
    Color c = frame == 0   ? Color::hex(0x8FA2FF, 0.8)
              : frame == 1 ? Color::hex(0xFF1744)
                           : Color::hex(0x8B1A2A, 0.8);
    cairo_rectangle(p.cr(), 0, cy - 7, w, 14);
    p.fillVertical(cy - 7, cy + 7,
                   {{0, c.withAlpha(0)}, {0.5, c.withAlpha(frame == 1 ? 0.45 : 0.2)}, {1, c.withAlpha(0)}});
    for (double x = 6; x < w - 6; x += 22) {
        p.roundRect(x, cy - 2, 13, 4, 2);
        p.fill(c);
    }
}

void EffectArt::cursor(Painter& p, double w, double h) {
    p.ellipse(w / 2, h / 2, w / 2, h / 2);
    // The glow fades out at h / 2 in every direction, so on a cell wider than it is tall the light
    // stays round and the sides remain empty.
    p.fillRadial(w / 2, h / 2, 0, w / 2, h / 2, h / 2,
                 {{0, palette::kWhite}, {0.35, Color::hex(0xB3E5FC, 0.8)}, {1, Color::hex(0x4FC3F7, 0)}});
}

// Shared capsule for the gauge's track and its filling. The inset of 1 leaves room for the
// outline, and the colours are read only when fill is true, which is why the track can pass empty
// ones.
void EffectArt::bar(Painter& p, double w, double h, bool fill, Color top, Color bottom) {
    p.roundRect(1, 1, w - 2, h - 2, h / 2 - 1);
    if (!fill) {
        p.fillKeep(Color::hex(0x0D1030, 0.9));
        p.stroke(palette::kPanelBorder.withAlpha(0.8), 2);
        return;
    }
    // The final argument keeps the path, which the outline on the next line still needs.
    p.fillVertical(1, h - 1, {{0, top}, {1, bottom}}, true);
    p.stroke(bottom.darker(0.35), 1.5);
    // The gloss spans only the straight part between the round ends, so w must be greater than h.
    p.roundRect(h / 2, 3, w - h, (h - 4) * 0.35, 2);
    p.fill(palette::kWhite.withAlpha(0.45));
}

void EffectArt::gaugeBack(Painter& p, double w, double h) {
    bar(p, w, h, false, {}, {});
}

void EffectArt::gaugeFill(Painter& p, double w, double h) {
    bar(p, w, h, true, Color::hex(0x69F0AE), Color::hex(0x00A86B));
}

void EffectArt::gaugeFront(Painter& p, double w, double h) {
    // Same capsule as the track and the filling, so the three line up when stacked. It is only
    // outlined here, leaving the level visible underneath.
    p.roundRect(1, 1, w - 2, h - 2, h / 2 - 1);
    p.stroke(Color::hex(0xFFE2A8), 3);
    p.roundRect(6, 3, w - 12, h * 0.28, h * 0.14);
    p.fill(palette::kWhite.withAlpha(0.3));
    // Key emblem at the full end: the gauge is the way to the key.
    p.circle(w - h / 2, h / 2, h / 2 - 1);
    p.fillKeep(Color::hex(0x1E5FD8));
    p.stroke(Color::hex(0xFFE2A8), 2);
    p.save();
    // Moves to the corner of the square around the emblem's circle. For w = 300 and h = 40 the
    // circle is centred at 280 with radius 19, and the key gets the 38-unit square from 261 to
    // 299.
    p.translate(w - h + 1, 1);
    BubbleArt::keyAlone(p, h - 2);
    p.restore();
}

void EffectArt::keyGlow(Painter& p, double size) {
    double c = size / 2;
    p.circle(c, c, c);
    p.fillRadial(
        c, c, 0, c, c, c,
        {{0, Color::hex(0xFFF8E1, 0.9)}, {0.5, Color::hex(0xFFD54A, 0.45)}, {1, Color::hex(0xFFD54A, 0)}});
    p.save();
    // Centres the 63-unit key: a size of 120 shifts it by 28.5. A size below 63 makes the shift
    // negative and the key overhangs the glow.
    p.translate((size - 63) / 2, (size - 63) / 2);
    BubbleArt::keyAlone(p, 63);
    p.restore();
    Looks::sparkle(p, c + 18, c - 20, 7, palette::kWhite);
}

} // namespace assets
