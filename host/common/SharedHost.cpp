// SharedHost: registration of the shared host classes.
#include "host/common/SharedHost.h"

#include "host/common/AppActivity.h"
#include "host/common/GameLibActivity.h"
#include "host/common/SqliteUtil.h"

namespace host {

void SharedHost::registerAll(engine::HostMethods& methods) {
    GameLibActivity::registerMethods(methods);
    AppActivity::registerMethods(methods);
    SqliteUtil::registerMethods(methods);
}

} // namespace host
