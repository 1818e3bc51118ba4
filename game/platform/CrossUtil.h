// CrossUtil: the facade through which the game reaches the host application's services, plus the
// loading and releasing of the menu, game-screen and help atlases.
#pragma once

#include <string>

class CrossUtil {
public:
    static void shareFacebook();
    // A recorded win, as the value of a link's "#replay=" fragment.
    static void shareReplay(const std::string& fragmentValue);
    static void rank();
    static void rating();
    // Whether the host has a rating page (a desktop build without a project address has none).
    static bool canRate();
    // score: the world's total of best scores; board: 0 for the first world, 1 for the second.
    static void submitScore(int score, int board);
    static void showAndroidAppList();
    // Passed through unchanged; callers add only positive results, then say whether the coins
    // were saved or refused.
    static int getAndroidAwardCoins();
    static void androidAwardCoinsSaved();
    static void androidAwardCoinsRefused();
    static void showChartBoost();
    static void showBannerAtTop();
    static void showBannerAtBottom();
    static void hideBanner();
    // No host call on this platform.
    static void alertRatingDialog();
    static void trackAnalyticsView(const std::string& viewName);

    static void loadOutGamesRes();
    static void releaseOutGamesRes();
    static void releaseGameRes();
    static void loadHelpRes();
    static void releaseHelpRes();

    // Quiet (a replay, a challenge): no score is submitted, no app list or interstitial shown, and
    // no awarded coins are taken (they wait for the player's own game).
    static void setQuiet(bool quiet);
    static bool isQuiet();

    CrossUtil() = delete;
};
