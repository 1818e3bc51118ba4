// BrowserLibActivity: the host library's services in the browser.
#pragma once

#include <string>

namespace engine {
class HostMethods;
}

namespace web {

// Registered beside the shared methods of the same class (host::GameLibActivity: the game reaches
// both by the same class path). Banners and the interstitial are the shared ones (nothing shown, a
// log line); there is no app list, so the game answers GAMES and short coins itself; awarded coins
// and score submission keep their files in the data root.
class BrowserLibActivity {
public:
    static void registerMethods(engine::HostMethods& methods);

    // The Web Share API with the furthest level, the best totals and the page's own address; the
    // clipboard and a notice where the browser cannot share.
    static void share();
    // A won level: the page's own address with the "#replay=" fragment, shared the same way.
    static void shareReplay(const std::string& fragmentValue);
    // Opens the page's own address in a new tab.
    static void rate();
    // The best totals of both boards in an overlay over the canvas.
    static void showLeaderboard();

    static std::string shareText();
};

} // namespace web
