// AndroidBridge: one host call per function, through the host-method registry.
#include "platform/AndroidBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/HostMethods.h"

// Turns each request of the game into one call by name to a static method of the host, looked up
// in the engine's host-method registry. Calls without a result go through the two shared helpers,
// or straight to the registry where the argument or the handling of a failure differs. Calls with
// a result replace a missing answer by a default, so callers need not handle its absence. No state
// is kept here.
void AndroidBridge::jniCommonVoidCall(const std::string& methodName, const std::string& classPath) {
    if (!engine::HostMethods::instance().callVoid(classPath, methodName)) {
        engine::log("没有此方法!!");
    }
}

void AndroidBridge::jniCommonVoidCall(const std::string& methodName, const std::string& classPath, int a,
                                      int b) {
    if (!engine::HostMethods::instance().callVoid(classPath, methodName, a, b)) {
        engine::log("没有此方法!!");
    }
}

void AndroidBridge::showLeardboard() {
    jniCommonVoidCall("showLeaderboard", kGameLibActivity);
}

void AndroidBridge::showAdAtTop() {
    jniCommonVoidCall("setAdBannerAtTop", kGameLibActivity);
}

void AndroidBridge::hideAdBanner() {
    jniCommonVoidCall("setAdBannerHidden", kGameLibActivity);
}

void AndroidBridge::showAdAtBottom() {
    jniCommonVoidCall("setAdBannerAtBottom", kGameLibActivity);
}

void AndroidBridge::share() {
    jniCommonVoidCall("share", kGameLibActivity);
}

void AndroidBridge::shareReplay(const std::string& fragmentValue) {
    // The helpers take no argument or two ints, so the string goes to the registry directly, with
    // the class path first and the method name second.
    if (!engine::HostMethods::instance().callVoid(kGameLibActivity, "shareReplay", fragmentValue)) {
        engine::log("没有此方法!!");
    }
}

void AndroidBridge::rating() {
    jniCommonVoidCall("rate", kGameLibActivity);
}

bool AndroidBridge::hasRating() {
    // A host that does not say has its rating page.
    return engine::HostMethods::instance().callInt(kGameLibActivity, "hasRating").value_or(1) != 0;
}

void AndroidBridge::showChartBoost() {
    jniCommonVoidCall("showChartBoost", kGameLibActivity);
}

void AndroidBridge::showApplist() {
    jniCommonVoidCall("showApplist", kGameLibActivity);
}

int AndroidBridge::getAwardCoins() {
    // A missing answer reads as 0, the same as a host with no coins waiting.
    return engine::HostMethods::instance().callInt(kGameLibActivity, "getAwardCoins").value_or(0);
}

// A host without award files has nothing to hear.
void AndroidBridge::awardCoinsSaved() {
    engine::HostMethods::instance().callVoid(kGameLibActivity, "awardCoinsSaved");
}

void AndroidBridge::awardCoinsRefused() {
    engine::HostMethods::instance().callVoid(kGameLibActivity, "awardCoinsRefused");
}

void AndroidBridge::submitScore(int score, int board) {
    // This call goes to kAppActivity, while the others above name kGameLibActivity; the host must
    // have the method in that class.
    jniCommonVoidCall("submitScore", kAppActivity, score, board);
}
