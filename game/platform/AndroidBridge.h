// AndroidBridge: the calls into the host application's static methods, through the engine's
// host-method registry (class path, method name, signature).
#pragma once

#include <string>

class AndroidBridge {
public:
    static constexpr const char* kGameLibActivity = "com/popcomb/game/GameLibActivity";
    static constexpr const char* kAppActivity = "com/popcomb/game/AppActivity";
    static constexpr const char* kSqliteUtil = "com/popcomb/game/SqliteUtil";

    // "()V" call; a missing method is logged and skipped. Note: method name first, class path second.
    static void jniCommonVoidCall(const std::string& methodName, const std::string& classPath);
    // "(II)V" call passing a then b.
    static void jniCommonVoidCall(const std::string& methodName, const std::string& classPath, int a, int b);

    static void showLeardboard();
    static void showAdAtTop();
    static void hideAdBanner();
    static void showAdAtBottom();
    static void share();
    // "(Ljava/lang/String;)V" call "shareReplay": the host makes a link of its own address and
    // the "#replay=" fragment value it is given, and shares it.
    static void shareReplay(const std::string& fragmentValue);
    static void rating();
    // "()I" call "hasRating": 0 when the host has no page to rate on; true without the method.
    static bool hasRating();
    static void showChartBoost();
    static void showApplist();
    // The host's awarded coins, 0 when the host has no such method; then the game tells the host
    // whether it saved them or refused them (the host keeps the award until it hears).
    static int getAwardCoins();
    static void awardCoinsSaved();
    static void awardCoinsRefused();
    static void submitScore(int score, int board);

    AndroidBridge() = delete;
};
