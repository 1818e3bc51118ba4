/*
 * Draws one world's rows onto a cairo image and saves it as a PNG. CurveChart::write picks the
 * rows, sorts them by level and builds the Frame that turns levels and rates into pixels. Later
 * steps paint over earlier ones: axes and introduction marks first, then the bars, the goals, the
 * block means and the two curves. The steps share one cairo context whose colour, line width and
 * dash persist, so a step that turns dashes on turns them off again.
 */
#include "levels/CurveChart.h"

#include "levels/CurveGoals.h"
#include "levels/LevelsCommand.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <set>
#include <sstream>

namespace {

// Pixels kept free around the plot. write() takes another 30 off the width and 10 off the height,
// so the plot is 1600 - 70 - 30 - 30 = 1470 wide and 640 - 50 - 60 - 10 = 520 high.
constexpr double kLeft = 70.0;
constexpr double kRight = 30.0;
constexpr double kTop = 50.0;
constexpr double kBottom = 60.0;

struct Frame {
    double x0, y0, w, h;
    int first, last;
    // Each level has a slot of equal width and x() gives its middle, so level - 0.5 and level +
    // 0.5 are the slot's edges. For levels 1 to 100 a slot is 14.7 wide: x(1) is 77.35 and x(0.5)
    // is 70.
    double x(double level) const { return x0 + (level - first + 0.5) * w / (last - first + 1); }
    // Cairo's y grows downwards, so the rate is turned over: with y0 50 and h 520, rate 1 lies at
    // 50, 0.9 at 102 and 0 at 570.
    double y(double rate) const { return y0 + h * (1.0 - rate); }
};

void text(cairo_t* cr, double x, double y, const std::string& s, double size) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

void drawAxes(cairo_t* cr, const Frame& f, double maxShots) {
    cairo_set_line_width(cr, 1.0);
    for (int tenth = 0; tenth <= 10; ++tenth) {
        const double y = f.y(tenth / 10.0);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, f.x0, y);
        cairo_line_to(cr, f.x0 + f.w, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, 10, y + 4, std::to_string(tenth * 10) + "%", 12);
        std::ostringstream shots;
        shots.precision(0);
        // The right scale shares the grid of the left one: with maxShots 30, the line at 20 %
        // reads 6.
        shots << std::fixed << maxShots * tenth / 10.0;
        text(cr, f.x0 + f.w + 4, y + 4, tenth % 2 == 0 ? shots.str() : "", 10);
    }
    for (int level = f.first; level <= f.last; ++level) {
        if (level % 25 == 0 || level == f.first) {
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
            text(cr, f.x(level) - 8, f.y0 + f.h + 16, std::to_string(level), 11);
        }
    }
}

// Marks each kind at the lowest level that has it, which works only because write() passes the
// rows sorted by level.
void drawIntroductions(cairo_t* cr, const Frame& f, const std::vector<const LevelRow*>& rows) {
    std::set<std::string> seen;
    int shown = 0;
    for (const LevelRow* row : rows) {
        std::stringstream kinds(row->kinds);
        std::string kind;
        while (std::getline(kinds, kind, ';')) {
            if (kind.empty() || (kind.size() >= 2 && kind[0] == 'c' && std::isdigit(kind[1]))) {
                continue;
            }
            // The insert must come before the level test: kinds of the chart's first level get no
            // mark but count as seen, else they would be marked at the next level that has them.
            if (!seen.insert(kind).second || row->level == f.first) {
                continue;
            }
            const double x = f.x(row->level);
            cairo_set_source_rgba(cr, 0.1, 0.5, 0.1, 0.6);
            const double dash[] = {3.0, 3.0};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_move_to(cr, x, f.y0);
            cairo_line_to(cr, x, f.y0 + f.h);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            text(cr, x + 2, f.y0 + f.h + 32 + 12 * (shown++ % 2), kind, 10);
        }
    }
}

// The novice's goal over the opening levels: a dashed line at 90 %.
void drawOpeningGoal(cairo_t* cr, const Frame& f, const std::vector<const LevelRow*>& rows) {
    if (rows.empty() || rows.front()->player != "novice" || f.first > LevelCheck::kOpeningLevels) {
        return;
    }
    const double last = std::min(f.last, LevelCheck::kOpeningLevels) + 0.5;
    cairo_set_source_rgb(cr, 0.1, 0.6, 0.1);
    cairo_set_line_width(cr, 2.0);
    const double dash[] = {6.0, 4.0};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, f.x(f.first - 0.5), f.y(CurveGoals::kOpeningWinRate));
    cairo_line_to(cr, f.x(last), f.y(CurveGoals::kOpeningWinRate));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Covers the whole slots of levels `from` to `to`, in the colour and line width the caller has
// set.
void dashedLevel(cairo_t* cr, const Frame& f, double from, double to, double rate) {
    const double dash[] = {6.0, 4.0};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, f.x(from - 0.5), f.y(rate));
    cairo_line_to(cr, f.x(to + 0.5), f.y(rate));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The player's floor (dashed red), the band of its last block (green) and its 90 % over each block
// (the expert, dashed green).
void drawGoalLines(cairo_t* cr, const Frame& f, const std::string& player) {
    cairo_set_line_width(cr, 2.0);
    const double floor = CurveGoals::floor(player);
    if (floor > 0.0) {
        cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
        dashedLevel(cr, f, f.first, f.last, floor);
    }
    if (player == "expert") {
        cairo_set_source_rgb(cr, 0.1, 0.6, 0.1);
        dashedLevel(cr, f, f.first, f.last, CurveGoals::kExpertBlockRate);
    }
    const CurveGoals::Band band = CurveGoals::lastBlockBand(player);
    // With 100 levels the last block would start at 100 - 25 + 1 = 76. A chart that ends before
    // the block gets no band; one that starts inside it gets the band from its own first level.
    const int bandFirst = LevelsCommand::kLevels - CurveGoals::kBlock + 1;
    if (band.high > 0.0 && f.last >= bandFirst) {
        const double from = f.x(std::max(f.first, bandFirst) - 0.5);
        cairo_set_source_rgba(cr, 0.1, 0.7, 0.1, 0.18);
        // The higher rate has the smaller y, so the rectangle hangs from it: the novice's 0.50 and
        // 0.25 give y 310 and 440, a height of 130.
        cairo_rectangle(cr, from, f.y(band.high), f.x(f.last + 0.5) - from, f.y(band.low) - f.y(band.high));
        cairo_fill(cr);
    }
}

// Each block's mean as a black bar across it, red when the block misses a goal.
void drawBlockMeans(cairo_t* cr, const Frame& f, const std::vector<LevelRow>& all, int world,
                    const std::string& player) {
    cairo_set_line_width(cr, 3.0);
    // blocks() groups the rows of all worlds itself, and the other worlds are dropped here. A
    // block with unplayed levels carries no goal, so its bar is black and shows the mean of the
    // levels it has.
    for (const CurveGoals::Block& block : CurveGoals::blocks(all, player)) {
        if (block.world != world) {
            continue;
        }
        block.goal.empty() ? cairo_set_source_rgb(cr, 0.1, 0.1, 0.1)
                           : cairo_set_source_rgb(cr, 0.9, 0.0, 0.0);
        // With rows from level 30 on, the bar of block 26 to 50 starts at 30.
        cairo_move_to(cr, f.x(std::max(block.first, f.first) - 0.5), f.y(block.mean));
        cairo_line_to(cr, f.x(std::min(block.last, f.last) + 0.5), f.y(block.mean));
        cairo_stroke(cr);
    }
}

} // namespace

bool CurveChart::write(const std::vector<LevelRow>& all, int world, const std::string& file) {
    std::vector<const LevelRow*> rows;
    for (const LevelRow& row : all) {
        if (row.world == world) {
            rows.push_back(&row);
        }
    }
    std::sort(rows.begin(), rows.end(),
              [](const LevelRow* a, const LevelRow* b) { return a->level < b->level; });
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Without rows the frame spans level 1 alone, which keeps its divisor at 1; the picture is
    // still written, with axes and texts but no bars.
    const int first = rows.empty() ? 1 : rows.front()->level;
    const int last = rows.empty() ? 1 : rows.back()->level;
    const Frame f{kLeft, kTop, kWidth - kLeft - kRight - 30, kHeight - kTop - kBottom - 10, first, last};
    // Starting at 1 keeps the division by maxShots below valid when no row has any shots.
    double maxShots = 1.0;
    int missed = 0;
    for (const LevelRow* row : rows) {
        maxShots = std::max(maxShots, row->meanShots);
        missed += row->goal.empty() ? 0 : 1;
    }
    drawAxes(cr, f, maxShots);
    drawIntroductions(cr, f, rows);

    const double barWidth = std::max(1.0, f.w / (last - first + 1) - 1.0);
    for (const LevelRow* row : rows) {
        // A bar for rate 0 has no height, so a level never won that misses a goal fills the whole
        // plot instead.
        if (row->wins == 0 && !row->goal.empty()) {
            cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
            cairo_rectangle(cr, f.x(row->level) - barWidth / 2, f.y0, barWidth, f.h);
        } else {
            if (row->goal.empty()) {
                cairo_set_source_rgb(cr, 0.55, 0.7, 0.9);
            } else {
                cairo_set_source_rgb(cr, 0.9, 0.3, 0.3);
            }
            cairo_rectangle(cr, f.x(row->level) - barWidth / 2, f.y(row->winRate()), barWidth,
                            f.h * row->winRate());
        }
        cairo_fill(cr);
    }
    // The first row's player sets the goals for the whole chart, so the rows should all be one
    // player's.
    const std::string player = rows.empty() ? "bot" : rows.front()->player;
    drawOpeningGoal(cr, f, rows);
    drawGoalLines(cr, f, player);
    drawBlockMeans(cr, f, all, world, player);
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgb(cr, 0.05, 0.2, 0.6);
    for (size_t i = 0; i < rows.size(); ++i) {
        double sum = 0.0;
        int n = 0;
        // The window counts rows, not level numbers, and shrinks at the ends: the first row
        // averages rows 0 to 4, the fifth rows 0 to 8. The test on i keeps the unsigned
        // subtraction from wrapping round.
        for (size_t j = i >= kWindow / 2 ? i - kWindow / 2 : 0; j < rows.size() && j <= i + kWindow / 2;
             ++j) {
            sum += rows[j]->winRate();
            ++n;
        }
        const double y = f.y(sum / n);
        i == 0 ? cairo_move_to(cr, f.x(rows[i]->level), y) : cairo_line_to(cr, f.x(rows[i]->level), y);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, 0.9, 0.5, 0.0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const double y = f.y(rows[i]->meanShots / maxShots);
        i == 0 ? cairo_move_to(cr, f.x(rows[i]->level), y) : cairo_line_to(cr, f.x(rows[i]->level), y);
    }
    cairo_stroke(cr);

    cairo_set_source_rgb(cr, 0, 0, 0);
    std::ostringstream title;
    title << "World " << world << ": " << player
          << " win rate per level (bars; red: misses the goals), running mean of " << kWindow
          << " (blue), block means (black; red: misses a goal), mean shots (orange, right scale)";
    text(cr, kLeft, 22, title.str(), 14);
    std::ostringstream goals;
    // The figures in these texts are written out rather than taken from CurveGoals, so a changed
    // goal must be changed here as well.
    goals << "Goals:"
          << (player == "novice" ? " 90 % over levels 1-10 (green dash), block means falling," : "")
          << (CurveGoals::floor(player) > 0.0 ? " no level under the red dash, last block in the green band,"
                                              : "")
          << (player == "expert" ? " every level won, 90 % per 50 levels (green dash)," : "")
          << " 10-level windows within 15 points; levels missing a goal: " << missed;
    text(cr, kLeft, 40, goals.str(), 13);
    cairo_destroy(cr);
    // The surface must live until the file is written; destroying the context gives up only the
    // context's own reference to it.
    const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
