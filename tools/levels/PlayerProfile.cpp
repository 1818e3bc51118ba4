/*
 * Builds the two bot players and finds them by exact, case-sensitive name.
 */
#include "levels/PlayerProfile.h"

PlayerProfile PlayerProfile::expert() {
    // The header's defaults are the expert; the novice overrides them all, so a new field needs a
    // value there too.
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

std::optional<PlayerProfile> PlayerProfile::named(const std::string& name) {
    if (name == "expert") {
        return expert();
    }
    if (name == "novice") {
        return novice();
    }
    return std::nullopt;
}
