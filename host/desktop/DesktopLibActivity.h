// DesktopLibActivity: the desktop's share, rate and leaderboard of the host library class.
#pragma once

#include <string>

namespace engine {
class HostMethods;
}

namespace host {

class DesktopLibActivity {
public:
    // The project's page (the POPCOMB_HOME_URL build option): shared, and opened for rating. Empty
    // when the build names none: sharing then leaves the address out and there is no rating.
    static const std::string& projectAddress();
    static bool hasProjectAddress() { return !projectAddress().empty(); }
    // Another page than the build's (tests of both kinds of build).
    static void setProjectAddress(std::string address);
    // Registers share, shareReplay, rate, showLeaderboard and hasRating (1 when there is a page to
    // rate on; the game then shows its rating buttons) under GameLibActivity's class path.
    static void registerMethods(engine::HostMethods& methods);
    // A shared win: the project's page with the "#replay=" fragment, copied to the clipboard; with no
    // page, the fragment is written to a file in the data folder that `popcomb --replay` opens.
    static void shareReplay(const std::string& fragmentValue);
    // The file a win is written to without a page: <data root>/replays/replay-<time>.txt.
    static std::string replayFilePath();

    // Copies shareLine() to the clipboard and tells the player so.
    static void share();
    // Opens the project page, or tells the player where it is; without a page only logs.
    static void rate();
    // Logs the best submitted total of every board and shows both game types' best totals.
    static void showLeaderboard();
    // The game's name, the player's best total (the higher of the two boards) and the project page.
    static std::string shareLine();
};

} // namespace host
