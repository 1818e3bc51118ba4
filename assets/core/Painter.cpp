// Shapes, gradients and outlined text on cairo.
#include "core/Painter.h"

#include <cmath>

namespace assets {

namespace {

// Builds shapes and text as cairo paths and paints them. The current path inside the cairo context
// links the calls: a shape method replaces it, and fill or stroke uses it up unless the keeping
// form is called, so a shape that is both filled and stroked needs the keeping form first.
// Gradients follow the same route through a temporary pattern, and text becomes a path too, which
// allows its outline.
constexpr const char* kFontFace = "Liberation Sans";

void setSource(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void addStops(cairo_pattern_t* pattern, std::initializer_list<std::pair<double, Color>> stops) {
    for (const auto& [offset, c] : stops)
        cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

// Takes over the caller's reference to the pattern and releases it; the context holds its own
// while the pattern is its source.
void paintPattern(cairo_t* cr, cairo_pattern_t* pattern, bool keep) {
    cairo_set_source(cr, pattern);
    if (keep)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

} // namespace

Painter::Painter(Surface& surface) : Painter(surface.get()) {}

Painter::Painter(cairo_surface_t* surface) : mCr(cairo_create(surface)) {
    cairo_set_antialias(cr(), CAIRO_ANTIALIAS_BEST);
    cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr(), CAIRO_LINE_CAP_ROUND);
}

// Closes the group opened by setAlphaGroup and must be paired with it. The group fades as one
// picture, so overlapping shapes in it don't show through each other.
void Painter::endAlphaGroup(double alpha) {
    cairo_pop_group_to_source(cr());
    cairo_paint_with_alpha(cr(), alpha);
}

void Painter::roundRect(double x, double y, double w, double h, double r) {
    // Larger radii would make the corner arcs overlap: a 100 x 40 box with r = 30 gets 20.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_path(cr());
    cairo_arc(cr(), x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr(), x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr(), x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr(), x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr());
}

void Painter::circle(double cx, double cy, double r) {
    cairo_new_path(cr());
    cairo_arc(cr(), cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr());
}

void Painter::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr());
    cairo_save(cr());
    cairo_translate(cr(), cx, cy);
    cairo_scale(cr(), rx, ry);
    cairo_arc(cr(), 0, 0, 1, 0, 2 * M_PI);
    // Undoing the scale before any stroke keeps the line width even; the path already holds the
    // stretched points.
    cairo_restore(cr());
    cairo_close_path(cr());
}

void Painter::star(double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_path(cr());
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Starts straight up, as y points down. Five points give ten corners 36 degrees apart,
        // outer and inner in turn.
        double a = -M_PI / 2 + turn + i * M_PI / points;
        cairo_line_to(cr(), cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr());
}

void Painter::polygon(std::initializer_list<std::pair<double, double>> points) {
    cairo_new_path(cr());
    for (const auto& [x, y] : points)
        cairo_line_to(cr(), x, y);
    cairo_close_path(cr());
}

void Painter::fill(Color c) {
    setSource(cr(), c);
    cairo_fill(cr());
}

void Painter::fillKeep(Color c) {
    setSource(cr(), c);
    cairo_fill_preserve(cr());
}

void Painter::stroke(Color c, double width) {
    setSource(cr(), c);
    cairo_set_line_width(cr(), width);
    cairo_stroke(cr());
}

void Painter::strokeKeep(Color c, double width) {
    setSource(cr(), c);
    cairo_set_line_width(cr(), width);
    cairo_stroke_preserve(cr());
}

void Painter::fillVertical(double y0, double y1, std::initializer_list<std::pair<double, Color>> stops,
                           bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStops(p, stops);
    paintPattern(cr(), p, keep);
}

void Painter::fillRadial(double fx, double fy, double r0, double cx, double cy, double r1,
                         std::initializer_list<std::pair<double, Color>> stops, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    addStops(p, stops);
    paintPattern(cr(), p, keep);
}

void Painter::clear() {
    // The saved state confines the clear operator to this one paint.
    cairo_save(cr());
    cairo_set_operator(cr(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr());
    cairo_restore(cr());
}

double Painter::textWidth(const std::string& s, double size) {
    cairo_select_font_face(cr(), kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr(), size);
    cairo_text_extents_t e;
    cairo_text_extents(cr(), s.c_str(), &e);
    // The advance, not the inked width, so spaces at the ends count.
    return e.x_advance;
}

void Painter::textAt(const std::string& s, double x, double cy, double size, Color fill, Color outline,
                     double outlineWidth) {
    cairo_select_font_face(cr(), kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr(), size);
    // Centre the cap height on cy: caps reach about 0.72 of the size above the baseline.
    double baseline = cy + size * 0.36;
    cairo_new_path(cr());
    // For size 50 the baseline lies 18 below cy and the caps reach 18 above it.
    cairo_move_to(cr(), x, baseline);
    cairo_text_path(cr(), s.c_str());
    if (outlineWidth > 0)
        strokeKeep(outline, outlineWidth * 2);
    // With a fully transparent fill the outline stays alone, and the path it kept is dropped here.
    fill.a > 0 ? this->fill(fill) : cairo_new_path(cr());
}

void Painter::text(const std::string& s, double cx, double cy, double size, Color fill, Color outline,
                   double outlineWidth) {
    textAt(s, cx - textWidth(s, size) / 2, cy, size, fill, outline, outlineWidth);
}

void Painter::textLeft(const std::string& s, double x, double cy, double size, Color fill, Color outline,
                       double outlineWidth) {
    textAt(s, x, cy, size, fill, outline, outlineWidth);
}

} // namespace assets
