// GameLibActivity: desktop stand-ins for the host library's services.
#include "host/GameLibActivity.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "host/AwardCoins.h"
#include "host/ScoreBoard.h"

#include <SDL.h>
#include <filesystem>

namespace host {

void GameLibActivity::registerMethods(engine::HostMethods& methods) {
    const auto add = [&methods](const char* name, void (*method)()) {
        methods.registerMethod(kClassPath, name, "()V", std::function<void()>(method));
    };
    add("setAdBannerAtTop", &GameLibActivity::setAdBannerAtTop);
    add("setAdBannerAtBottom", &GameLibActivity::setAdBannerAtBottom);
    add("setAdBannerHidden", &GameLibActivity::setAdBannerHidden);
    add("showChartBoost", &GameLibActivity::showChartBoost);
    add("share", &GameLibActivity::share);
    add("rate", &GameLibActivity::rate);
    add("showApplist", &GameLibActivity::showApplist);
    add("showLeaderboard", &GameLibActivity::showLeaderboard);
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

void GameLibActivity::share() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(kShareText) == 0) {
        engine::log("GameLibActivity: share text copied to the clipboard: %s", kShareText);
    } else {
        engine::log("GameLibActivity: share: %s", kShareText);
    }
}

void GameLibActivity::rate() {
    engine::log("GameLibActivity: rate (no store page on the desktop)");
}

void GameLibActivity::showApplist() {
    engine::log("GameLibActivity: app list (no other apps on the desktop)");
}

void GameLibActivity::showLeaderboard() {
    const auto totals = ScoreBoard(leaderboardPath()).bestTotals();
    if (totals.empty()) {
        engine::log("Leaderboard: no scores yet");
        return;
    }
    for (const auto& [board, total] : totals)
        engine::log("Leaderboard: board %d best total %d", board, total);
}

int GameLibActivity::getAwardCoins() {
    return AwardCoins(engine::Files::instance().dataRoot()).take();
}

std::string GameLibActivity::leaderboardPath() {
    return (std::filesystem::path(engine::Files::instance().dataRoot()) / "leaderboard").string();
}

} // namespace host
