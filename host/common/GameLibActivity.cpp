// GameLibActivity: the host library's services every host gives alike.
#include "host/common/GameLibActivity.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "host/common/AwardCoins.h"

#include <filesystem>

namespace host {

// Binds the host library's methods to names under one class path, so that the game can reach them
// through engine::HostMethods. The banner, interstitial and app list methods only log, while the
// coin methods pass through to AwardCoins. Each coin call builds a new AwardCoins on the current
// data root, which works because the claims between take() and settle() are kept per process and
// not in the object.
void GameLibActivity::registerMethods(engine::HostMethods& methods) {
    // Covers methods without arguments or result, which is what "()V" says; getAwardCoins returns
    // an int, so it is registered separately as "()I".
    const auto add = [&methods](const char* name, void (*method)()) {
        methods.registerMethod(kClassPath, name, "()V", std::function<void()>(method));
    };
    add("setAdBannerAtTop", &GameLibActivity::setAdBannerAtTop);
    add("setAdBannerAtBottom", &GameLibActivity::setAdBannerAtBottom);
    add("setAdBannerHidden", &GameLibActivity::setAdBannerHidden);
    add("showChartBoost", &GameLibActivity::showChartBoost);
    add("showApplist", &GameLibActivity::showApplist);
    add("awardCoinsSaved", &GameLibActivity::awardCoinsSaved);
    add("awardCoinsRefused", &GameLibActivity::awardCoinsRefused);
    methods.registerMethod(kClassPath, "getAwardCoins", "()I",
                           std::function<int()>(&GameLibActivity::getAwardCoins));
}

void GameLibActivity::setAdBannerAtTop() {
    engine::log("GameLibActivity: banner at the top (no advertisements on the desktop)");
}

void GameLibActivity::setAdBannerAtBottom() {
    engine::log("GameLibActivity: banner at the bottom (no advertisements on the desktop)");
}

void GameLibActivity::setAdBannerHidden() {
    engine::log("GameLibActivity: banner hidden");
}

void GameLibActivity::showChartBoost() {
    engine::log("GameLibActivity: interstitial (no advertisements on the desktop)");
}

void GameLibActivity::showApplist() {
    engine::log("GameLibActivity: app list (no other apps on the desktop)");
}

int GameLibActivity::getAwardCoins() {
    return AwardCoins(engine::Files::instance().dataRoot()).take();
}

// Settles the claims of the latest getAwardCoins() only, so the answer has to arrive before the
// next call, which starts a new list.
void GameLibActivity::awardCoinsSaved() {
    AwardCoins(engine::Files::instance().dataRoot()).settle(AwardCoins::Outcome::Saved);
}

void GameLibActivity::awardCoinsRefused() {
    AwardCoins(engine::Files::instance().dataRoot()).settle(AwardCoins::Outcome::Refused);
}

// Only builds the path; nothing is created or checked here.
std::string GameLibActivity::leaderboardPath() {
    return (std::filesystem::path(engine::Files::instance().dataRoot()) / "leaderboard").string();
}

} // namespace host
