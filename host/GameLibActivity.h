// GameLibActivity: the host library class behind banners, the interstitial, sharing, rating, the
// leaderboard, the app list and awarded coins, with desktop behaviour.
#pragma once

#include <string>

namespace engine {
class HostMethods;
}

namespace host {

class GameLibActivity {
public:
    static constexpr const char* kClassPath = "com/popcomb/game/GameLibActivity";
    // The project's page: shared, and opened for rating.
    static constexpr const char* kProjectAddress = "https://popcomb.example.org/";

    static void registerMethods(engine::HostMethods& methods);

    // There are no advertisements on the desktop: each of these logs a line.
    static void setAdBannerAtTop();
    static void setAdBannerAtBottom();
    static void setAdBannerHidden();
    static void showChartBoost();

    // Copies shareLine() to the clipboard and tells the player so.
    static void share();
    // Opens the project page, or tells the player where it is.
    static void rate();
    static void showApplist();
    // Logs the best submitted total of every board and shows both game types' best totals.
    static void showLeaderboard();
    // The game's name, the player's best total (the higher of the two boards) and the project page.
    static std::string shareLine();
    // Coins dropped into <data root>/award_coins since the last call.
    static int getAwardCoins();

    static std::string leaderboardPath();
};

} // namespace host
