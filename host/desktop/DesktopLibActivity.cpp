// DesktopLibActivity: sharing through the clipboard, rating through the URL opener, the leaderboard
// in the game's own panel.
#include "host/desktop/DesktopLibActivity.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "host/common/GameLibActivity.h"
#include "host/common/ScoreBoard.h"
#include "host/desktop/DesktopServices.h"
#include "replay/ReplayLink.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace host {
namespace {

// Answers the game's share, rate and leaderboard calls on the desktop. registerMethods() ties the
// names the game calls to the static methods here, which build their text from the score file, the
// project address or a replay and hand it to the current DesktopServices. The address is one
// string for the whole process; whether it is empty decides if a win is shared as a link or a
// file, and if there is a page to rate on.
constexpr const char* kShareTitle = "SHARE";

// The one changeable copy behind projectAddress() and setProjectAddress(), filled from the build
// option on first use.
std::string& address() {
    static std::string page = POPCOMB_HOME_URL;
    return page;
}

// Board 0 holds the first game type's totals, board 1 the second's.
std::string boardLine(const std::map<int, int>& totals, int board, const char* name) {
    // A lookup with find() tells a board without an entry from one whose total is 0.
    const auto total = totals.find(board);
    return std::string(name) + ": " +
           (total == totals.end() ? std::string("no score yet") : std::to_string(total->second) + " points");
}

} // namespace

const std::string& DesktopLibActivity::projectAddress() {
    return address();
}

void DesktopLibActivity::setProjectAddress(std::string page) {
    address() = std::move(page);
}

void DesktopLibActivity::registerMethods(engine::HostMethods& methods) {
    const auto add = [&methods](const char* name, void (*method)()) {
        methods.registerMethod(GameLibActivity::kClassPath, name, "()V", std::function<void()>(method));
    };
    add("share", &DesktopLibActivity::share);
    add("rate", &DesktopLibActivity::rate);
    add("showLeaderboard", &DesktopLibActivity::showLeaderboard);
    // The address is checked at each call, not at registration, so a later setProjectAddress()
    // changes the answer.
    methods.registerMethod(GameLibActivity::kClassPath, "hasRating", engine::HostMethods::kIntSignature,
                           std::function<int()>([] { return hasProjectAddress() ? 1 : 0; }));
    methods.registerMethod(GameLibActivity::kClassPath, "shareReplay",
                           engine::HostMethods::kVoidStringSignature,
                           std::function<void(const std::string&)>(&DesktopLibActivity::shareReplay));
}

std::string DesktopLibActivity::shareLine() {
    const auto totals = ScoreBoard(GameLibActivity::leaderboardPath()).bestTotals();
    // The space belongs to the address, so a line without a page has no trailing blank.
    const std::string page = hasProjectAddress() ? " " + projectAddress() : std::string();
    if (totals.empty())
        return "I'm popping bubbles in Popcomb. Come and play!" + page;
    // The map is not empty here, so the result can be dereferenced. Totals are compared, not board
    // numbers: 900 on board 0 and 1200 on board 1 give 1200.
    const auto best = std::max_element(totals.begin(), totals.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return "My best total in Popcomb is " + std::to_string(best->second) + " points. Can you beat it?" + page;
}

void DesktopLibActivity::shareReplay(const std::string& fragmentValue) {
    DesktopServices& services = DesktopServices::current();
    // The link and the file both carry this same fragment.
    const std::string fragment = std::string("#") + ReplayLink::kFragmentKey + fragmentValue;
    if (hasProjectAddress()) {
        const std::string link = projectAddress() + fragment;
        if (services.copyToClipboard(link)) {
            engine::log("GameLibActivity: shareReplay: link copied to the clipboard: %s", link.c_str());
            services.showMessage(kShareTitle, "Copied to the clipboard, ready to paste:\n\n" + link);
        } else {
            engine::log("GameLibActivity: shareReplay: %s", link.c_str());
            services.showMessage(kShareTitle, "Share this link:\n\n" + link);
        }
        return;
    }
    const std::string path = replayFilePath();
    std::error_code error;
    // The error is not tested here: without the folder the file cannot be opened, and the check
    // after the write reports that.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << fragment << "\n";
    // Buffered text may fail only when it is flushed, so the file is closed before its state is
    // tested; a full disk is then reported as a failure.
    file.close();
    if (!file) {
        engine::log("GameLibActivity: shareReplay: cannot write %s", path.c_str());
        services.showMessage(kShareTitle, "The win could not be written to\n\n" + path);
        return;
    }
    engine::log("GameLibActivity: shareReplay: written to %s", path.c_str());
    services.showMessage(kShareTitle, "The win is in the file\n\n" + path +
                                          "\n\nSend it; popcomb --replay FILE plays it.");
}

std::string DesktopLibActivity::replayFilePath() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    // The name takes 26 characters with a four-digit year, well within the buffer. Its fields run
    // from year to second, so names sort by local time.
    std::strftime(name, sizeof name, "replay-%Y%m%d-%H%M%S.txt", &local);
    return (std::filesystem::path(engine::Files::instance().dataRoot()) / "replays" / name).string();
}

void DesktopLibActivity::share() {
    DesktopServices& services = DesktopServices::current();
    const std::string line = shareLine();
    // Without a clipboard the same line still reaches the player, in the panel.
    if (services.copyToClipboard(line)) {
        engine::log("GameLibActivity: share text copied to the clipboard: %s", line.c_str());
        services.showMessage(kShareTitle, "Copied to the clipboard, ready to paste:\n\n" + line);
    } else {
        engine::log("GameLibActivity: share: %s", line.c_str());
        services.showMessage(kShareTitle, "Share this line:\n\n" + line);
    }
}

void DesktopLibActivity::rate() {
    DesktopServices& services = DesktopServices::current();
    // hasRating answers 0 in this case; a call that comes anyway ends here without a panel.
    if (!hasProjectAddress()) {
        engine::log("GameLibActivity: rate: this build has no project page");
        return;
    }
    const std::string& page = projectAddress();
    if (services.openUrl(page)) {
        engine::log("GameLibActivity: rate: opened %s", page.c_str());
        return;
    }
    engine::log("GameLibActivity: rate: no URL opener; the page is %s", page.c_str());
    services.showMessage("RATE", "Rate Popcomb on its page:\n\n" + page);
}

void DesktopLibActivity::showLeaderboard() {
    const auto totals = ScoreBoard(GameLibActivity::leaderboardPath()).bestTotals();
    if (totals.empty())
        engine::log("Leaderboard: no scores yet");
    for (const auto& [board, total] : totals)
        engine::log("Leaderboard: board %d best total %d", board, total);
    // The panel shows boards 0 and 1 even when they have no total; other boards appear just in the
    // log.
    DesktopServices::current().showMessage("BEST TOTALS", boardLine(totals, 0, "Classic") + "\n" +
                                                              boardLine(totals, 1, "Key Hunt"));
}

} // namespace host
