// SharedHost: fills the engine's host-method registry with the host classes every host shares.
#pragma once

namespace engine {
class HostMethods;
}

namespace host {

class SharedHost {
public:
    // Registers the shared methods of GameLibActivity and every method of AppActivity and SqliteUtil;
    // each host then registers its own share, rate and leaderboard.
    static void registerAll(engine::HostMethods& methods);
};

} // namespace host
