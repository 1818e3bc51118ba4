// AppActivity: the host class that receives score submissions.
#pragma once

namespace engine {
class HostMethods;
}

namespace host {

class AppActivity {
public:
    static constexpr const char* kClassPath = "com/popcomb/game/AppActivity";

    static void registerMethods(engine::HostMethods& methods);

    // submitScore: keeps the best total per board in <data root>/leaderboard.
    static void submitScore(int score, int board);
};

} // namespace host
