// DesktopHost: registration of the desktop host classes.
#include "host/DesktopHost.h"

#include "host/AppActivity.h"
#include "host/GameLibActivity.h"
#include "host/SqliteUtil.h"

namespace host {

void DesktopHost::registerAll(engine::HostMethods& methods) {
    GameLibActivity::registerMethods(methods);
    AppActivity::registerMethods(methods);
    SqliteUtil::registerMethods(methods);
}

} // namespace host
