// SdlDesktopServices: the message panel, SDL's clipboard and URL opener.
#include "host/desktop/SdlDesktopServices.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/WindowView.h"
#include "overlays/Notice.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace host {
namespace {

// SDL hands URLs to xdg-open and reports success even when there is none to run.
bool hasUrlOpener() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::error_code error;
        if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / "xdg-open", error))
            return true;
    }
    return false;
}

// The game's window, when one is open.
SDL_Window* gameWindow() {
    auto* view = dynamic_cast<engine::WindowView*>(engine::Director::getInstance()->getOpenGLView());
    return view ? view->getWindow() : nullptr;
}

} // namespace

void SdlDesktopServices::showMessage(const std::string& title, const std::string& text) {
    if (Notice::panel(title, text) == nullptr) {
        engine::log("%s: %s", title.c_str(), text.c_str());
    }
}

bool SdlDesktopServices::copyToClipboard(const std::string& text) {
    return gameWindow() != nullptr && SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlDesktopServices::openUrl(const std::string& url) {
    return gameWindow() != nullptr && hasUrlOpener() && SDL_OpenURL(url.c_str()) == 0;
}

} // namespace host
