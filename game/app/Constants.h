// Constants every game source shares: the label font, the play area's base point and the sound files.
#pragma once

#include "engine/base/Vec2.h"

// Internal linkage on purpose: each file that includes this header holds its own equal copy.
static const char* const kDefaultFont = "Helvetica";

// Bottom centre of the play area; the launcher stands 130 points above it.
static const engine::Vec2 kBasePoint{360.0f, 70.0f};

static const char* const kSoundAwardScore = "sounds/award_score.mp3";
static const char* const kSoundBomb = "sounds/bomb.mp3";
static const char* const kSoundChangeBubble = "sounds/change_bubble.mp3";
static const char* const kSoundClick = "sounds/clicksound.mp3";
static const char* const kSoundGameFail = "sounds/gameFailSound.mp3";
static const char* const kSoundInspire = "sounds/inspireSound.mp3";
static const char* const kSoundMagicDismiss = "sounds/magic_dismiss.mp3";
static const char* const kSoundMainBgMusic = "sounds/mainbgmusic.mp3";
static const char* const kSoundReadyGo = "sounds/readygo.mp3";
static const char* const kSoundRocket = "sounds/rocket.mp3";
static const char* const kSoundShoot = "sounds/shoot.mp3";
static const char* const kSoundStarLevelBomb = "sounds/star_level_bomb.mp3";
static const char* const kSoundStick = "sounds/stickSound.mp3";
static const char* const kSoundWillDied = "sounds/will_died.mp3";
static const char* const kSoundDestroyBubble = "sounds/destory_bubble.mp3";
static const char* const kSoundArrow = "sounds/arrow.mp3";
static const char* const kSoundWin = "sounds/win.mp3";
static const char* const kSoundPushUp = "sounds/push_up.mp3";
static const char* const kSoundCoinAdd = "sounds/coinAdd.mp3";
static const char* const kSoundHitWall = "sounds/hit_wall.mp3";
static const char* const kSoundAimAt = "sounds/aim_at.mp3";
