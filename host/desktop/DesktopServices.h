// DesktopServices: the desktop's own ways of answering the player: a panel in the game, the clipboard
// and the system's URL opener. The host methods reach them only through here, so a test can put a
// recording stand-in in their place.
#pragma once

#include <memory>
#include <string>

namespace host {

class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // A panel over the game with a title, the text and OK; it takes the touches until it is closed.
    // Returns at once.
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    // False when nothing could be copied (no window system, say).
    virtual bool copyToClipboard(const std::string& text) = 0;
    // False when the system has no way to open it.
    virtual bool openUrl(const std::string& url) = 0;

    // The services in use: SDL's unless replaced.
    static DesktopServices& current();
    // Puts `services` in use (nullptr restores SDL's); returns the ones it replaces.
    static std::unique_ptr<DesktopServices> replace(std::unique_ptr<DesktopServices> services);
};

} // namespace host
