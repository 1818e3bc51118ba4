// DesktopLibActivity: sharing through the clipboard, rating through the URL opener, the leaderboard
// in the game's own panel.
#include "host/desktop/DesktopLibActivity.h"

#include "engine/base/Log.h"
#include "engine/platform/HostMethods.h"
#include "host/common/GameLibActivity.h"
#include "host/common/ScoreBoard.h"
#include "host/desktop/DesktopServices.h"

#include <algorithm>

namespace host {
namespace {

// Board 0 holds the first game type's totals, board 1 the second's.
std::string boardLine(const std::map<int, int>& totals, int board, const char* name) {
    const auto total = totals.find(board);
    return std::string(name) + ": " +
           (total == totals.end() ? std::string("no score yet") : std::to_string(total->second) + " points");
}

} // namespace

void DesktopLibActivity::registerMethods(engine::HostMethods& methods) {
    const auto add = [&methods](const char* name, void (*method)()) {
        methods.registerMethod(GameLibActivity::kClassPath, name, "()V", std::function<void()>(method));
    };
    add("share", &DesktopLibActivity::share);
    add("rate", &DesktopLibActivity::rate);
    add("showLeaderboard", &DesktopLibActivity::showLeaderboard);
}

std::string DesktopLibActivity::shareLine() {
    const auto totals = ScoreBoard(GameLibActivity::leaderboardPath()).bestTotals();
    if (totals.empty())
        return std::string("I'm popping bubbles in Popcomb. Come and play: ") + kProjectAddress;
    const auto best = std::max_element(totals.begin(), totals.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return "My best total in Popcomb is " + std::to_string(best->second) + " points. Can you beat it? " +
           kProjectAddress;
}

void DesktopLibActivity::share() {
    DesktopServices& services = DesktopServices::current();
    const std::string line = shareLine();
    if (services.copyToClipboard(line)) {
        engine::log("GameLibActivity: share text copied to the clipboard: %s", line.c_str());
        services.showMessage("SHARE", "Copied to the clipboard, ready to paste:\n\n" + line);
    } else {
        engine::log("GameLibActivity: share: %s", line.c_str());
        services.showMessage("SHARE", "Share this line:\n\n" + line);
    }
}

void DesktopLibActivity::rate() {
    DesktopServices& services = DesktopServices::current();
    if (services.openUrl(kProjectAddress)) {
        engine::log("GameLibActivity: rate: opened %s", kProjectAddress);
        return;
    }
    engine::log("GameLibActivity: rate: no URL opener; the page is %s", kProjectAddress);
    services.showMessage("RATE", std::string("Rate Popcomb on its page:\n\n") + kProjectAddress);
}

void DesktopLibActivity::showLeaderboard() {
    const auto totals = ScoreBoard(GameLibActivity::leaderboardPath()).bestTotals();
    if (totals.empty())
        engine::log("Leaderboard: no scores yet");
    for (const auto& [board, total] : totals)
        engine::log("Leaderboard: board %d best total %d", board, total);
    DesktopServices::current().showMessage("BEST TOTALS", boardLine(totals, 0, "Classic") + "\n" +
                                                              boardLine(totals, 1, "Key Hunt"));
}

} // namespace host
