// Icon shapes.
#include "art/Icons.h"

#include <cmath>

namespace assets {

namespace {

// Builds flat single-colour icon shapes out of polygons, arcs and strokes centred on the origin.
// draw() moves the origin to the icon's centre and runs shape() twice, first a little offset in a
// dark colour as the shadow, then in the requested colour. drawStruck() puts a crossing bar on top
// of that result. Nearly all measures are fractions of the side s, so an icon keeps its
// proportions at other sizes.
void line(Painter& p, double x0, double y0, double x1, double y1, Color c, double w) {
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), x0, y0);
    cairo_line_to(p.cr(), x1, y1);
    p.stroke(c, w);
}

// The head is a triangle whose base straddles the arc's end and whose tip lies ahead along the
// tangent. With headAtEnd false it sits at the start angle and the tangent is reversed, so it
// points against the sweep. For w = 10, hs is 16: the base is 32 across and the tip 19.2 ahead.
void arcArrow(Painter& p, double r, double from, double to, Color c, double w, bool headAtEnd = true) {
    cairo_new_path(p.cr());
    cairo_arc(p.cr(), 0, 0, r, from, to);
    p.stroke(c, w);
    double a = headAtEnd ? to : from;
    double dir = headAtEnd ? 1 : -1;
    double x = r * std::cos(a), y = r * std::sin(a);
    double tx = -std::sin(a) * dir, ty = std::cos(a) * dir; // tangent
    double nx = std::cos(a), ny = std::sin(a);
    double hs = w * 1.6;
    p.polygon(
        {{x + tx * hs * 1.2, y + ty * hs * 1.2}, {x + nx * hs, y + ny * hs}, {x - nx * hs, y - ny * hs}});
    p.fill(c);
}

} // namespace

void Icons::draw(Painter& p, Icon icon, double cx, double cy, double s, Color c) {
    p.save();
    p.translate(cx + s * 0.03, cy + s * 0.05);
    // The shadow's opacity follows the icon's: at c.a = 0.75 it is about 0.26.
    shape(p, icon, s, Color::hex(0x2A1E4A, 0.35 * c.a));
    p.restore();
    p.save();
    p.translate(cx, cy);
    shape(p, icon, s, c);
    p.restore();
}

void Icons::drawStruck(Painter& p, Icon icon, double cx, double cy, double s) {
    draw(p, icon, cx, cy, s, palette::kWhite.withAlpha(0.75));
    // The dark line goes first and is wider, leaving an edge of 0.035 s on both sides of the red
    // one.
    line(p, cx - s * 0.42, cy + s * 0.42, cx + s * 0.42, cy - s * 0.42, Color::hex(0x2A1E4A), s * 0.16);
    line(p, cx - s * 0.42, cy + s * 0.42, cx + s * 0.42, cy - s * 0.42, Color::hex(0xFF5252), s * 0.09);
}

// Expects the origin at the icon's centre with y pointing down, as draw() sets it up. For s = 100,
// h is 50, so the square runs from -50 to 50, and the basic line width w is 12.
void Icons::shape(Painter& p, Icon icon, double s, Color c) {
    const double h = s / 2;
    const double w = s * 0.12;
    // There is no default case: an icon added to the enum draws nothing until it gets a case here.
    switch (icon) {
    case Icon::Home:
        p.polygon({{0, -h * 0.9},
                   {h * 0.95, -h * 0.05},
                   {h * 0.62, -h * 0.05},
                   {h * 0.62, h * 0.85},
                   {h * 0.18, h * 0.85},
                   {h * 0.18, h * 0.3},
                   {-h * 0.18, h * 0.3},
                   {-h * 0.18, h * 0.85},
                   {-h * 0.62, h * 0.85},
                   {-h * 0.62, -h * 0.05},
                   {-h * 0.95, -h * 0.05}});
        p.fill(c);
        break;
    case Icon::Replay:
        // Sweeps 324 degrees clockwise from -63 to 261, which leaves a gap near the top for the
        // head.
        arcArrow(p, h * 0.7, -M_PI * 0.35, M_PI * 1.45, c, w);
        break;
    case Icon::Next:
        p.polygon({{-h * 0.8, -h * 0.7}, {h * 0.1, 0}, {-h * 0.8, h * 0.7}});
        p.fill(c);
        p.polygon({{-h * 0.05, -h * 0.7}, {h * 0.85, 0}, {-h * 0.05, h * 0.7}});
        p.fill(c);
        break;
    case Icon::Resume:
        p.polygon({{-h * 0.5, -h * 0.75}, {h * 0.8, 0}, {-h * 0.5, h * 0.75}});
        p.fill(c);
        break;
    case Icon::Pause:
        p.roundRect(-h * 0.6, -h * 0.7, h * 0.42, h * 1.4, h * 0.1);
        p.fill(c);
        p.roundRect(h * 0.18, -h * 0.7, h * 0.42, h * 1.4, h * 0.1);
        p.fill(c);
        break;
    case Icon::Swap:
        // Two thin arrows turning around whatever sits in the middle: up on the right, down on the left.
        arcArrow(p, h * 0.78, -M_PI * 0.13, M_PI * 0.13, c, w * 0.4, false);
        // Starts at 157 degrees, the lower left; the reversed head there points down, just as the
        // first arc's head at -23 degrees points up.
        arcArrow(p, h * 0.78, M_PI * 0.87, M_PI * 1.13, c, w * 0.4, false);
        break;
    case Icon::Note:
        p.ellipse(-h * 0.35, h * 0.5, h * 0.3, h * 0.22);
        p.fill(c);
        p.ellipse(h * 0.45, h * 0.35, h * 0.3, h * 0.22);
        p.fill(c);
        p.polygon({{-h * 0.1, h * 0.5},
                   {-h * 0.1, -h * 0.6},
                   {h * 0.7, -h * 0.8},
                   {h * 0.7, h * 0.35},
                   {h * 0.58, h * 0.35},
                   {h * 0.58, -h * 0.45},
                   {h * 0.02, -h * 0.3},
                   {h * 0.02, h * 0.5}});
        p.fill(c);
        break;
    case Icon::Speaker:
        p.polygon({{-h * 0.8, -h * 0.28},
                   {-h * 0.4, -h * 0.28},
                   {h * 0.1, -h * 0.72},
                   {h * 0.1, h * 0.72},
                   {-h * 0.4, h * 0.28},
                   {-h * 0.8, h * 0.28}});
        p.fill(c);
        cairo_new_path(p.cr());
        cairo_arc(p.cr(), h * 0.1, 0, h * 0.42, -0.8, 0.8);
        p.stroke(c, w * 0.8);
        cairo_new_path(p.cr());
        cairo_arc(p.cr(), h * 0.1, 0, h * 0.72, -0.8, 0.8);
        p.stroke(c, w * 0.8);
        break;
    case Icon::Gear:
        p.star(0, 0, h * 0.92, h * 0.7, 8, M_PI / 8);
        p.fill(c);
        // The disc is slightly larger than the star's inner radius, so it rounds off the valleys
        // and leaves only the tooth tips standing out.
        p.circle(0, 0, h * 0.72);
        p.fill(c);
        p.circle(0, 0, h * 0.3);
        // Clearing makes a real hole instead of a painted disc; the operator goes back to OVER so
        // that later drawing adds pixels again.
        cairo_set_operator(p.cr(), CAIRO_OPERATOR_CLEAR);
        cairo_fill(p.cr());
        cairo_set_operator(p.cr(), CAIRO_OPERATOR_OVER);
        break;
    case Icon::Trophy:
        p.polygon({{-h * 0.55, -h * 0.75},
                   {h * 0.55, -h * 0.75},
                   {h * 0.45, -h * 0.05},
                   {h * 0.12, h * 0.2},
                   {h * 0.12, h * 0.5},
                   {h * 0.45, h * 0.62},
                   {h * 0.45, h * 0.82},
                   {-h * 0.45, h * 0.82},
                   {-h * 0.45, h * 0.62},
                   {-h * 0.12, h * 0.5},
                   {-h * 0.12, h * 0.2},
                   {-h * 0.45, -h * 0.05}});
        p.fill(c);
        cairo_new_path(p.cr());
        cairo_arc(p.cr(), -h * 0.55, -h * 0.38, h * 0.28, M_PI * 0.5, M_PI * 1.5);
        p.stroke(c, w * 0.7);
        cairo_new_path(p.cr());
        cairo_arc(p.cr(), h * 0.55, -h * 0.38, h * 0.28, -M_PI * 0.5, M_PI * 0.5);
        p.stroke(c, w * 0.7);
        break;
    case Icon::Share:
        line(p, -h * 0.45, 0, h * 0.45, -h * 0.5, c, w * 0.8);
        line(p, -h * 0.45, 0, h * 0.45, h * 0.5, c, w * 0.8);
        // The discs come after the lines to cover their ends. Writing 0.0 fixes the element type
        // as a pair of doubles, which the other two entries then take.
        for (auto [x, y] : {std::pair{-h * 0.45, 0.0}, {h * 0.45, -h * 0.5}, {h * 0.45, h * 0.5}}) {
            p.circle(x, y, h * 0.25);
            p.fill(c);
        }
        break;
    case Icon::Star:
        p.star(0, h * 0.05, h * 0.9, h * 0.42, 5);
        p.fill(c);
        break;
    case Icon::Question:
        cairo_new_path(p.cr());
        cairo_arc(p.cr(), 0, -h * 0.3, h * 0.42, M_PI * 1.05, M_PI * 2.35);
        // cairo_line_to continues from the arc's end at the lower right, so hook and stem are one
        // stroke.
        cairo_line_to(p.cr(), 0, h * 0.28);
        p.stroke(c, w * 1.1);
        p.circle(0, h * 0.68, w * 0.75);
        p.fill(c);
        break;
    case Icon::Back:
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), h * 0.75, 0);
        cairo_line_to(p.cr(), -h * 0.5, 0);
        p.stroke(c, w * 1.1);
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), -h * 0.05, -h * 0.55);
        cairo_line_to(p.cr(), -h * 0.65, 0);
        cairo_line_to(p.cr(), -h * 0.05, h * 0.55);
        p.stroke(c, w * 1.1);
        break;
    case Icon::Leaderboard:
        // The three bars share a bottom at 0.8 h: top and height must change together, as in -0.1
        // + 0.9 and -0.75 + 1.55.
        p.roundRect(-h * 0.8, -h * 0.1, h * 0.46, h * 0.9, 2);
        p.fill(c);
        p.roundRect(-h * 0.23, -h * 0.75, h * 0.46, h * 1.55, 2);
        p.fill(c);
        p.roundRect(h * 0.34, -h * 0.4, h * 0.46, h * 1.2, 2);
        p.fill(c);
        break;
    case Icon::Cart:
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), -h * 0.9, -h * 0.6);
        cairo_line_to(p.cr(), -h * 0.6, -h * 0.6);
        cairo_line_to(p.cr(), -h * 0.35, h * 0.3);
        cairo_line_to(p.cr(), h * 0.6, h * 0.3);
        cairo_line_to(p.cr(), h * 0.8, -h * 0.35);
        cairo_line_to(p.cr(), -h * 0.52, -h * 0.35);
        p.stroke(c, w * 0.8);
        p.circle(-h * 0.25, h * 0.62, h * 0.14);
        p.fill(c);
        p.circle(h * 0.5, h * 0.62, h * 0.14);
        p.fill(c);
        break;
    case Icon::Lock:
        p.roundRect(-h * 0.6, -h * 0.1, h * 1.2, h * 0.9, h * 0.15);
        p.fill(c);
        cairo_new_path(p.cr());
        cairo_arc(p.cr(), 0, -h * 0.2, h * 0.38, M_PI, 2 * M_PI);
        cairo_line_to(p.cr(), h * 0.38, -h * 0.05);
        // A new subpath, because the pen is at the right leg's foot. Both legs end 0.05 h below
        // the body's top edge, so no gap shows.
        cairo_move_to(p.cr(), -h * 0.38, -h * 0.05);
        cairo_line_to(p.cr(), -h * 0.38, -h * 0.2);
        p.stroke(c, w * 0.9);
        break;
    case Icon::Check:
        cairo_new_path(p.cr());
        cairo_move_to(p.cr(), -h * 0.7, 0);
        cairo_line_to(p.cr(), -h * 0.2, h * 0.5);
        cairo_line_to(p.cr(), h * 0.75, -h * 0.55);
        p.stroke(c, w * 1.3);
        break;
    case Icon::Aim:
        p.circle(0, 0, h * 0.6);
        p.stroke(c, w * 0.7);
        p.circle(0, 0, h * 0.15);
        p.fill(c);
        // The four ticks run from 0.35 h to 0.95 h and so cross the ring at 0.6 h while leaving
        // the dot free.
        line(p, 0, -h * 0.95, 0, -h * 0.35, c, w * 0.7);
        line(p, 0, h * 0.35, 0, h * 0.95, c, w * 0.7);
        line(p, -h * 0.95, 0, -h * 0.35, 0, c, w * 0.7);
        line(p, h * 0.35, 0, h * 0.95, 0, c, w * 0.7);
        break;
    case Icon::PushUp:
        for (double y : {-h * 0.35, h * 0.3}) {
            cairo_new_path(p.cr());
            cairo_move_to(p.cr(), -h * 0.65, y + h * 0.4);
            cairo_line_to(p.cr(), 0, y - h * 0.25);
            cairo_line_to(p.cr(), h * 0.65, y + h * 0.4);
            p.stroke(c, w * 1.1);
        }
        break;
    case Icon::Close:
        line(p, -h * 0.55, -h * 0.55, h * 0.55, h * 0.55, c, w * 1.2);
        line(p, -h * 0.55, h * 0.55, h * 0.55, -h * 0.55, c, w * 1.2);
        break;
    }
}

} // namespace assets
