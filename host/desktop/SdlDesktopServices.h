// SdlDesktopServices: message boxes, clipboard and URL opener through SDL.
#pragma once

#include "host/desktop/DesktopServices.h"

namespace host {

// Without a window (headless runs) there is no one to show a dialog to: the message is logged
// instead, and the clipboard and URL opener answer false.
class SdlDesktopServices : public DesktopServices {
public:
    void showMessage(const std::string& title, const std::string& text) override;
    bool copyToClipboard(const std::string& text) override;
    bool openUrl(const std::string& url) override;
};

} // namespace host
