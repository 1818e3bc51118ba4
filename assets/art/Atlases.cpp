// The frames of each atlas: names, sizes, strip grids and what each draws.
#include "art/Atlases.h"

#include <string>

#include "art/BubbleArt.h"
#include "art/EffectArt.h"
#include "art/ScreenArt.h"
#include "art/UiArt.h"

namespace assets {

namespace {

// Describes the game's texture atlases as data: for each one a path and a list of frames, each
// with a file name, a cell size, a strip grid and a callback that draws one cell. Nothing is
// painted while the lists are built; the callbacks run later, when a frame is rendered, so they
// hold copies of the loop values and texts they need. Many sizes are written twice, once for the
// frame and once for the drawing call, and the two have to agree or the picture no longer fits its
// cell. The small helpers below cover the repeated cases of bubbles and round buttons.
constexpr int kBubble = 63;
// Burst cells are 33 pixels larger each way than a bubble, which gives the burst room beyond the
// bubble's own outline.
constexpr int kBurstCell = 96;
// The prop buttons' price labels sit at y 19 on the screen; the buttons are centred at y 38 (push-up)
// and y 41 (aim), 84 px tall, so the labels fall these many pixels below each frame's top.
constexpr double kPushUpPriceRow = 42 + 38 - 19;
// The screen's y grows upwards and the frame's downwards. Half of 84 is 42, so the aim button's
// top is at 41 + 42 = 83 and its label lies 83 - 19 = 64 pixels below that; the push-up row comes
// to 61 in the same way. A new button height or position means new numbers here.
constexpr double kAimPriceRow = 42 + 41 - 19;

// Puts the number between the two parts without padding: "ball_", 3 and "_dismiss.png" give
// ball_3_dismiss.png.
std::string numbered(const char* prefix, int k, const char* suffix) {
    return prefix + std::to_string(k) + suffix;
}

// Takes a plain function pointer, so it suits drawings that need nothing but the painter. Those
// with a colour number go through still() and a lambda that holds the number.
FrameRecipe bubble(std::string name, void (*draw)(Painter&)) {
    return still(std::move(name), kBubble, kBubble, draw);
}

// The draw function gets the cell's index and the number of cells. A grid of 5 x 2 calls for
// indices 0 to 9 of 10 and makes a picture of 315 x 126.
FrameRecipe bubbleStrip(std::string name, int columns, int rows, void (*draw)(Painter&, int, int)) {
    return strip(std::move(name), kBubble, kBubble, columns, rows, draw);
}

FrameRecipe roundButton(std::string name, int size, Icon icon, ButtonStyle style, std::string caption = "",
                        bool struck = false) {
    // Everything is captured by value, since the parameters, the caption among them, are gone by
    // the time the button is drawn. The one size serves both the square cell and the drawing.
    return still(std::move(name), size, size,
                 [=](Painter& p) { UiArt::roundIconButton(p, size, icon, style, caption, struck); });
}

} // namespace

// Makes a fresh list on each call, for the build as well as for the contact sheet. An atlas that
// is not listed here is neither written nor shown there.
std::vector<AtlasRecipe> Atlases::all() {
    return {publicAtlas(), inGamesSingle(),   inGamesTiled(), inGamesEnglish(),
            outGames(),    outGamesButtons(), help()};
}

// The path has no extension, as the atlas is written as a pair of files that share it. The frame
// list starts empty and is filled below.
AtlasRecipe Atlases::publicAtlas() {
    AtlasRecipe a{"images/public/public", {}};
    // Each row is a coin amount and a pile count, and the row's index becomes the file number: row
    // 2 makes iap_item2.png with 800 coins and 3 piles. Reordering the rows would therefore change
    // which file shows which pack.
    const int packs[5][2] = {{100, 1}, {300, 2}, {800, 3}, {2000, 4}, {5000, 5}};
    for (int i = 0; i < 5; ++i) {
        int coins = packs[i][0], piles = packs[i][1];
        a.frames.push_back(still(numbered("iap_item", i, ".png"), 160, 160,
                                 [=](Painter& p) { UiArt::coinPack(p, 160, coins, piles); }));
    }
    // The back of the bar has the same 216 x 24 cell as progress.png and prog_bar.png, so a fill
    // laid over it needs no offset. The colours are left at their defaults because no fill is
    // asked for.
    a.frames.push_back(
        still("progress_bg.png", 216, 24, [](Painter& p) { EffectArt::bar(p, 216, 24, false, {}, {}); }));
    a.frames.push_back(still("progress.png", 216, 24, [](Painter& p) {
        EffectArt::bar(p, 216, 24, true, Color::hex(0x69F0AE), Color::hex(0x00A86B));
    }));
    a.frames.push_back(still("shop_close.png", 64, 64, [](Painter& p) {
        UiArt::roundIconButton(p, 64, Icon::Close, ButtonStyle::Primary);
    }));
    a.frames.push_back(
        still("shop_dialog_bg.png", 560, 700, [](Painter& p) { UiArt::shopPanel(p, 560, 700); }));
    a.frames.push_back(bubble("fill_ball_hat.png", BubbleArt::fillHat));
    a.frames.push_back(bubble("ball_colorful.png", BubbleArt::colourful));
    // Its counterpart aim_at_unable.png is in the in_games_single atlas. Both use the same cell
    // and price row, so the label's place fits either picture; change them together.
    a.frames.push_back(still("aim_at.png", 96, 84, [](Painter& p) {
        UiArt::propButton(p, 96, 84, Icon::Aim, true, kAimPriceRow);
    }));
    a.frames.push_back(bubbleStrip("ball_rocket.png", 5, 1, BubbleArt::rocket));
    a.frames.push_back(bubble("ball_move.png", BubbleArt::move));
    a.frames.push_back(bubbleStrip("ball_bomb.png", 5, 2, BubbleArt::bomb));
    // Four columns here, where the rocket and the bomb have five: 4 x 2 gives 8 cells in a picture
    // of 252 x 126.
    a.frames.push_back(bubbleStrip("ball_trap.png", 4, 2, BubbleArt::trap));
    a.frames.push_back(bubble("ball_arrow.png", BubbleArt::arrow));
    // Colours run from 1 to 7, and the colour is also the number in the file name. k is captured
    // by value, because the loop variable no longer exists when the frame is drawn.
    for (int k = 1; k <= 7; ++k) {
        a.frames.push_back(still(numbered("ball_fill_", k, ".png"), kBubble, kBubble,
                                 [k](Painter& p) { BubbleArt::fill(p, k); }));
    }
    for (int k = 1; k <= 7; ++k) {
        a.frames.push_back(still(numbered("ball_liquid_", k, ".png"), kBubble, kBubble,
                                 [k](Painter& p) { BubbleArt::liquid(p, k); }));
    }
    a.frames.push_back(bubble("ball_stone.png", BubbleArt::stone));
    a.frames.push_back(bubble("ball_magic.png", BubbleArt::magic));
    a.frames.push_back(still("push_up.png", 96, 84, [](Painter& p) {
        UiArt::propButton(p, 96, 84, Icon::PushUp, true, kPushUpPriceRow);
    }));
    // The longest strip of this atlas, 4 x 3 = 12 cells, drawn row by row into 252 x 189 pixels.
    a.frames.push_back(bubbleStrip("ball_key.png", 4, 3, BubbleArt::key));
    a.frames.push_back(still("prog_bar.png", 216, 24, [](Painter& p) {
        EffectArt::bar(p, 216, 24, true, Color::hex(0xFFD54A), Color::hex(0xFF7A1A));
    }));
    // The coin's centre, 22, is half of the 44-pixel cell and has to move with it.
    a.frames.push_back(still("coin.png", 44, 44, [](Painter& p) { Looks::coin(p, 22, 22, 20); }));
    return a;
}

// Holds the board's bubbles, their bursts, the effect strips and the pieces around the board. For
// the launcher, the pivot is passed as its distance from the top of the cell: 240 - 57 = 183.
AtlasRecipe Atlases::inGamesSingle() {
    AtlasRecipe a{"images/in_games/in_games_single", {}};
    // Each colour adds two frames, the resting bubble and its burst, so the seven colours make 14
    // frames.
    for (int k = 1; k <= 7; ++k) {
        a.frames.push_back(still(numbered("ball_", k, ".png"), kBubble, kBubble,
                                 [k](Painter& p) { BubbleArt::plain(p, k); }));
        // 4 x 2 cells give the 8 frames of the burst, in a picture of 384 x 192. The cell size
        // goes to the drawing too, as it is not the usual 63.
        a.frames.push_back(
            strip(numbered("ball_", k, "_dismiss.png"), kBurstCell, kBurstCell, 4, 2,
                  [k](Painter& p, int i, int n) { BubbleArt::burst(p, k, kBurstCell, i, n); }));
    }
    // Uses the same cell and grid as the coloured bursts, so the strip divides in the same way.
    a.frames.push_back(strip("ball_air_dismiss.png", kBurstCell, kBurstCell, 4, 2,
                             [](Painter& p, int i, int n) { BubbleArt::airBurst(p, kBurstCell, i, n); }));
    a.frames.push_back(bubble("ball_air.png", BubbleArt::air));
    a.frames.push_back(bubble("ball_coin.png", BubbleArt::coin));
    // The two appearance strips differ in length: this one has 5 cells in one row, the rocket's
    // has 3 x 2 = 6.
    a.frames.push_back(bubbleStrip("arrow_appearance.png", 5, 1, BubbleArt::arrowAppearance));
    a.frames.push_back(bubbleStrip("rocket_appearance.png", 3, 2, BubbleArt::rocketAppearance));
    // Launcher cells: anchor (0.5, 0.2375) is the pivot, 57 of 240 above the bottom.
    a.frames.push_back(strip("battery.png", 140, 240, 2, 2,
                             [](Painter& p, int i, int n) { EffectArt::launcher(p, 140, 240, 183, i, n); }));
    // The blast is shown at scale 3: 110 x 3 covers the landing cell and two rings around it.
    a.frames.push_back(strip("bomb_ball_animation.png", 110, 110, 3, 3,
                             [](Painter& p, int i, int n) { EffectArt::bombBlast(p, 110, i, n); }));
    // The flame is shown at scale 2.5 from the launcher (y 200): 360 x 2.5 reaches past the ceiling.
    a.frames.push_back(strip("rocket_animation.png", 60, 360, 6, 1,
                             [](Painter& p, int i, int n) { EffectArt::rocketFlame(p, 60, 360, i, n); }));
    // Three cells side by side, each twice as tall as it is wide, make a picture of 120 x 80.
    a.frames.push_back(strip("magic_animation.png", 40, 80, 3, 1,
                             [](Painter& p, int i, int n) { EffectArt::magicStreak(p, 40, 80, i, n); }));
    a.frames.push_back(strip("magic_position.png", 80, 80, 4, 2,
                             [](Painter& p, int i, int n) { EffectArt::magicRune(p, 80, i, n); }));
    a.frames.push_back(
        still("push_animation.png", 120, 64, [](Painter& p) { EffectArt::pushChevron(p, 120, 64); }));
    // 48 across: 30 pixels at full scale in a 450 x 800 window (the first dots sit under the deck), 12
    // where the far dots shrink.
    a.frames.push_back(still("circle.png", 48, 48, [](Painter& p) { EffectArt::dot(p, 48); }));
    // The cells are stacked in one column, which keeps the picture at 640 x 108; side by side they
    // would be 1920 wide. The drawing picks its look from the index alone, so the count is left
    // unnamed.
    a.frames.push_back(strip("deadline.png", 640, 36, 1, 3,
                             [](Painter& p, int i, int) { EffectArt::deadline(p, 640, 36, i); }));
    a.frames.push_back(still("cursor.png", 40, 28, [](Painter& p) { EffectArt::cursor(p, 40, 28); }));
    a.frames.push_back(still("key_animation.png", 72, 72, [](Painter& p) { EffectArt::keyGlow(p, 72); }));
    // The gauge is made of three layers, back, mid and front. All have the same 150 x 30 cell so
    // that they line up when stacked.
    a.frames.push_back(
        still("progress_background.png", 150, 30, [](Painter& p) { EffectArt::gaugeBack(p, 150, 30); }));
    a.frames.push_back(
        still("progress_mid.png", 150, 30, [](Painter& p) { EffectArt::gaugeFill(p, 150, 30); }));
    a.frames.push_back(
        still("progress_front.png", 150, 30, [](Painter& p) { EffectArt::gaugeFront(p, 150, 30); }));
    a.frames.push_back(
        still("push_down.png", 720, 56, [](Painter& p) { ScreenArt::ceilingBar(p, 720, 56); }));
    // The false in this call is the only difference from the drawing of aim_at.png.
    a.frames.push_back(still("aim_at_unable.png", 96, 84, [](Painter& p) {
        UiArt::propButton(p, 96, 84, Icon::Aim, false, kAimPriceRow);
    }));
    a.frames.push_back(still("btn_pause.png", 56, 56, [](Painter& p) {
        UiArt::roundIconButton(p, 56, Icon::Pause, ButtonStyle::Secondary);
    }));
    // Three of these are stacked over the launcher as touch areas; the deck shows the swap marks.
    a.frames.push_back(still("btn_exchange.png", 126, 70, [](Painter& p) {
        // The shape leaves 2 pixels free on each side: 2 + 122 + 2 = 126 and 2 + 66 + 2 = 70. With
        // an alpha of 0 the fill leaves the frame transparent, so only its size matters to a touch
        // area.
        p.roundRect(2, 2, 122, 66, 30);
        p.fill(palette::kWhite.withAlpha(0.0));
    }));
    // The slot and the star have equal cells, so a star placed at the slot's position covers it
    // without an offset.
    a.frames.push_back(still("win_star_bg.png", 120, 120, [](Painter& p) { UiArt::starSlot(p, 120); }));
    a.frames.push_back(still("win_star.png", 120, 120, [](Painter& p) { UiArt::starBig(p, 120); }));
    // cap() is given no size, so the 720 x 1280 here has to match what it draws; anything beyond
    // the cell is clipped.
    a.frames.push_back(still("game_cap.png", 720, 1280, [](Painter& p) { ScreenArt::cap(p); }));
    return a;
}

// The large backgrounds of the playing screen, together with one small piece that is stretched
// when shown.
AtlasRecipe Atlases::inGamesTiled() {
    AtlasRecipe a{"images/in_games/in_games_tiled", {}};
    // playfieldSky() takes no size either, while the walls below are told theirs and are shorter,
    // 1041 instead of 1280.
    a.frames.push_back(still("worldbg1.png", 720, 1280, [](Painter& p) { ScreenArt::playfieldSky(p); }));
    a.frames.push_back(
        still("game_front_bg.png", 720, 1041, [](Painter& p) { ScreenArt::walls(p, 720, 1041); }));
    // Drawn at scale 36 above the ceiling bar: 20 x 36 = 720 wide.
    a.frames.push_back(
        still("push_down_bg.png", 20, 20, [](Painter& p) { ScreenArt::ceilingBackdrop(p, 20, 20); }));
    return a;
}

// Collects the in-game frames whose words are painted into the picture, with the dialog panels and
// their buttons. A change of wording means drawing the atlas again.
AtlasRecipe Atlases::inGamesEnglish() {
    AtlasRecipe a{"images/in_games/us/us_ingames", {}};
    // All four dialog buttons share one cell of 136 x 96, so they can stand in a row at equal
    // spacing. Home alone has the secondary style, which sets it apart from the buttons that carry
    // play forward.
    a.frames.push_back(still("btn_home.png", 136, 96, [](Painter& p) {
        UiArt::iconButton(p, 136, 96, Icon::Home, ButtonStyle::Secondary);
    }));
    a.frames.push_back(still("btn_next.png", 136, 96, [](Painter& p) {
        UiArt::iconButton(p, 136, 96, Icon::Next, ButtonStyle::Primary);
    }));
    a.frames.push_back(still("btn_replay.png", 136, 96, [](Painter& p) {
        UiArt::iconButton(p, 136, 96, Icon::Replay, ButtonStyle::Primary);
    }));
    a.frames.push_back(still("btn_resume.png", 136, 96, [](Painter& p) {
        UiArt::iconButton(p, 136, 96, Icon::Resume, ButtonStyle::Primary);
    }));
    a.frames.push_back(still("combo.png", 220, 72, [](Painter& p) {
        UiArt::caption(p, 220, 72, "COMBO", Color::hex(0xFF9800), 52);
    }));
    a.frames.push_back(still("ready.png", 440, 150, [](Painter& p) {
        UiArt::caption(p, 440, 150, "READY?", Color::hex(0x5AC8FA), 104);
    }));
    a.frames.push_back(still("go.png", 320, 150, [](Painter& p) {
        UiArt::caption(p, 320, 150, "GO!", Color::hex(0xFFB23E), 120);
    }));
    // Both states of the switch have the same cell, so changing the picture does not shift the
    // switch.
    a.frames.push_back(still("on.png", 150, 70, [](Painter& p) { UiArt::toggle(p, 150, 70, true); }));
    a.frames.push_back(still("off.png", 150, 70, [](Painter& p) { UiArt::toggle(p, 150, 70, false); }));
    // The win, fail and pause panels are all 560 wide and differ only in height; the revive offer
    // below is narrower, at 492.
    a.frames.push_back(still("winbg.png", 560, 600, [](Painter& p) { UiArt::winPanel(p, 560, 600); }));
    a.frames.push_back(still("failbg.png", 560, 460, [](Painter& p) { UiArt::failPanel(p, 560, 460); }));
    a.frames.push_back(still("pausebg.png", 560, 470, [](Painter& p) { UiArt::pausePanel(p, 560, 470); }));
    a.frames.push_back(
        still("saveme_dialog.png", 492, 260, [](Painter& p) { UiArt::reviveOffer(p, 492, 260); }));
    return a;
}

// Menu pieces such as list plates, star rows, scroll parts and round buttons. The buttons made
// here have no caption; those with one are in outGamesButtons().
AtlasRecipe Atlases::outGames() {
    AtlasRecipe a{"images/out_games/out_games", {}};
    // The last argument selects the state of the reward button: 0 here, 1 for achieve_btn.png, and
    // 2 for achieve_ok.png in outGamesButtons(). The three share one size so that they can replace
    // each other.
    a.frames.push_back(
        still("achieve_btn_unable.png", 150, 58, [](Painter& p) { UiArt::rewardButton(p, 150, 58, 0); }));
    a.frames.push_back(
        still("achieve_btn.png", 150, 58, [](Painter& p) { UiArt::rewardButton(p, 150, 58, 1); }));
    a.frames.push_back(
        still("achieve_lock_bg.png", 660, 105, [](Painter& p) { UiArt::achievePlate(p, 660, 105, false); }));
    a.frames.push_back(
        still("achieve_unlock_bg.png", 660, 105, [](Painter& p) { UiArt::achievePlate(p, 660, 105, true); }));
    // The disabled and enabled level plates have the size of the achievement plates, 660 x 105,
    // and differ from each other only in the flag.
    a.frames.push_back(still("level_item_disable_bg.png", 660, 105,
                             [](Painter& p) { UiArt::levelPlate(p, 660, 105, false); }));
    a.frames.push_back(still("level_item_enable_bg.png", 660, 105,
                             [](Painter& p) { UiArt::levelPlate(p, 660, 105, true); }));
    // Starts at 0 because a level without stars needs a picture as well, so there are four frames,
    // with the star count in the name.
    for (int n = 0; n <= 3; ++n) {
        a.frames.push_back(still(numbered("level_progress_star_", n, ".png"), 140, 48,
                                 [n](Painter& p) { UiArt::starRow(p, 140, 48, n); }));
    }
    a.frames.push_back(still("main_bg.png", 360, 640, [](Painter& p) {
        // The sky is laid out for 720 x 1280 and halved to fill the 360 x 640 cell, which takes a
        // quarter of the pixels. The scale must be set before drawing.
        p.scale(0.5, 0.5);
        Looks::sky(p, 720, 1280, 11);
    }));
    a.frames.push_back(still("pp.png", 63, 63, [](Painter& p) { BubbleArt::floating(p, 63); }));
    a.frames.push_back(still("table_bar.png", 10, 40, [](Painter& p) { UiArt::scrollThumb(p, 10, 40); }));
    a.frames.push_back(
        still("table_scorebarbg.png", 12, 64, [](Painter& p) { UiArt::scrollTrack(p, 12, 64); }));
    a.frames.push_back(roundButton("test_back.png", 80, Icon::Back, ButtonStyle::Secondary));
    a.frames.push_back(roundButton("sound_enable.png", 110, Icon::Speaker, ButtonStyle::Secondary));
    // The icon is the same as in the enabled picture; the disabled style and the final true make
    // the difference. The empty caption is there only to reach that last parameter.
    a.frames.push_back(roundButton("sound_disable.png", 110, Icon::Speaker, ButtonStyle::Disabled, "", true));
    a.frames.push_back(roundButton("music_enable.png", 110, Icon::Note, ButtonStyle::Secondary));
    a.frames.push_back(roundButton("music_disable.png", 110, Icon::Note, ButtonStyle::Disabled, "", true));
    return a;
}

// The menu's lettered buttons, titles and world cards. Captions are part of the pictures, as in
// inGamesEnglish().
AtlasRecipe Atlases::outGamesButtons() {
    AtlasRecipe a{"images/out_games/us/out_games_btn", {}};
    a.frames.push_back(
        still("achieve_ok.png", 150, 58, [](Painter& p) { UiArt::rewardButton(p, 150, 58, 2); }));
    a.frames.push_back(still("achievement_title.png", 460, 120,
                             [](Painter& p) { UiArt::banner(p, 460, 120, "ACHIEVEMENTS"); }));
    a.frames.push_back(roundButton("btn_achieve.png", 130, Icon::Trophy, ButtonStyle::Primary, "AWARDS"));
    a.frames.push_back(
        roundButton("btn_game_center.png", 110, Icon::Leaderboard, ButtonStyle::Secondary, "RANK"));
    a.frames.push_back(roundButton("btn_help.png", 130, Icon::Question, ButtonStyle::Primary, "HELP"));
    a.frames.push_back(roundButton("btn_rating.png", 110, Icon::Star, ButtonStyle::Secondary, "RATE"));
    a.frames.push_back(roundButton("btn_share.png", 110, Icon::Share, ButtonStyle::Secondary, "SHARE"));
    a.frames.push_back(
        still("bubble_title.png", 560, 200, [](Painter& p) { ScreenArt::title(p, 560, 200); }));
    a.frames.push_back(
        still("level_title.png", 420, 100, [](Painter& p) { UiArt::banner(p, 420, 100, "LEVELS"); }));
    a.frames.push_back(still("more_games.png", 220, 80, [](Painter& p) {
        UiArt::textButton(p, 220, 80, "MORE GAMES", ButtonStyle::Primary);
    }));
    // Only the style differs from the frame before. Text and size must stay equal, or the label
    // would jump when the button is pressed.
    a.frames.push_back(still("more_games_clicked.png", 220, 80, [](Painter& p) {
        UiArt::textButton(p, 220, 80, "MORE GAMES", ButtonStyle::Pressed);
    }));
    a.frames.push_back(roundButton("setings.png", 130, Icon::Gear, ButtonStyle::Primary, "SETTINGS"));
    a.frames.push_back(roundButton("setings_clicked.png", 130, Icon::Gear, ButtonStyle::Pressed, "SETTINGS"));
    a.frames.push_back(roundButton("shop.png", 110, Icon::Cart, ButtonStyle::Primary, "GAMES"));
    // world_1 opens game type 2 (the key mode), world_2 opens game type 1 (the classic mode).
    for (bool pressed : {false, true}) {
        // The loop adds both cards at rest first and then both pressed. The flag selects the file
        // name now and the look later, so it is captured by value.
        a.frames.push_back(
            still(pressed ? "world_1_clicked.png" : "world_1.png", 380, 270, [pressed](Painter& p) {
                UiArt::worldCard(p, 380, 270, "KEY HUNT",
                                 "The board sinks on its own:", "reach the key to win", true, pressed);
            }));
        a.frames.push_back(
            still(pressed ? "world_2_clicked.png" : "world_2.png", 210, 190, [pressed](Painter& p) {
                UiArt::worldCard(p, 210, 190, "CLASSIC", "Clear the board", "", false, pressed);
            }));
    }
    a.frames.push_back(roundButton("setting_back.png", 110, Icon::Back, ButtonStyle::Secondary, "BACK"));
    return a;
}

// Each section turns into two frames, a title banner and a plate with its description. The 13
// sections make 26 frames, and the cap and the page title bring the atlas to 28.
AtlasRecipe Atlases::help() {
    // title and desc are the file names of the two frames, while caption and lines hold the text
    // painted on them. The lines are broken by hand, so new text has to be split to suit the
    // 620-pixel plate.
    struct Section {
        const char* title;
        const char* caption;
        const char* desc;
        std::vector<std::string> lines;
    };
    // Prices, durations and row counts in these texts are painted into the pictures. When such a
    // rule changes in the game, its sentence has to be changed here too. Both file names are spelt
    // out because they follow no strict pattern: arrow_des.png lacks the c of the others.
    const std::vector<Section> sections = {
        {"key.png",
         "KEY BUBBLE",
         "key_desc.png",
         {"Reach a key bubble and the level is won.", "In Key Hunt it is the only way to win."}},
        {"bomb.png",
         "BOMB",
         "bomb_desc.png",
         {"Shoot a bomb into the board: it blasts", "away two rings of bubbles around it."}},
        {"fill.png",
         "PAINT BUBBLES",
         "fill_desc.png",
         {"A shot beside a paint bubble that bursts", "nothing is painted in the paint colour."}},
        {"trap.png",
         "TRAP",
         "trap_desc.png",
         {"A trap swallows a coloured shot and", "drags the board down. Rainbow or", "magic shots pop it."}},
        {"aim.png",
         "AIM ASSIST",
         "aim_desc.png",
         {"For 50 coins the aiming line shows", "the whole path, bounces included."}},
        {"pushup.png",
         "PUSH UP",
         "pushup_desc.png",
         {"For 30 coins the board is lifted", "back up by up to three rows."}},
        {"color.png",
         "RAINBOW BUBBLE",
         "color_desc.png",
         {"A rainbow bubble matches any colour", "and joins every group it touches."}},
        {"magic.png",
         "MAGIC BUBBLE",
         "magic_desc.png",
         {"Land next to a magic bubble and it", "strikes every bubble of that colour."}},
        {"lighting.png",
         "ROCKET",
         "lighting_desc.png",
         {"A rocket fires straight from the", "launcher and burns a wide lane."}},
        {"stone.png",
         "STONE",
         "stone_desc.png",
         {"Stones never match. Knock away what", "holds them, or blow them up."}},
        {"move.png",
         "PORTAL PAIR",
         "move_desc.png",
         {"A shot that touches one bubble of", "a pair comes out of the other one."}},
        {"liquid.png",
         "LIQUID BUBBLES",
         "liquid_desc.png",
         {"A shot that passes through liquid", "takes its colour and flies on."}},
        {"arrow.png",
         "ARROW",
         "arrow_des.png",
         {"For five seconds every shot is an", "arrow: it destroys the first bubble it hits."}},
    };
    AtlasRecipe a{"images/help/us/help", {}};
    for (const auto& s : sections) {
        // Copied into a string that the callback owns, since the sections are destroyed when this
        // function returns.
        std::string caption = s.caption;
        a.frames.push_back(
            still(s.title, 420, 64, [caption](Painter& p) { UiArt::banner(p, 420, 64, caption); }));
        // The lines are copied for the same reason; capturing s by reference would leave the
        // callback with a dead section.
        std::vector<std::string> lines = s.lines;
        // Two lines fit the 120-pixel plate and three need 150. At present only the trap has
        // three; a fourth line would still get 150, so this choice would have to grow with it.
        int height = lines.size() > 2 ? 150 : 120;
        a.frames.push_back(still(s.desc, 620, height,
                                 [lines, height](Painter& p) { UiArt::descPlate(p, 620, height, lines); }));
    }
    a.frames.push_back(still("help_cap.png", 74, 74, [](Painter& p) { UiArt::helpCap(p, 74); }));
    // Anchored at the top of the screen; its bottom rule ends exactly where the help column's view
    // begins (y 1050), so the clipped list meets the line instead of sliding over it.
    a.frames.push_back(still("help_title.png", 720, 230, [](Painter& p) {
        // This rectangle covers the whole frame and is the path that the gradient fills. It comes
        // first because everything after it is painted on top.
        cairo_rectangle(p.cr(), 0, 0, 720, 230);
        p.fillVertical(0, 230, {{0, Color::hex(0x141733)}, {1, Color::hex(0x23285A)}});
        // The rule takes the last 3 pixels, 227 to 230, so a new frame height has to be carried
        // over to this line and to the gradient.
        cairo_rectangle(p.cr(), 0, 227, 720, 3);
        p.fill(palette::kPanelBorder.withAlpha(0.8));
        // Keeps the shift below limited to the banner; without the restore, the basics line would
        // also move by 160 and 30.
        p.save();
        // Right of the general help's back button (x 43 to 123, y 72 to 152 here), clear of it.
        p.translate(160, 30);
        // After the shift the banner spans x 160 to 620 and y 30 to 126, which leaves 37 pixels
        // between it and the back button's right edge at 123.
        UiArt::banner(p, 460, 96, "HOW TO PLAY");
        p.restore();
        // The basics before the special bubbles, below the back button.
        UiArt::basicsLine(p, 180, 214);
    }));
    return a;
}

} // namespace assets
