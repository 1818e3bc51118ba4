// DesktopHost: fills the engine's host-method registry with the desktop host classes.
#pragma once

namespace engine {
class HostMethods;
}

namespace host {

class DesktopHost {
public:
    // Registers every method of GameLibActivity, AppActivity and SqliteUtil.
    static void registerAll(engine::HostMethods& methods);
};

} // namespace host
