/*
 * Builds the bot's ready-made skill levels. Each one starts from the struct's default member
 * values, which are the expert's, and sets only some of them, so a changed default also reaches
 * casual wherever it leaves a field alone.
 */
#include "levels/PlayerProfile.h"

PlayerProfile PlayerProfile::expert() {
    return PlayerProfile{};
}

PlayerProfile PlayerProfile::novice() {
    PlayerProfile novice;
    novice.name = "novice";
    novice.candidates = 25;
    novice.exchanges = false;
    novice.aimError = 4.0f;
    novice.thinkFrames = 180;
    return novice;
}

PlayerProfile PlayerProfile::casual() {
    PlayerProfile casual;
    casual.name = "casual";
    casual.candidates = 61;
    casual.aimError = 1.5f;
    casual.thinkFrames = 90;
    return casual;
}

std::optional<PlayerProfile> PlayerProfile::named(const std::string& name) {
    if (name == "expert") {
        return expert();
    }
    if (name == "novice") {
        return novice();
    }
    if (name == "casual") {
        return casual();
    }
    return std::nullopt;
}
