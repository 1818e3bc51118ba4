/*
 * Draws a range of levels as a grid of small boards on one PNG. All layouts are loaded before
 * anything is painted, because the tallest one sets the height of every box and so the size of the
 * image. Each box then gets its level number and either its board, drawn cell by cell from the
 * layout's characters, or a red diagonal when no layout was loaded.
 */
#include "levels/LevelSheet.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <optional>

#include "board/BubbleType.h"
#include "board/LevelReader.h"

namespace {

constexpr double kPad = 6.0;
constexpr double kLabel = 14.0;
// 0.866 is about half the square root of 3, the distance between rows of circles packed in a
// hexagonal pattern, where each row nests into the gaps of the one above.
constexpr double kRowStep = LevelSheet::kCell * 0.866;

struct Rgb {
    double r, g, b;
};

// Indexed by colorOf(type) - 1, so colour numbers must stay within 1 to 7.
constexpr Rgb kColours[7] = {{0.90, 0.20, 0.20}, {0.20, 0.60, 0.95}, {0.25, 0.80, 0.30}, {0.97, 0.80, 0.15},
                             {0.65, 0.30, 0.85}, {0.98, 0.55, 0.15}, {0.20, 0.85, 0.85}};

Rgb colourOfKind(BubbleType type) {
    // A kind with a colour number takes its palette entry, and drawCell() adds marks on top. The
    // switch is reached only by kinds without one, and those it does not name become near black.
    if (colorOf(type) > 0) {
        return kColours[colorOf(type) - 1];
    }
    switch (type) {
    case Stone:
        return {0.45, 0.45, 0.45};
    case Air:
        return {0.85, 0.95, 1.0};
    case Coin:
        return {1.0, 0.85, 0.0};
    case Key:
        return {0.0, 0.0, 0.0};
    case Trap:
        return {0.35, 0.1, 0.35};
    case Colorful:
        return {1.0, 1.0, 1.0};
    default:
        return {0.1, 0.1, 0.1};
    }
}

void drawCell(cairo_t* cr, double x, double y, BubbleType type) {
    // At 0.45 of a cell the circles are 0.9 wide, which leaves a thin gap between neighbours.
    const double radius = LevelSheet::kCell * 0.45;
    const Rgb c = colourOfKind(type);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    // Marks that tell the kinds of one colour apart.
    const bool ringed = (type >= Fill1 && type <= Fill7) || type == Key || type == Colorful || type == Magic;
    if (ringed) {
        // The key's own fill is black, so its ring is yellow; a black one would vanish. The other
        // ringed kinds get black.
        cairo_set_source_rgb(cr, type == Key ? 1.0 : 0.0, type == Key ? 0.85 : 0.0, 0.0);
        cairo_set_line_width(cr, 1.5);
        cairo_arc(cr, x, y, radius * 0.6, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    // The range test relies on Liquid1 to Liquid7 being consecutive in the enum, as the one for
    // Fill1 to Fill7 does.
    if (type >= Liquid1 && type <= Liquid7) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_arc(cr, x, y, radius * 0.4, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void drawBoard(cairo_t* cr, double left, double top, const LevelLayout& layout) {
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        // Odd rows, counted from 0 at the top, move right by half a cell to sit between the
        // circles above.
        const double shift = r % 2 == 0 ? 0.0 : LevelSheet::kCell / 2;
        for (size_t c = 0; c < layout.rows[r].size(); ++c) {
            const BubbleType type = bubbleTypeOfChar(layout.rows[r][c]);
            // Either test alone leaves the cell empty: the character '0', or a character that maps
            // to None.
            if (layout.rows[r][c] != '0' && type != None) {
                drawCell(cr, left + shift + (c + 0.5) * LevelSheet::kCell, top + (r + 0.5) * kRowStep, type);
            }
        }
    }
}

} // namespace

bool LevelSheet::write(int world, int first, int last, const std::string& file) {
    std::vector<std::optional<LevelLayout>> layouts;
    // Starting at 1 gives the boxes room for one row even when no layout loads.
    size_t tallest = 1;
    for (int level = first; level <= last; ++level) {
        layouts.push_back(LevelReader::load(LevelReader::levelPath(world, level)));
        if (layouts.back()) {
            tallest = std::max(tallest, layouts.back()->rows.size());
        }
    }
    // Eleven cells hold a full even row, or an odd row of ten, which ends at 10.5 because of its
    // shift.
    const double boxW = 11 * kCell + kPad * 2;
    // The extra cell leaves room below the last row, since the row step is smaller than a cell.
    const double boxH = tallest * kRowStep + kCell + kLabel + kPad;
    // An empty range still counts as one box, so the image keeps a size above zero and comes out
    // blank.
    const int count = std::max(1, last - first + 1);
    // Rounds up: with 10 columns, 21 levels would take 3 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    // Fewer levels than columns give a narrower sheet instead of empty space on the right.
    const int width = static_cast<int>(std::min(count, kColumns) * boxW);
    const int height = static_cast<int>(rows * boxH);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.92);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    for (int i = 0; i < static_cast<int>(layouts.size()); ++i) {
        // Boxes fill row by row, left to right, so box i belongs to level first + i.
        const double left = (i % kColumns) * boxW;
        const double top = (i / kColumns) * boxH;
        cairo_set_source_rgb(cr, 0.8, 0.78, 0.7);
        cairo_set_line_width(cr, 1.0);
        cairo_rectangle(cr, left + 1, top + 1, boxW - 2, boxH - 2);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, left + kPad, top + kLabel - 2);
        cairo_show_text(cr, std::to_string(first + i).c_str());
        if (layouts[i]) {
            drawBoard(cr, left + kPad, top + kLabel, *layouts[i]);
        } else {
            // A missing layout keeps its numbered place, so the levels after it do not shift.
            cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
            cairo_move_to(cr, left, top);
            cairo_line_to(cr, left + boxW, top + boxH);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
