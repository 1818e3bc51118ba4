// Res: the device language and the five name catalogues.
#include "resources/Res.h"

#include "engine/director/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Language.h"
#include "resources/AtlasFiles.h"

// Fills five global catalogues with image file names, so that other code can refer to an image by
// a field instead of a string. The catalogues are plain globals and hold no names until initRes
// has run, so it must come before the first use of any of them. The Res object itself keeps only
// the language, read when it is first asked for; the names do not depend on it.
TYPE_PUB PUB;
TYPE_INGAMES INGAMES;
TYPE_OUTGAMES OUTGAMES;
TYPE_HELP HELP;
TYPE_LBL LBL;

namespace {
// Tests run without an application object; the device language is the same answer then.
int currentLanguage() {
    engine::Application* app = engine::Application::getInstance();
    return app ? app->getCurrentLanguage() : engine::deviceLanguage();
}
} // namespace

// The language is read once, as the object is built, so this value does not follow a later change
// of the device setting.
Res::Res() : language(currentLanguage()) {}

Res* Res::getInstance() {
    // Built on the first call and never deleted, so the pointer stays valid until the program
    // ends, even for code that runs during shutdown.
    static Res* instance = new Res();
    return instance;
}

// Each init call below fills a catalogue of its own and reads none of the others, so their order
// is free. A new catalogue needs its global above and its call here.
void Res::initRes() {
    // The label images are given as bare names such as "number.png" and are found through this
    // path. The atlas paths in AtlasFiles.h spell out "images/" themselves.
    engine::Files::instance().setSearchPaths({"images"});
    initPublicRes();
    initInGamesRes();
    initOutGamesRes();
    initLabelRes();
    initHelpRes();
}

// Here and in the three functions like it, a field has the name of its image without ".png".
// Nothing checks that the image exists, so a mistyped name goes unnoticed here and shows only
// where it is used.
void Res::initPublicRes() {
    // These five are numbered from 0, unlike the balls below, which start at 1.
    PUB.iap_item0 = "iap_item0.png";
    PUB.iap_item1 = "iap_item1.png";
    PUB.iap_item2 = "iap_item2.png";
    PUB.iap_item3 = "iap_item3.png";
    PUB.iap_item4 = "iap_item4.png";
    PUB.progress_bg = "progress_bg.png";
    PUB.progress = "progress.png";
    PUB.shop_close = "shop_close.png";
    PUB.shop_dialog_bg = "shop_dialog_bg.png";
    PUB.fill_ball_hat = "fill_ball_hat.png";
    PUB.ball_colorful = "ball_colorful.png";
    PUB.aim_at = "aim_at.png";
    PUB.ball_rocket = "ball_rocket.png";
    PUB.ball_move = "ball_move.png";
    PUB.ball_bomb = "ball_bomb.png";
    PUB.ball_trap = "ball_trap.png";
    PUB.ball_arrow = "ball_arrow.png";
    // The fill and liquid images run from 1 to 7, as do ball_1 to ball_7 and their dismiss images
    // in initInGamesRes. Each number is a field of its own, not an array element, so an eighth
    // would need a new field in all four sets.
    PUB.ball_fill_1 = "ball_fill_1.png";
    PUB.ball_fill_2 = "ball_fill_2.png";
    PUB.ball_fill_3 = "ball_fill_3.png";
    PUB.ball_fill_4 = "ball_fill_4.png";
    PUB.ball_fill_5 = "ball_fill_5.png";
    PUB.ball_fill_6 = "ball_fill_6.png";
    PUB.ball_fill_7 = "ball_fill_7.png";
    PUB.ball_liquid_1 = "ball_liquid_1.png";
    PUB.ball_liquid_2 = "ball_liquid_2.png";
    PUB.ball_liquid_3 = "ball_liquid_3.png";
    PUB.ball_liquid_4 = "ball_liquid_4.png";
    PUB.ball_liquid_5 = "ball_liquid_5.png";
    PUB.ball_liquid_6 = "ball_liquid_6.png";
    PUB.ball_liquid_7 = "ball_liquid_7.png";
    PUB.ball_stone = "ball_stone.png";
    PUB.ball_magic = "ball_magic.png";
    PUB.push_up = "push_up.png";
    PUB.ball_key = "ball_key.png";
    PUB.prog_bar = "prog_bar.png";
    PUB.coin = "coin.png";
}

// Fills INGAMES only; several ball images, such as the stone, bomb and rocket, are in PUB instead.
void Res::initInGamesRes() {
    INGAMES.aim_at_unable = "aim_at_unable.png";
    INGAMES.btn_home = "btn_home.png";
    INGAMES.btn_next = "btn_next.png";
    INGAMES.btn_replay = "btn_replay.png";
    INGAMES.btn_resume = "btn_resume.png";
    INGAMES.arrow_appearance = "arrow_appearance.png";
    // Each numbered ball has two images, the ball and its `_dismiss` partner, and ball_air follows
    // the same pattern. They are added in pairs.
    INGAMES.ball_1_dismiss = "ball_1_dismiss.png";
    INGAMES.ball_1 = "ball_1.png";
    INGAMES.ball_2_dismiss = "ball_2_dismiss.png";
    INGAMES.ball_2 = "ball_2.png";
    INGAMES.ball_3_dismiss = "ball_3_dismiss.png";
    INGAMES.ball_3 = "ball_3.png";
    INGAMES.ball_4_dismiss = "ball_4_dismiss.png";
    INGAMES.ball_4 = "ball_4.png";
    INGAMES.ball_5_dismiss = "ball_5_dismiss.png";
    INGAMES.ball_5 = "ball_5.png";
    INGAMES.ball_6_dismiss = "ball_6_dismiss.png";
    INGAMES.ball_6 = "ball_6.png";
    INGAMES.ball_7_dismiss = "ball_7_dismiss.png";
    INGAMES.ball_7 = "ball_7.png";
    INGAMES.ball_air_dismiss = "ball_air_dismiss.png";
    INGAMES.ball_air = "ball_air.png";
    INGAMES.ball_coin = "ball_coin.png";
    INGAMES.battery = "battery.png";
    INGAMES.bomb_ball_animation = "bomb_ball_animation.png";
    INGAMES.btn_exchange = "btn_exchange.png";
    INGAMES.btn_pause = "btn_pause.png";
    INGAMES.circle = "circle.png";
    INGAMES.combo = "combo.png";
    INGAMES.cursor = "cursor.png";
    INGAMES.deadline = "deadline.png";
    INGAMES.failbg = "failbg.png";
    INGAMES.game_cap = "game_cap.png";
    INGAMES.game_front_bg = "game_front_bg.png";
    INGAMES.go = "go.png";
    INGAMES.key_animation = "key_animation.png";
    INGAMES.magic_animation = "magic_animation.png";
    INGAMES.magic_position = "magic_position.png";
    INGAMES.off = "off.png";
    INGAMES.on = "on.png";
    INGAMES.pausebg = "pausebg.png";
    INGAMES.progress_background = "progress_background.png";
    INGAMES.progress_front = "progress_front.png";
    INGAMES.progress_mid = "progress_mid.png";
    INGAMES.push_animation = "push_animation.png";
    INGAMES.push_down_bg = "push_down_bg.png";
    INGAMES.push_down = "push_down.png";
    INGAMES.ready = "ready.png";
    INGAMES.rocket_animation = "rocket_animation.png";
    INGAMES.rocket_appearance = "rocket_appearance.png";
    INGAMES.saveme_dialog = "saveme_dialog.png";
    INGAMES.win_star_bg = "win_star_bg.png";
    INGAMES.win_star = "win_star.png";
    INGAMES.winbg = "winbg.png";
    INGAMES.worldbg1 = "worldbg1.png";
}

// Several entries come in pairs for two states of one control: `_clicked` beside the plain name,
// `_unable` beside achieve_btn, and `_disable` beside `_enable` for music and sound.
void Res::initOutGamesRes() {
    OUTGAMES.achieve_btn_unable = "achieve_btn_unable.png";
    OUTGAMES.achieve_btn = "achieve_btn.png";
    OUTGAMES.achieve_lock_bg = "achieve_lock_bg.png";
    OUTGAMES.achieve_ok = "achieve_ok.png";
    OUTGAMES.achieve_unlock_bg = "achieve_unlock_bg.png";
    OUTGAMES.achievement_title = "achievement_title.png";
    OUTGAMES.btn_achieve = "btn_achieve.png";
    OUTGAMES.btn_game_center = "btn_game_center.png";
    OUTGAMES.btn_help = "btn_help.png";
    OUTGAMES.btn_rating = "btn_rating.png";
    OUTGAMES.btn_share = "btn_share.png";
    OUTGAMES.bubble_title = "bubble_title.png";
    OUTGAMES.level_item_disable_bg = "level_item_disable_bg.png";
    OUTGAMES.level_item_enable_bg = "level_item_enable_bg.png";
    // Numbered from 0 to 3, so there is an image for no stars as well as for one, two and three.
    OUTGAMES.level_progress_star_0 = "level_progress_star_0.png";
    OUTGAMES.level_progress_star_1 = "level_progress_star_1.png";
    OUTGAMES.level_progress_star_2 = "level_progress_star_2.png";
    OUTGAMES.level_progress_star_3 = "level_progress_star_3.png";
    OUTGAMES.level_title = "level_title.png";
    OUTGAMES.main_bg = "main_bg.png";
    OUTGAMES.more_games_clicked = "more_games_clicked.png";
    OUTGAMES.more_games = "more_games.png";
    OUTGAMES.music_disable = "music_disable.png";
    OUTGAMES.music_enable = "music_enable.png";
    OUTGAMES.pp = "pp.png";
    // The spelling "setings" is part of the image name. Correcting it in the string alone would
    // break the match with the image, and correcting the field would break the code that uses it.
    OUTGAMES.setings_clicked = "setings_clicked.png";
    OUTGAMES.setings = "setings.png";
    OUTGAMES.shop = "shop.png";
    OUTGAMES.sound_disable = "sound_disable.png";
    OUTGAMES.sound_enable = "sound_enable.png";
    OUTGAMES.table_bar = "table_bar.png";
    OUTGAMES.table_scorebarbg = "table_scorebarbg.png";
    OUTGAMES.test_back = "test_back.png";
    OUTGAMES.world_1_clicked = "world_1_clicked.png";
    OUTGAMES.world_1 = "world_1.png";
    OUTGAMES.world_2_clicked = "world_2_clicked.png";
    OUTGAMES.world_2 = "world_2.png";
    OUTGAMES.setting_back = "setting_back.png";
}

// Apart from help_cap and help_title the entries come in twos: an image and the one that describes
// it, named with `_desc`.
void Res::initHelpRes() {
    HELP.aim_desc = "aim_desc.png";
    HELP.aim = "aim.png";
    // The one description that ends in `_des`, in the field and in the file name alike, so a name
    // built by adding "_desc" would miss it.
    HELP.arrow_des = "arrow_des.png";
    HELP.arrow = "arrow.png";
    HELP.bomb_desc = "bomb_desc.png";
    HELP.bomb = "bomb.png";
    HELP.color_desc = "color_desc.png";
    HELP.color = "color.png";
    HELP.fill_desc = "fill_desc.png";
    HELP.fill = "fill.png";
    HELP.help_cap = "help_cap.png";
    HELP.key_desc = "key_desc.png";
    HELP.key = "key.png";
    HELP.lighting_desc = "lighting_desc.png";
    HELP.lighting = "lighting.png";
    HELP.liquid_desc = "liquid_desc.png";
    HELP.liquid = "liquid.png";
    HELP.magic_desc = "magic_desc.png";
    HELP.magic = "magic.png";
    HELP.move_desc = "move_desc.png";
    HELP.move = "move.png";
    HELP.pushup_desc = "pushup_desc.png";
    HELP.pushup = "pushup.png";
    HELP.stone_desc = "stone_desc.png";
    HELP.stone = "stone.png";
    HELP.trap_desc = "trap_desc.png";
    HELP.trap = "trap.png";
    HELP.help_title = "help_title.png";
}

// The only catalogue whose names come from constants in AtlasFiles.h; change them there, not here.
void Res::initLabelRes() {
    LBL.number = kNumberImage;
    LBL.score_number = kScoreNumberImage;
    LBL.combo_text = kComboTextImage;
}
