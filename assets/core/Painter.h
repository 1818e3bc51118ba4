// Drawing helpers over a cairo context: shapes, gradients, outlined text. Coordinates are
// cairo's: origin at the top left, y down.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "core/Color.h"
#include "core/Surface.h"

namespace assets {

class Painter {
public:
    explicit Painter(Surface& surface);
    // Draws on any cairo surface (a vector one, say); the surface must outlive the painter.
    explicit Painter(cairo_surface_t* surface);
    cairo_t* cr() const { return mCr.get(); }

    void save() { cairo_save(cr()); }
    void restore() { cairo_restore(cr()); }
    void translate(double x, double y) { cairo_translate(cr(), x, y); }
    void rotate(double radians) { cairo_rotate(cr(), radians); }
    void scale(double sx, double sy) { cairo_scale(cr(), sx, sy); }
    void setAlphaGroup() { cairo_push_group(cr()); }
    void endAlphaGroup(double alpha);

    // Paths (they replace the current path).
    void roundRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void star(double cx, double cy, double outer, double inner, int points, double turn = 0);
    void polygon(std::initializer_list<std::pair<double, double>> points);

    // Painting the current path; the ...Keep forms keep it for another paint.
    void fill(Color c);
    void fillKeep(Color c);
    void stroke(Color c, double width);
    void strokeKeep(Color c, double width);
    void fillVertical(double y0, double y1, std::initializer_list<std::pair<double, Color>> stops,
                      bool keep = false);
    void fillRadial(double fx, double fy, double r0, double cx, double cy, double r1,
                    std::initializer_list<std::pair<double, Color>> stops, bool keep = false);
    void clear();

    // Bold sans text centred on (cx, cy), with an outline drawn under the fill.
    void text(const std::string& s, double cx, double cy, double size, Color fill,
              Color outline = palette::kTextOutline, double outlineWidth = 0);
    // Bold sans text with its left end at x, vertically centred on cy.
    void textLeft(const std::string& s, double x, double cy, double size, Color fill,
                  Color outline = palette::kTextOutline, double outlineWidth = 0);
    double textWidth(const std::string& s, double size);

private:
    void textAt(const std::string& s, double x, double cy, double size, Color fill, Color outline,
                double outlineWidth);
    struct Deleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    std::unique_ptr<cairo_t, Deleter> mCr;
};

} // namespace assets
