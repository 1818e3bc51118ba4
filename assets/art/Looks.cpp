// Drawing of the shared look.
#include "art/Looks.h"

#include <cmath>

namespace assets {

// The main spot is an ellipse up and to the left of the centre, drawn in a shifted and turned
// frame. For r 30 it sits at (cx - 10.2, cy - 12.6) with half-axes of 11.4 and 6.6. alpha
// multiplies each visible stop, so a fading bubble takes its shine with it.
void Looks::highlight(Painter& p, double cx, double cy, double r, double alpha) {
    p.save();
    p.translate(cx - r * 0.34, cy - r * 0.42);
    p.rotate(-0.5);
    p.ellipse(0, 0, r * 0.38, r * 0.22);
    p.fillRadial(0, -r * 0.05, 0, 0, 0, r * 0.38,
                 {{0, palette::kWhite.withAlpha(0.95 * alpha)},
                  {0.6, palette::kWhite.withAlpha(0.55 * alpha)},
                  {1, palette::kWhite.withAlpha(0)}});
    p.restore();
    // The small counter-spot uses the caller's coordinates, so it has to come after the restore;
    // inside the turned frame it would land elsewhere.
    p.circle(cx + r * 0.45, cy + r * 0.42, r * 0.09);
    p.fill(palette::kWhite.withAlpha(0.35 * alpha));
}

// Builds the sphere in layers: body, outline, bounce light, then the shine on top. alpha is handed
// on to highlight in place of its 0.75 default, so an opaque bubble gets the shine at full
// strength.
void Looks::bubble(Painter& p, double cx, double cy, double r, Color base, double alpha) {
    // Radius r - 1 with a 2-wide outline puts the outer edge exactly at r.
    p.circle(cx, cy, r - 1);
    p.fillRadial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r,
                 {{0, base.lighter(0.55).withAlpha(alpha)},
                  {0.45, base.withAlpha(alpha)},
                  {0.88, base.darker(0.28).withAlpha(alpha)},
                  {1, base.darker(0.45).withAlpha(alpha)}},
                 true);
    p.stroke(base.darker(0.5).withAlpha(0.9 * alpha), 2);
    // A soft bounce light along the lower rim.
    p.save();
    // The ellipse below reaches 1.06 r under the centre, past the sphere, so it is clipped.
    // Clipping at r - 3 keeps the light 1 unit inside the outline, and the restore lifts the clip
    // before the highlight is drawn.
    p.circle(cx, cy, r - 3);
    cairo_clip(p.cr());
    p.ellipse(cx + r * 0.1, cy + r * 0.78, r * 0.6, r * 0.28);
    p.fill(base.lighter(0.5).withAlpha(0.25 * alpha));
    p.restore();
    highlight(p, cx, cy, r, alpha);
}

// Shapes are measured from h, half the size. A colour outside 1 to 7 draws nothing.
void Looks::glyph(Painter& p, int colour, double cx, double cy, double size, double alpha) {
    const Color white = palette::kWhite.withAlpha(alpha);
    double h = size / 2;
    switch (colour) {
    case 1:
        p.circle(cx, cy, h * 0.62);
        p.fill(white);
        break;
    case 2:
        p.star(cx, cy, h, h * 0.45, 5);
        p.fill(white);
        break;
    case 3:
        p.roundRect(cx - h * 0.75, cy - h * 0.75, h * 1.5, h * 1.5, 2);
        p.fill(white);
        break;
    case 4:
        p.polygon({{cx, cy - h}, {cx + h * 0.95, cy + h * 0.7}, {cx - h * 0.95, cy + h * 0.7}});
        p.fill(white);
        break;
    case 5:
        p.polygon({{cx, cy - h}, {cx + h * 0.72, cy}, {cx, cy + h}, {cx - h * 0.72, cy}});
        p.fill(white);
        break;
    case 6:
        p.roundRect(cx - h, cy - h * 0.3, 2 * h, h * 0.6, 1.5);
        p.fill(white);
        p.roundRect(cx - h * 0.3, cy - h, h * 0.6, 2 * h, 1.5);
        p.fill(white);
        break;
    case 7:
        // The ring's outer edge is at 0.8 h plus half the line width, 0.98 h, so it stays inside
        // the size box.
        p.circle(cx, cy, h * 0.8);
        p.stroke(white, h * 0.36);
        break;
    default:
        break;
    }
}

// The offset shadow goes down first and the body covers most of it. The body is inset by 1.5, half
// the border's width, so the border's outer edge meets the given rectangle.
void Looks::panel(Painter& p, double x, double y, double w, double h, double radius) {
    p.roundRect(x + 2, y + 5, w - 4, h - 4, radius);
    p.fill(Color::hex(0x000000, 0.35));
    p.roundRect(x + 1.5, y + 1.5, w - 3, h - 3, radius);
    p.fillVertical(y, y + h, {{0, Color::hex(0x23285A)}, {1, Color::hex(0x141733)}}, true);
    p.stroke(palette::kPanelBorder, 3);
    // The inner line's radius is 5 less than the panel's, so radius has to be at least 5.
    p.roundRect(x + 7, y + 7, w - 14, h - 14, radius - 5);
    p.stroke(palette::kPanelBorder.withAlpha(0.25), 1.5);
}

// The band is a full pill, its radius being half its height. The 3-wide rim reaches 1.5 beyond w
// and h on each side, which a caller must leave free in its frame.
void Looks::panelTitle(Painter& p, const std::string& title, double cx, double cy, double w, double h) {
    p.roundRect(cx - w / 2, cy - h / 2, w, h, h / 2);
    p.fillVertical(cy - h / 2, cy + h / 2, {{0, palette::kSecondaryTop}, {1, palette::kSecondaryBottom}},
                   true);
    p.stroke(Color::hex(0xBFE8FF), 3);
    p.roundRect(cx - w / 2 + 8, cy - h / 2 + 4, w - 16, h * 0.4, h * 0.2);
    p.fill(palette::kWhite.withAlpha(0.22));
    label(p, title, cx, cy, h * 0.5);
}

// A dark base slab with a brighter face over it gives the button its depth. The style only picks
// colours and whether the face is pushed down.
void Looks::button(Painter& p, double x, double y, double w, double h, double radius, ButtonStyle style) {
    Color top = palette::kButtonTop, bottom = palette::kButtonBottom, rim = palette::kButtonRim;
    if (style == ButtonStyle::Secondary || style == ButtonStyle::SecondaryPressed) {
        top = palette::kSecondaryTop;
        bottom = palette::kSecondaryBottom;
        rim = Color::hex(0xBFE8FF);
    } else if (style == ButtonStyle::Disabled) {
        top = Color::hex(0x9A9CB0);
        bottom = Color::hex(0x62647A);
        rim = Color::hex(0xC9CADB);
    }
    bool pressed = style == ButtonStyle::Pressed || style == ButtonStyle::SecondaryPressed;
    if (pressed) {
        top = top.darker(0.15);
        bottom = bottom.darker(0.15);
    }
    p.roundRect(x + 1, y + 4, w - 2, h - 4, radius);
    p.fill(bottom.darker(0.45));
    // The face ends at y + h - 5 at rest and at y + h - 3 when pressed, while the base stays at y
    // + h, so the visible edge shrinks from 5 to 3 units.
    double lift = pressed ? 2 : 0;
    p.roundRect(x + 1, y + 1 + lift, w - 2, h - 6, radius);
    p.fillVertical(y, y + h - 6, {{0, top}, {1, bottom}}, true);
    p.stroke(rim, 2.5);
    p.roundRect(x + radius * 0.4 + 3, y + 4 + lift, w - radius * 0.8 - 6, (h - 6) * 0.38, radius * 0.6);
    p.fill(palette::kWhite.withAlpha(0.28));
}

// The extra 4 in height makes the face as tall as it is wide, 2r - 2 each way, because button
// takes 6 off the height and 2 off the width. The face is then centred on cy at rest and the base
// reaches cy + r + 4.
void Looks::roundButton(Painter& p, double cx, double cy, double r, ButtonStyle style) {
    button(p, cx - r, cy - r, 2 * r, 2 * r + 4, r, style);
}

// Line widths follow r but have floors, so small coins keep visible rims: at r 12 they come to
// 1.2, 1 and 0.8.
void Looks::coin(Painter& p, double cx, double cy, double r) {
    p.circle(cx, cy, r);
    p.fillRadial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r,
                 {{0, Color::hex(0xFFF3B0)}, {0.55, Color::hex(0xFFC928)}, {1, Color::hex(0xD88A00)}}, true);
    p.stroke(Color::hex(0x9A5B00), std::max(1.0, r * 0.1));
    p.circle(cx, cy, r * 0.72);
    p.stroke(Color::hex(0xB87400, 0.8), std::max(1.0, r * 0.08));
    p.star(cx, cy + r * 0.03, r * 0.5, r * 0.22, 5);
    p.fillKeep(Color::hex(0xFFE680));
    p.stroke(Color::hex(0xB87400), std::max(0.8, r * 0.06));
    highlight(p, cx, cy, r, 0.6);
}

// Both branches paint the star path laid here; the filled one then adds a small pale star as its
// gloss.
void Looks::goldStar(Painter& p, double cx, double cy, double r, bool filled) {
    p.star(cx, cy + r * 0.06, r, r * 0.5, 5);
    if (filled) {
        p.fillRadial(cx - r * 0.2, cy - r * 0.3, 0, cx, cy, r,
                     {{0, Color::hex(0xFFF7C2)}, {0.5, palette::kGold}, {1, Color::hex(0xF0A000)}}, true);
        p.stroke(Color::hex(0xA86400), std::max(1.5, r * 0.08));
        p.star(cx - r * 0.08, cy - r * 0.05, r * 0.45, r * 0.22, 5);
        p.fill(palette::kWhite.withAlpha(0.35));
    } else {
        p.fillKeep(palette::kStarEmpty);
        p.stroke(Color::hex(0x2B2F55), std::max(1.5, r * 0.08));
    }
}

void Looks::plate(Painter& p, double x, double y, double w, double h, bool enabled) {
    // Opaque to the frame's edge: the list rows hide whatever page lies under them.
    p.roundRect(x + 1, y + 1, w - 2, h - 2, 22);
    p.fill(enabled ? Color::hex(0x15173F) : Color::hex(0x101124));
    // The body stops 5.5 units above the base's lower edge; with half the border taken off, a dark
    // lip of 4 shows beneath.
    p.roundRect(x + 1.5, y + 1.5, w - 3, h - 8, 22);
    if (enabled) {
        p.fillVertical(y, y + h, {{0, Color::hex(0x3C3F8E)}, {1, Color::hex(0x262a66)}}, true);
        p.stroke(palette::kPanelBorder, 3);
    } else {
        p.fillVertical(y, y + h, {{0, Color::hex(0x2A2C4E)}, {1, Color::hex(0x1C1D36)}}, true);
        p.stroke(Color::hex(0x4A4F7A), 3);
    }
    p.roundRect(x + 10, y + 6, w - 20, h * 0.3, 14);
    p.fill(palette::kWhite.withAlpha(enabled ? 0.08 : 0.04));
}

// Hexagons stand on a corner, with centres 2 * rw apart in a row and rows 1.5 cells apart. cell
// must be above zero, or the row loop would not end. Starting at row -1 and two half-widths to the
// left covers the edges.
void Looks::honeycomb(Painter& p, double w, double h, double cell, Color line) {
    double rw = cell * std::sqrt(3.0) / 2;
    cairo_new_path(p.cr());
    for (int row = -1; row * cell * 1.5 < h + cell; ++row) {
        double y = row * cell * 1.5;
        // Odd rows shift by half a hexagon. The test is != 0 because -1 % 2 is -1 in C++, so row
        // -1 shifts too.
        double offset = (row % 2 != 0) ? rw : 0;
        for (double x = -2 * rw + offset; x < w + 2 * rw; x += 2 * rw) {
            for (int k = 0; k <= 6; ++k) {
                double a = M_PI / 6 + k * M_PI / 3;
                double px = x + cell * std::cos(a), py = y + cell * std::sin(a);
                if (k == 0)
                    cairo_move_to(p.cr(), px, py);
                else
                    cairo_line_to(p.cr(), px, py);
            }
        }
    }
    // The whole grid is one path stroked once, so a translucent line does not darken where
    // neighbours share a side.
    p.stroke(line, 1.5);
}

void Looks::sky(Painter& p, double w, double h, uint64_t seed) {
    cairo_rectangle(p.cr(), 0, 0, w, h);
    p.fillVertical(0, h, {{0, palette::kSkyTop}, {0.55, palette::kSkyMid}, {1, palette::kSkyBottom}});
    honeycomb(p, w, h, 38, palette::kWhite.withAlpha(0.035));
    // The discs and the stars draw from this one generator in sequence, so adding, removing or
    // reordering a range call changes everything placed after it.
    Rng rng(seed);
    for (int i = 0; i < 22; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(18, 70);
        Color c = (i % 3 == 0)   ? Color::hex(0xFFB0E0)
                  : (i % 3 == 1) ? Color::hex(0x9FC4FF)
                                 : Color::hex(0xFFE3A0);
        p.circle(x, y, r);
        p.fillRadial(x, y, 0, x, y, r,
                     {{0, c.withAlpha(0.12)}, {0.7, c.withAlpha(0.06)}, {1, c.withAlpha(0)}});
    }
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h * 0.7);
        p.circle(x, y, rng.range(0.6, 1.6));
        p.fill(palette::kWhite.withAlpha(rng.range(0.15, 0.5)));
    }
}

// The outline stays 2 wide up to size 25 and grows at 8 % of the size beyond that.
void Looks::label(Painter& p, const std::string& s, double cx, double cy, double size) {
    p.text(s, cx, cy, size, palette::kWhite, palette::kTextOutline, std::max(2.0, size * 0.08));
}

void Looks::caption(Painter& p, const std::string& s, double cx, double cy, double size, double maxWidth,
                    Color fill, double outlineWidth) {
    // The floor is applied before measuring, so the fit is judged at the size really drawn.
    size = std::max(size, kSmallestText);
    const double width = p.textWidth(s, size);
    // A maxWidth of zero or less means no limit.
    if (maxWidth <= 0 || width <= maxWidth) {
        p.text(s, cx, cy, size, fill, palette::kTextOutline, outlineWidth);
        return;
    }
    // Only x is scaled, around the caption's centre: text 300 wide with 240 allowed is drawn at
    // 0.8 of its width. The width is above a positive maxWidth here, so the division is sound.
    p.save();
    p.translate(cx, cy);
    p.scale(maxWidth / width, 1);
    p.text(s, 0, 0, size, fill, palette::kTextOutline, outlineWidth);
    p.restore();
}

// The glow reaches only half the star's radius and fades to nothing there, leaving the four tips
// sharp.
void Looks::sparkle(Painter& p, double cx, double cy, double r, Color c) {
    p.star(cx, cy, r, r * 0.22, 4);
    p.fill(c);
    p.circle(cx, cy, r * 0.5);
    p.fillRadial(cx, cy, 0, cx, cy, r * 0.5, {{0, c.withAlpha(0.6)}, {1, c.withAlpha(0)}});
}

} // namespace assets
