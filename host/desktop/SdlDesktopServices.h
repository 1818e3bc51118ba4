// SdlDesktopServices: the game's message panel, and the clipboard and URL opener through SDL.
#pragma once

#include "host/desktop/DesktopServices.h"

namespace host {

// Without a window (headless runs) the clipboard and URL opener answer false; the panel shows all the
// same (a screenshot has it). Without a running scene the message is only logged.
class SdlDesktopServices : public DesktopServices {
public:
    void showMessage(const std::string& title, const std::string& text) override;
    bool copyToClipboard(const std::string& text) override;
    bool openUrl(const std::string& url) override;
};

} // namespace host
