// DesktopLibActivity: the desktop's share, rate and leaderboard of the host library class.
#pragma once

#include <string>

namespace engine {
class HostMethods;
}

namespace host {

class DesktopLibActivity {
public:
    // The project's page: shared, and opened for rating.
    static constexpr const char* kProjectAddress = "https://popcomb.example.org/";

    // Registers share, rate and showLeaderboard under GameLibActivity's class path.
    static void registerMethods(engine::HostMethods& methods);

    // Copies shareLine() to the clipboard and tells the player so.
    static void share();
    // Opens the project page, or tells the player where it is.
    static void rate();
    // Logs the best submitted total of every board and shows both game types' best totals.
    static void showLeaderboard();
    // The game's name, the player's best total (the higher of the two boards) and the project page.
    static std::string shareLine();
};

} // namespace host
