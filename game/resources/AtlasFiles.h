// The texture atlases: each a frame list and the texture it is always loaded with.
#pragma once

// The constants come in pairs, and the two halves must stay together: the list holds frame
// rectangles that fit only its own texture. The same strings serve for loading and as keys for
// releasing, so a changed path has to be changed here, not at a call.
static const char* const kPublicPlist = "images/public/public.plist";
static const char* const kPublicTexture = "images/public/public.pvr.ccz";
static const char* const kOutGamesPlist = "images/out_games/out_games.plist";
static const char* const kOutGamesTexture = "images/out_games/out_games.pvr.ccz";
static const char* const kOutGamesBtnPlist = "images/out_games/us/out_games_btn.plist";
static const char* const kOutGamesBtnTexture = "images/out_games/us/out_games_btn.pvr.ccz";
// These two pairs are the ones CrossUtil::releaseGameRes drops from the caches together.
static const char* const kInGamesSinglePlist = "images/in_games/in_games_single.plist";
static const char* const kInGamesSingleTexture = "images/in_games/in_games_single.pvr.ccz";
static const char* const kInGamesTiledPlist = "images/in_games/in_games_tiled.plist";
static const char* const kInGamesTiledTexture = "images/in_games/in_games_tiled.pvr.ccz";
static const char* const kUsInGamesPlist = "images/in_games/us/us_ingames.plist";
static const char* const kUsInGamesTexture = "images/in_games/us/us_ingames.pvr.ccz";
static const char* const kHelpPlist = "images/help/us/help.plist";
static const char* const kHelpTexture = "images/help/us/help.pvr.ccz";

// Plain images no catalogue holds.
static const char* const kLoadingImage = "loading.png";

// The label images of `LBL`, found through the "images" search path.
static const char* const kNumberImage = "number.png";
static const char* const kScoreNumberImage = "score_number.png";
static const char* const kComboTextImage = "combo_text.png";
