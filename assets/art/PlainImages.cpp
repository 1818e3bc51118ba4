// Character maps and the plain pictures.
#include "art/PlainImages.h"

#include "art/Looks.h"
#include "art/ScreenArt.h"
#include "art/UiArt.h"

namespace assets {

namespace {

// The glyph drawn for a character of a map: digits as themselves; the game writes prices as
// ";%d" (a coin), bonuses as "+%d", and combo bonuses as ":%d" on the combo map (a plus there).
void glyph(Painter& p, char c, const CharMapLayout& layout, Color fill) {
    double w = layout.cellWidth, h = layout.cellHeight;
    double size = h * 0.95;
    // The outline grows with the cell height, 2.8 for the 40-high cells and 1.75 for the 25-high
    // ones; the floor of 1.5 only counts for cells under about 21 high.
    double outline = std::max(1.5, h * 0.07);
    if (c == ';') {
        Looks::coin(p, w / 2, h / 2, std::min(w, h) * 0.42);
        return;
    }
    // The number map also has a ':' cell, since its range runs from '+' to ';', and there it stays
    // a colon; the first character tells the two maps apart.
    bool plusOnComboMap = c == ':' && layout.first == '0';
    if (c == '+' || plusOnComboMap) {
        double arm = std::min(w, h) * 0.36, t = std::min(w, h) * 0.16;
        // Both bars are laid down in the outline colour before either gets its fill. Finishing one
        // bar at a time would leave the second bar's outline cutting across the first.
        for (int pass = 0; pass < 2; ++pass) {
            Color col = pass == 0 ? palette::kTextOutline : fill;
            double grow = pass == 0 ? outline : 0;
            p.roundRect(w / 2 - arm - grow, h / 2 - t / 2 - grow, 2 * (arm + grow), t + 2 * grow, t / 3);
            p.fill(col);
            p.roundRect(w / 2 - t / 2 - grow, h / 2 - arm - grow, t + 2 * grow, 2 * (arm + grow), t / 3);
            p.fill(col);
        }
        return;
    }
    p.text(std::string(1, c), w / 2, h / 2 + 1, size, fill, palette::kTextOutline, outline);
    p.save();
    cairo_rectangle(p.cr(), 0, h / 2 + 1, w, h);
    cairo_clip(p.cr());
    p.text(std::string(1, c), w / 2, h / 2 + 1, size, fill.darker(0.15), palette::kTextOutline, 0);
    p.restore();
}

} // namespace

const std::vector<CharMapLayout>& PlainImages::charMaps() {
    // Each count includes both ends of its range, so '+' to ';' gives 17 cells and '0' to ':'
    // gives 11.
    static const std::vector<CharMapLayout> maps = {
        {"number.png", 32, 40, '+', ';' - '+' + 1},
        {"score_number.png", 20, 25, '/', '9' - '/' + 1},
        {"combo_text.png", 34, 38, '0', ':' - '0' + 1},
    };
    return maps;
}

FrameRecipe PlainImages::charMap(const CharMapLayout& layout, Color fill) {
    // Cell i shows the character first + i, so the strip follows character codes without gaps. The
    // lambda holds its own copies of layout and fill, so it does not depend on the arguments when
    // a cell is drawn later.
    return strip(layout.file, layout.cellWidth, layout.cellHeight, layout.count, 1,
                 [layout, fill](Painter& p, int i, int) {
                     glyph(p, static_cast<char>(layout.first + i), layout, fill);
                 });
}

std::vector<FrameRecipe> PlainImages::all() {
    const auto& maps = charMaps();
    return {
        charMap(maps[0], palette::kWhite),
        charMap(maps[1], Color::hex(0xFFE066)),
        charMap(maps[2], Color::hex(0xFFB23E)),
        still("loading.png", 720, 1280, [](Painter& p) { ScreenArt::loading(p); }),
        still("play.png", 220, 96,
              [](Painter& p) { UiArt::textButton(p, 220, 96, "PLAY", ButtonStyle::Primary); }),
        // The game's notices and message panels: a panel and a title band that stretch (their
        // rounded ends keep their size), and the panels' OK button.
        still("notice_panel.png", 160, 160, [](Painter& p) { Looks::panel(p, 0, 0, 160, 160, 34); }),
        still("notice_title.png", 160, 64, [](Painter& p) { Looks::panelTitle(p, "", 80, 32, 156, 60); }),
        still("ok.png", 220, 96,
              [](Painter& p) { UiArt::textButton(p, 220, 96, "OK", ButtonStyle::Primary); }),
    };
}

} // namespace assets
