// DynamicLibrary: dlopen and dlsym, with the reason kept for the log.
#include "engine/platform/DynamicLibrary.h"

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

#include <thread>

namespace engine {

// Opens a library for good and looks up functions by name, keeping the first failure as text.
// After a failed open the handle stays null, so every lookup returns null.
DynamicLibrary::DynamicLibrary(const char* file) : mFile(file), mHandle(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (!mHandle) {
        const char* reason = dlerror();
        mProblem = "cannot open " + mFile + " (" + (reason ? reason : "?") + ")";
    }
}

void* DynamicLibrary::function(const char* name) {
    void* found = mHandle ? dlsym(mHandle, name) : nullptr;
    // The first problem stays, so a failed open is not hidden by later lookups.
    if (!found && mProblem.empty())
        mProblem = mFile + " has no " + name;
    return found;
}

void DynamicLibrary::openOnThread(void (*open)()) {
    std::thread(open).detach();
}

} // namespace engine

#endif
