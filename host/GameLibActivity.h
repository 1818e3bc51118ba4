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
    static constexpr const char* kShareText = "I'm popping bubbles in Popcomb. Can you beat my score?";

    static void registerMethods(engine::HostMethods& methods);

    // There are no advertisements on the desktop: each of these logs a line.
    static void setAdBannerAtTop();
    static void setAdBannerAtBottom();
    static void setAdBannerHidden();
    static void showChartBoost();

    // Copies kShareText to the clipboard while a window is open, otherwise logs it.
    static void share();
    static void rate();
    static void showApplist();
    // Logs the best submitted total of every board.
    static void showLeaderboard();
    // Coins dropped into <data root>/award_coins since the last call.
    static int getAwardCoins();

    static std::string leaderboardPath();
};

} // namespace host
