// GameLibActivity: the host library class behind banners, the interstitial, sharing, rating, the
// leaderboard, the app list and awarded coins. What every host does alike is here; each host
// registers its own share, rate and leaderboard over the same class path.
#pragma once

#include <string>

namespace engine {
class HostMethods;
}

namespace host {

class GameLibActivity {
public:
    static constexpr const char* kClassPath = "com/popcomb/game/GameLibActivity";

    // The banners, the interstitial, the app list and awarded coins.
    static void registerMethods(engine::HostMethods& methods);

    // There are no advertisements: each of these logs a line.
    static void setAdBannerAtTop();
    static void setAdBannerAtBottom();
    static void setAdBannerHidden();
    static void showChartBoost();

    static void showApplist();
    // Coins dropped into <data root>/award_coins since the last call; their file stays until the
    // game answers that it saved them (it is deleted) or refused them (it is kept aside).
    static int getAwardCoins();
    static void awardCoinsSaved();
    static void awardCoinsRefused();

    static std::string leaderboardPath();
};

} // namespace host
