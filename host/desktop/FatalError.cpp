// FatalError: standard error and SDL's message box.
#include "host/desktop/FatalError.h"

#include <SDL.h>

#include <cstdio>

namespace host {

void FatalError::report(const std::string& message, bool headless) {
    std::fprintf(stderr, "popcomb: %s\n", message.c_str());
    if (!headless)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Popcomb",
                                 ("Popcomb cannot start: " + message).c_str(), nullptr);
}

} // namespace host
