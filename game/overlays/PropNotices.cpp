// PropNotices: the texts and where they go.
#include "overlays/PropNotices.h"

#include "overlays/Notice.h"
#include "platform/CrossUtil.h"

namespace PropNotices {

// Words the refusals and shows them as passing flashes, with the host's app list opened as well
// when coins are short and the host has one.
std::string coinsShortText(int cost, int coins) {
    // A cost of 100 with 70 in hand reads "30 more needed". The difference is not clamped, so
    // callers must pass fewer coins than the cost.
    return "Not enough coins: " + std::to_string(cost - coins) +
           " more needed — win levels or claim achievements to earn them";
}

void coinsShort(int cost, int coins) {
    Notice::flash(coinsShortText(cost, coins));
    if (CrossUtil::hasAndroidAppList()) {
        CrossUtil::showAndroidAppList();
    }
}

void nothingToPushUp() {
    Notice::flash("Nothing to push up yet");
}

void noOtherGames() {
    Notice::flash("No other games to show here");
}

} // namespace PropNotices
