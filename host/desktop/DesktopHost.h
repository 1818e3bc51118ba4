// DesktopHost: fills the engine's host-method registry with the desktop's own host methods.
#pragma once

namespace engine {
class HostMethods;
}

namespace host {

class DesktopHost {
public:
    // Registers DesktopLibActivity's share, rate and leaderboard (after ProgramSetup's shared ones).
    static void registerAll(engine::HostMethods& methods);
};

} // namespace host
