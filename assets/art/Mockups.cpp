// Mock-up screens for review.
#include "art/Mockups.h"

#include <cmath>

#include "art/PlainImages.h"
#include "levels/LevelGenerator.h"

namespace assets {

namespace {

// Composes whole 720 x 1280 screens out of the frame recipes. The constructor indexes the recipes
// by name; place() renders a frame the first time it is asked for, keeps it, and draws one cell of
// it, and label() builds text from such cells. Positions are given with y growing upwards from the
// bottom edge, and place() turns them into cairo's downward y. The dialogs paint game() first and
// then their own panel, with children positioned from the panel's lower left corner. Within a
// screen, later calls cover earlier ones.
constexpr double kScreenHeight = 1280;
// Bubbles lie 63 apart and odd rows shift by 31.5, so this pitch, 63 * sqrt(3) / 2, puts
// neighbours in adjoining rows 63 apart as well.
constexpr double kRowPitch = 54.559605;

// Runs of letters continue the numbering: '9' is fill 1 and 'a' to 'f' are fills 2 to 7, so 'c'
// gives ball_fill_4.png, and 'j' gives ball_liquid_3.png. A character without a picture gives an
// empty name, which game() skips.
std::string frameForCell(char c) {
    if (c >= '1' && c <= '7')
        return std::string("ball_") + c + ".png";
    if (c == '8')
        return "ball_stone.png";
    if (c == '9')
        return "ball_fill_1.png";
    if (c >= 'a' && c <= 'f')
        return "ball_fill_" + std::to_string(c - 'a' + 2) + ".png";
    if (c == 'g')
        return "ball_air.png";
    if (c >= 'h' && c <= 'n')
        return "ball_liquid_" + std::to_string(c - 'h' + 1) + ".png";
    if (c == 'o')
        return "ball_coin.png";
    if (c == 'p')
        return "ball_key.png";
    if (c == 'q')
        return "ball_trap.png";
    if (c == 's')
        return "ball_colorful.png";
    if (c == 'w')
        return "ball_magic.png";
    return "";
}

// The grid here and in stripRows() must match the one the strip was drawn with, as place() divides
// the sheet by it; anything else counts as a single cell.
int stripColumns(const std::string& name) {
    if (name == "ball_key.png" || name == "ball_trap.png")
        return 4;
    return 1;
}

int stripRows(const std::string& name) {
    if (name == "ball_key.png")
        return 3;
    if (name == "ball_trap.png")
        return 2;
    return 1;
}

} // namespace

// Keeps pointers into both vectors, so they must outlive this object and not be resized. If a name
// occurs twice the later one wins, and plain frames win over atlas frames.
Mockups::Mockups(const std::vector<AtlasRecipe>& atlases, const std::vector<FrameRecipe>& plain) {
    for (const auto& a : atlases) {
        for (const auto& f : a.frames)
            mFrames[f.name] = &f;
    }
    for (const auto& f : plain)
        mFrames[f.name] = &f;
}

// This is the width of the whole sheet, all columns included. An unknown name throws here, while
// place() just draws nothing.
double Mockups::frameWidth(const std::string& name) const {
    return mFrames.at(name)->width();
}
double Mockups::frameHeight(const std::string& name) const {
    return mFrames.at(name)->height();
}

void Mockups::place(Painter& p, const std::string& name, double x, double y, Placed how) {
    auto found = mFrames.find(name);
    if (found == mFrames.end())
        return;
    auto rendered = mRendered.find(name);
    if (rendered == mRendered.end())
        rendered = mRendered.emplace(name, found->second->render()).first;
    const Surface& s = rendered->second;
    double cw = double(s.width()) / how.columns, ch = double(s.height()) / how.rows;
    int col = how.cell % how.columns, row = how.cell / how.columns;
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // The calls below apply to the picture in reverse order: the anchor moves to the origin, then
    // scaling, then rotation, then the move to the flipped position. A positive rotation turns
    // clockwise.
    cairo_translate(cr, x, kScreenHeight - y);
    cairo_rotate(cr, how.rotation * M_PI / 180);
    cairo_scale(cr, how.scaleX, how.scaleY);
    // anchorY counts from the bottom and cairo from the top: for a cell 100 high, 0.2375 shifts
    // the picture up by 76.25.
    cairo_translate(cr, -how.anchorX * cw, -(1 - how.anchorY) * ch);
    cairo_rectangle(cr, 0, 0, cw, ch);
    cairo_clip(cr);
    // Slides the sheet so that the wanted cell fills the clip: cell 6 of 4 columns is column 2,
    // row 1, hence offsets -2 cw and -ch.
    cairo_set_source_surface(cr, s.get(), -col * cw, -row * ch);
    cairo_paint_with_alpha(cr, how.opacity);
    cairo_restore(cr);
}

void Mockups::place(Painter& p, const std::string& name, double x, double y, double anchorX, double anchorY,
                    double scale) {
    Placed how;
    how.anchorX = anchorX;
    how.anchorY = anchorY;
    how.scaleX = how.scaleY = scale;
    place(p, name, x, y, how);
}

// Anchors the text as a whole, then places its characters from left to right. With cells 40 wide,
// scale 0.5 and "120", the width is 60 and anchorX 0.5 starts it 30 left of x. The characters must
// lie in the map's range, since the cell is simply the distance from its first one; an unknown map
// draws nothing.
void Mockups::label(Painter& p, const std::string& map, const std::string& text, double x, double y,
                    double anchorX, double scale) {
    for (const auto& layout : PlainImages::charMaps()) {
        if (layout.file != map)
            continue;
        double width = layout.cellWidth * text.size() * scale;
        double left = x - anchorX * width;
        for (size_t i = 0; i < text.size(); ++i) {
            Placed how;
            how.anchorX = 0;
            how.scaleX = how.scaleY = scale;
            how.columns = layout.count;
            how.cell = text[i] - layout.first;
            place(p, map, left + (i + 0.0) * layout.cellWidth * scale, y, how);
        }
    }
}

void Mockups::dim(Painter& p, double alpha) {
    cairo_rectangle(p.cr(), 0, 0, 720, kScreenHeight);
    p.fill(Color::hex(0x000000, alpha));
}

void Mockups::game(Painter& p, int world) {
    place(p, "worldbg1.png", 0, 0, 0, 0);
    auto rows = LevelGenerator::generate(world, world == 1 ? 1 : 61);
    // World 2 starts risen so that its lowest row is at y 755.
    double top = world == 1 ? 1047 : 755 + 31.5 + kRowPitch * (rows.size() - 1);
    place(p, "push_down_bg.png", 360, top, 0.5, 0, 36);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            std::string name = frameForCell(rows[r][c]);
            if (name.empty())
                continue;
            Placed how;
            how.columns = stripColumns(name);
            how.rows = stripRows(name);
            place(p, name, 45 + 63 * c + (r % 2 ? 31.5 : 0), top - 31.5 - kRowPitch * r, how);
        }
    }
    place(p, "push_down.png", 360, top, 0.5, 0.3211);
    // Aiming dots.
    for (int i = 1; i <= 8; ++i)
        place(p, "circle.png", 360 + i * 60 * std::cos(1.2), 200 + i * 60 * std::sin(1.2), 0.5, 0.5,
              1 - i * 0.07);
    place(p, "game_cap.png", 0, 0, 0, 0);
    Placed line;
    line.rows = 3;
    place(p, "deadline.png", 360, 305, line);
    place(p, "cursor.png", 40 + 200, 305, 0, 0.5);
    place(p, "ball_3.png", 360, 70);
    Placed current;
    // The aim is 1.2 radians, about 68.8 degrees, counted from the right, so an upright picture
    // has to tilt 21.2 degrees clockwise to follow it.
    current.rotation = 90 - 1.2 * 180 / M_PI;
    place(p, "ball_2.png", 360 + 130 * std::cos(1.2), 70 + 130 * std::sin(1.2), current);
    Placed launcher;
    // The frame turns about the socket, 23.75 % up from its bottom edge, so the cradle swings
    // round to the current bubble 130 away.
    launcher.anchorY = 0.2375;
    launcher.columns = launcher.rows = 2;
    launcher.rotation = 90 - 1.2 * 180 / M_PI;
    place(p, "battery.png", 360, 70, launcher);
    place(p, "game_front_bg.png", 0, 239, 0, 0);
    label(p, "number.png", "120", 575, 1059, 0.5, 0.6);
    label(p, "number.png", world == 1 ? "1" : "61", 148, 1059, 0.5, 0.6);
    label(p, "number.png", "12340", 360, 1086, 0.5, 0.6);
    place(p, "btn_pause.png", 660, 1125, 0.5, 0.5, 1.4);
    for (double y : {70.0, 140.0, 210.0})
        place(p, "btn_exchange.png", 360, y);
    place(p, "push_up.png", 62, 38);
    label(p, "number.png", "30", 62, 19, 0.5, 0.6);
    place(p, "aim_at.png", 207, 41);
    label(p, "number.png", "50", 207, 19, 0.5, 0.6);
    if (world == 2) {
        Placed gauge;
        gauge.rotation = -29;
        place(p, "progress_background.png", 645, 54, gauge);
        place(p, "progress_mid.png", 645, 54, gauge);
        place(p, "progress_front.png", 645, 54, gauge);
    }
    // A combo caption with its number and bonus.
    double cw = frameWidth("combo.png"), ch = frameHeight("combo.png");
    place(p, "combo.png", 360, 740);
    label(p, "combo_text.png", "3", 360 - cw / 2 + cw + 20, 740 - ch / 2 + ch * 0.5, 0, 1);
    label(p, "combo_text.png", ":60", 360 - cw / 2 + cw * 0.5 + 10, 740 - ch / 2 - 40, 0.5, 1);
    label(p, "score_number.png", "200", 300, 640, 0.5, 0.9);
}

void Mockups::winDialog(Painter& p) {
    game(p, 1);
    dim(p, 0.5);
    double w = frameWidth("winbg.png"), h = frameHeight("winbg.png");
    double ox = 360 - w / 2, oy = 690 - h / 2;
    place(p, "winbg.png", 360, 690);
    label(p, "number.png", "12340", ox + 248, oy + 409, 0, 0.8);
    // The bonus follows the five digits of the score, 32 for each at this scale; a longer score
    // needs a larger offset.
    label(p, "number.png", "+80", ox + 248 + 5 * 32, oy + 409, 0, 0.8);
    label(p, "number.png", "15200", ox + 248, oy + 359, 0, 0.8);
    for (int i = 0; i < 3; ++i)
        place(p, "win_star_bg.png", 210 + 150 * i, 660);
    for (int i = 0; i < 2; ++i)
        place(p, "win_star.png", 210 + 150 * i, 660);
    place(p, "btn_home.png", ox + 114, oy + 133);
    place(p, "btn_replay.png", ox + 280, oy + 133);
    place(p, "btn_next.png", ox + 447, oy + 133);
}

void Mockups::pauseDialog(Painter& p) {
    game(p, 2);
    // The divisor is a double: 150 / 255 in integers would be 0 and dim nothing.
    dim(p, 150 / 255.0);
    double w = frameWidth("pausebg.png"), h = frameHeight("pausebg.png");
    double ox = 360 - w / 2, oy = 690 - h / 2;
    place(p, "pausebg.png", 360, 690);
    place(p, "on.png", ox + 410, oy + 249);
    place(p, "off.png", ox + 211, oy + 249);
    place(p, "btn_home.png", ox + 115, oy + 113);
    place(p, "btn_resume.png", ox + 280, oy + 113);
    place(p, "btn_replay.png", ox + 445, oy + 113);
}

void Mockups::failDialog(Painter& p) {
    game(p, 1);
    dim(p, 0.5);
    double w = frameWidth("failbg.png"), h = frameHeight("failbg.png");
    double ox = 360 - w / 2, oy = 690 - h / 2;
    place(p, "failbg.png", 360, 690);
    label(p, "number.png", "8120", ox + 350, oy + 250, 0, 0.8);
    place(p, "btn_home.png", ox + 184, oy + 124);
    place(p, "btn_replay.png", ox + 386, oy + 124);
}

void Mockups::reviveOffer(Painter& p) {
    game(p, 2);
    double w = frameWidth("saveme_dialog.png"), h = frameHeight("saveme_dialog.png");
    double ox = 360 - w / 2, oy = 740 - h / 2;
    place(p, "saveme_dialog.png", 360, 740);
    label(p, "number.png", ";100", ox + 290, oy + 130, 1, 1);
    place(p, "progress_bg.png", ox + 138, oy + 74, 0, 0.5);
    // The bar at 60 % of its countdown.
    cairo_save(p.cr());
    // Cuts the bar off rather than squeezing it. The strip spans the full height, so cairo's
    // downward y makes no difference here.
    cairo_rectangle(p.cr(), ox + 138, 0, frameWidth("prog_bar.png") * 0.6, kScreenHeight);
    cairo_clip(p.cr());
    place(p, "prog_bar.png", ox + 138, oy + 74, 0, 0.5);
    cairo_restore(p.cr());
}

void Mockups::mainMenu(Painter& p) {
    place(p, "loading.png", 0, 0, 0, 0);
    const double bubbles[][3] = {
        {103, 180, 0.5}, {289, 420, 0.7}, {562, 330, 0.6}, {43, 700, 0.9}, {650, 900, 1.0}};
    for (const auto& b : bubbles)
        place(p, "pp.png", b[0], b[1], 0.5, 0.5, b[2]);
    place(p, "bubble_title.png", 360, 1100);
    place(p, "world_1.png", 387, 760);
    place(p, "world_2.png", 612, 535);
    place(p, "sound_enable.png", 123, 609);
    place(p, "setings.png", 344, 469);
    place(p, "btn_game_center.png", 98, 331);
    place(p, "btn_share.png", 312, 213);
    place(p, "btn_rating.png", 581, 248);
}

void Mockups::levelList(Painter& p) {
    place(p, "loading.png", 0, 0, 0, 0);
    const char* stars[] = {"level_progress_star_3.png", "level_progress_star_2.png",
                           "level_progress_star_1.png"};
    for (int i = 0; i < 9; ++i) {
        // Rows hang from the top of a view 1050 high that starts at y 100: the first cell begins
        // at 1033, the ninth at 97.
        double cellY = 100 + 1050 - 117 * (i + 1);
        double px = 20 + 339, py = cellY + 58;
        bool unlocked = i < 4;
        place(p, unlocked ? "level_item_enable_bg.png" : "level_item_disable_bg.png", px, py);
        double ox = px - frameWidth("level_item_enable_bg.png") / 2,
               oy = py - frameHeight("level_item_enable_bg.png") / 2;
        if (unlocked)
            label(p, "number.png", std::to_string(i + 1), ox + 66, oy + 61, 0.5, 0.7);
        label(p, "number.png", unlocked ? std::to_string(15200 - i * 1300) : "0", ox + 290, oy + 45, 0.5,
              0.8);
        place(p, unlocked && i < 3 ? stars[i] : "level_progress_star_0.png", ox + 510, oy + 58, 0, 0.5);
    }
    place(p, "level_title.png", 360, 1265, 0.5, 1);
    place(p, "test_back.png", 50, 1210);
    Placed track;
    track.anchorY = 1;
    // Stretches the picture to 12 x 1050; anchored by its top at 1150 it covers the view's whole
    // height.
    track.scaleX = 12 / frameWidth("table_scorebarbg.png");
    track.scaleY = 1050 / frameHeight("table_scorebarbg.png");
    place(p, "table_scorebarbg.png", 705, 1150, track);
    Placed thumb;
    thumb.anchorY = 1;
    thumb.scaleX = 1.1;
    thumb.scaleY = 2;
    place(p, "table_bar.png", 705, 1150, thumb);
}

void Mockups::helpPage(Painter& p) {
    place(p, "loading.png", 0, 0, 0, 0);
    // The description column starts with the key section's title at y 850 in a view at y 100.
    double y = 950;
    place(p, "key.png", 360, y);
    // The column is laid out downwards: half the picture above, half a 63 wide bubble and a gap of
    // 20. A title 60 high gives 868.5.
    double subject = y - frameHeight("key.png") / 2 - 31.5 - 20;
    Placed key;
    key.columns = 4;
    key.rows = 3;
    place(p, "ball_key.png", 360, subject, key);
    place(p, "help_cap.png", 360, subject);
    double desc = subject - 31.5 - frameHeight("key_desc.png") / 2 - 20;
    place(p, "key_desc.png", 360, desc);
    double next = desc - frameHeight("key_desc.png") / 2 - frameHeight("fill.png") / 2 - 70;
    place(p, "fill.png", 360, next);
    double row = next - frameHeight("fill.png") / 2 - 31.5 - 20;
    for (int i = 0; i < 7; ++i) {
        place(p, "ball_fill_" + std::to_string(i + 1) + ".png", 360 + (i - 3) * 75, row);
        place(p, "fill_ball_hat.png", 360 + (i - 3) * 75, row);
        place(p, "help_cap.png", 360 + (i - 3) * 75, row);
    }
    place(p, "fill_desc.png", 360, row - 31.5 - frameHeight("fill_desc.png") / 2 - 20);
    place(p, "help_title.png", 360, 1280, 0.5, 1);
    place(p, "test_back.png", 83, 1168);
    place(p, "play.png", 570, 50);
}

// The screens share this object's rendered frames, so a picture used on several of them is drawn
// only once; the result keeps the call order.
std::vector<std::pair<std::string, Surface>> Mockups::screens() {
    std::vector<std::pair<std::string, Surface>> out;
    auto screen = [&](const std::string& name, auto draw) {
        Surface s(720, 1280);
        Painter p(s);
        draw(p);
        out.emplace_back(name, std::move(s));
    };
    screen("game, world 1", [&](Painter& p) { game(p, 1); });
    screen("win dialog", [&](Painter& p) { winDialog(p); });
    screen("fail dialog", [&](Painter& p) { failDialog(p); });
    screen("pause dialog, world 2", [&](Painter& p) { pauseDialog(p); });
    screen("revive offer, world 2", [&](Painter& p) { reviveOffer(p); });
    screen("main menu", [&](Painter& p) { mainMenu(p); });
    screen("level list", [&](Painter& p) { levelList(p); });
    screen("help before level 1", [&](Painter& p) { helpPage(p); });
    return out;
}

} // namespace assets
