// DesktopHost: registration of the desktop host classes.
#include "host/desktop/DesktopHost.h"

#include "host/desktop/DesktopLibActivity.h"

namespace host {

void DesktopHost::registerAll(engine::HostMethods& methods) {
    DesktopLibActivity::registerMethods(methods);
}

} // namespace host
