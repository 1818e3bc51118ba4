// Contact sheet layout: tiles in rows, a heading per atlas, large pictures scaled down.
#include "art/ContactSheet.h"

#include "art/Mockups.h"

#include <algorithm>
#include <memory>
#include <string>

namespace assets {

namespace {

// Builds one tall picture of labelled tiles, grouped in sections, at a fixed width of 2400. Each
// recipe is first measured into a tile; then the same layout routine runs twice over the sections,
// once without a painter to learn the height and once with one to draw on a surface of that
// height. Tiles only point at their recipes, so the recipe vectors must stay alive and unmoved
// until the second run ends.
constexpr double kSheetWidth = 2400;
constexpr double kMargin = 24;
constexpr double kGap = 6;
constexpr double kLabel = 22;
constexpr double kMaxTile = 360;

struct Tile {
    const FrameRecipe* frame;
    double scale;
    double width;
    double height;
};

// The scale is capped at 1, so small art is not enlarged. Larger art shrinks until its longer cell
// side is 360 and the whole strip fits between the margins: a 720 x 1280 cell gets 360 / 1280,
// about 0.28.
Tile measure(const FrameRecipe& f) {
    double cellsW = f.width() + (f.columns - 1) * kGap;
    double cellsH = f.height() + (f.rows - 1) * kGap;
    double scale = std::min(1.0, kMaxTile / std::max(f.cellWidth, f.cellHeight));
    scale = std::min(scale, (kSheetWidth - 2 * kMargin) / cellsW);
    // Estimates the caption at 7.4 units per character, with 16 characters added for the
    // dimensions, so that a tiny icon still reserves room for its name.
    double labelWidth = (f.name.size() + 16) * 7.4;
    return {&f, scale, std::max(cellsW * scale, labelWidth), cellsH * scale + kLabel};
}

// The two greys make transparent pixels visible. The clip trims the last squares: a width of 20
// starts three of them and cuts the third to 4.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 8 < h; ++j) {
        for (int i = 0; i * 8 < w; ++i) {
            double v = ((i + j) % 2 == 0) ? 0.32 : 0.42;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void drawTile(Painter& p, const Tile& t, double x, double y) {
    const FrameRecipe& f = *t.frame;
    Surface picture = f.render();
    cairo_t* cr = p.cr();
    for (int i = 0; i < f.cellCount(); ++i) {
        int col = i % f.columns, row = i / f.columns;
        double cx = x + col * (f.cellWidth + kGap) * t.scale;
        double cy = y + row * (f.cellHeight + kGap) * t.scale;
        checker(cr, cx, cy, f.cellWidth * t.scale, f.cellHeight * t.scale);
        cairo_save(cr);
        cairo_rectangle(cr, cx, cy, f.cellWidth * t.scale, f.cellHeight * t.scale);
        cairo_clip(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, t.scale, t.scale);
        // Set after the translate and scale, so the offset is in unscaled picture units. It brings
        // the wanted cell to the origin, and the clip hides its neighbours.
        cairo_set_source_surface(cr, picture.get(), -col * f.cellWidth, -row * f.cellHeight);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    std::string name = f.name + "  " + std::to_string(f.width()) + "x" + std::to_string(f.height());
    if (f.cellCount() > 1)
        name += "  (" + std::to_string(f.columns) + "x" + std::to_string(f.rows) + ")";
    p.textLeft(name, x, y + t.height - kLabel / 2 + 2, 13, Color::hex(0xFFFFFF), Color::hex(0x000000), 0);
}

struct Section {
    std::string title;
    std::vector<Tile> tiles;
};

// Lays the tiles out; with a painter, also draws them. Returns the height used.
double layout(const std::vector<Section>& sections, Painter* p) {
    double y = kMargin;
    for (const auto& s : sections) {
        if (p)
            p->textLeft(s.title, kMargin, y + 14, 24, Color::hex(0xFFD54A), Color::hex(0x000000), 0);
        y += 40;
        double x = kMargin, rowHeight = 0;
        for (const auto& t : s.tiles) {
            // The second condition keeps a tile that is too wide even for an empty row from
            // wrapping again and leaving a blank row above it.
            if (x + t.width > kSheetWidth - kMargin && x > kMargin) {
                x = kMargin;
                y += rowHeight + 16;
                rowHeight = 0;
            }
            if (p)
                drawTile(*p, t, x, y);
            x += t.width + 18;
            rowHeight = std::max(rowHeight, t.height);
        }
        y += rowHeight + 30;
    }
    return y;
}

} // namespace

Surface ContactSheet::draw(const std::vector<AtlasRecipe>& atlases, const std::vector<FrameRecipe>& plain) {
    std::vector<Section> sections;
    for (const auto& a : atlases) {
        Section s{a.path, {}};
        for (const auto& f : a.frames)
            s.tiles.push_back(measure(f));
        sections.push_back(std::move(s));
    }
    Section images{"images/ (plain images)", {}};
    for (const auto& f : plain)
        images.tiles.push_back(measure(f));
    sections.push_back(std::move(images));

    // Mock-ups of the screens, each frame placed where the game puts it.
    std::vector<FrameRecipe> screens;
    for (auto& [name, surface] : Mockups(atlases, plain).screens()) {
        // Copies of the lambda share this one surface, which lives as long as the last of them.
        auto shared = std::make_shared<Surface>(std::move(surface));
        screens.push_back(still(name, 720, 1280, [shared](Painter& p) {
            cairo_set_source_surface(p.cr(), shared->get(), 0, 0);
            cairo_paint(p.cr());
        }));
    }
    Section mockups{"screens (mock-ups)", {}};
    // Measuring waits until the vector is full, because growing it would move the recipes and
    // leave the tiles' pointers dangling.
    for (const auto& f : screens) {
        Tile t = measure(f);
        t.scale = 0.5;
        t.width = 360;
        t.height = 640 + kLabel;
        mockups.tiles.push_back(t);
    }
    sections.push_back(std::move(mockups));

    double height = layout(sections, nullptr);
    // Dropping the fraction costs no artwork, since the height ends with the 30 units of space
    // left after the last section.
    Surface sheet(static_cast<int>(kSheetWidth), static_cast<int>(height));
    Painter p(sheet);
    cairo_set_source_rgb(p.cr(), 0.12, 0.12, 0.16);
    cairo_paint(p.cr());
    layout(sections, &p);
    return sheet;
}

} // namespace assets
