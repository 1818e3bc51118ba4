// GameLibActivity: desktop stand-ins for the host library's services.
#include "host/GameLibActivity.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "host/AwardCoins.h"
#include "host/DesktopServices.h"
#include "host/ScoreBoard.h"

#include <algorithm>
#include <filesystem>

namespace host {
namespace {

// Answers the game's calls to its host library on the desktop. registerMethods() binds each
// service to a method name and signature under kClassPath, and the game's calls arrive through
// that registry. The banner, interstitial and app list calls only log, while sharing, rating and
// the leaderboard talk to the player through DesktopServices. The leaderboard and the award coins
// both live under the data root, and each call opens them anew, so this class keeps no state.
constexpr const char* kDialogTitle = "Popcomb";

// Board 0 holds the first game type's totals, board 1 the second's.
std::string boardLine(const std::map<int, int>& totals, int board, const char* name) {
    // A board without an entry is told apart from one whose total is 0, which would read "0
    // points".
    const auto total = totals.find(board);
    return std::string(name) + ": " +
           (total == totals.end() ? std::string("no score yet") : std::to_string(total->second) + " points");
}

} // namespace

void GameLibActivity::registerMethods(engine::HostMethods& methods) {
    // Covers the methods that take and return nothing, hence the fixed "()V" signature.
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
    // Registered apart from the others because it returns an int, which its signature states as
    // "()I".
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

std::string GameLibActivity::shareLine() {
    const auto totals = ScoreBoard(leaderboardPath()).bestTotals();
    if (totals.empty())
        return std::string("I'm popping bubbles in Popcomb. Come and play: ") + kProjectAddress;
    // Compares the totals, not the board numbers: {0: 900, 1: 1200} gives 1200. The early return
    // above guarantees that there is an entry to point at.
    const auto best = std::max_element(totals.begin(), totals.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return "My best total in Popcomb is " + std::to_string(best->second) + " points. Can you beat it? " +
           kProjectAddress;
}

void GameLibActivity::share() {
    DesktopServices& services = DesktopServices::current();
    const std::string line = shareLine();
    // The copy is tried first because the dialog's wording depends on it; when it fails, the
    // dialog still shows the line for the player to pass on by hand.
    if (services.copyToClipboard(line)) {
        engine::log("GameLibActivity: share text copied to the clipboard: %s", line.c_str());
        services.showMessage(kDialogTitle, "Copied to the clipboard, ready to paste:\n\n" + line);
    } else {
        engine::log("GameLibActivity: share: %s", line.c_str());
        services.showMessage(kDialogTitle, "Share this line:\n\n" + line);
    }
}

void GameLibActivity::rate() {
    DesktopServices& services = DesktopServices::current();
    // The dialog is only the fallback: when the page opens, nothing more is shown.
    if (services.openUrl(kProjectAddress)) {
        engine::log("GameLibActivity: rate: opened %s", kProjectAddress);
        return;
    }
    engine::log("GameLibActivity: rate: no URL opener; the page is %s", kProjectAddress);
    services.showMessage(kDialogTitle, std::string("Rate Popcomb on its page:\n\n") + kProjectAddress);
}

void GameLibActivity::showApplist() {
    engine::log("GameLibActivity: app list (no other apps on the desktop)");
}

void GameLibActivity::showLeaderboard() {
    const auto totals = ScoreBoard(leaderboardPath()).bestTotals();
    // Without scores the loop below logs nothing, but the dialog still opens and says "no score
    // yet" for both game types.
    if (totals.empty())
        engine::log("Leaderboard: no scores yet");
    for (const auto& [board, total] : totals)
        engine::log("Leaderboard: board %d best total %d", board, total);
    // The dialog names boards 0 and 1 only, while the log above lists whatever boards have a
    // total.
    DesktopServices::current().showMessage(kDialogTitle, "Best totals\n\n" + boardLine(totals, 0, "Classic") +
                                                             "\n" + boardLine(totals, 1, "Key Hunt"));
}

int GameLibActivity::getAwardCoins() {
    // take() uses up the file, so the result must be credited by the caller: a second call does
    // not report the same coins again.
    return AwardCoins(engine::Files::instance().dataRoot()).take();
}

std::string GameLibActivity::leaderboardPath() {
    return (std::filesystem::path(engine::Files::instance().dataRoot()) / "leaderboard").string();
}

} // namespace host
