// KxException: logs the impossible state it is raised for.
#include "storage/KxException.h"

#include "engine/base/Log.h"

KxException::KxException(const char* message) {
    engine::log("[KxException] : %s", message);
}
